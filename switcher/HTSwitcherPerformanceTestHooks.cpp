#include "switcher/HTSwitcherPerformanceTestHooks.h"

#include "core/Hearth.h"
#include "foundation/FNQueue.h"

#include <memory>

namespace {

constexpr const char* kSwitcherHooksBringupTest = "AppSliderBringup";
constexpr const char* kSwitcherHooksDismissTest = "AppSliderDismiss";

// The shell while it runs the named test; nothing otherwise, so a user's switcher reports nothing.
std::shared_ptr<Hearth> HTSwitcherHooksShellRunning(const char* test)
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && shell->isRunningTest(test) ? shell : nullptr;
}

} // namespace

void HTSwitcherPerformanceTestPresentationStarted()
{
    if (!HTSwitcherHooksShellRunning(kSwitcherHooksBringupTest))
        return;
    FNQueue::main()->async([] {
        if (auto shell = HTSwitcherHooksShellRunning(kSwitcherHooksBringupTest)) {
            shell->finishedSubTestForTest("delay", kSwitcherHooksBringupTest);
            shell->startedSubTestForTest("animation", kSwitcherHooksBringupTest);
        }
    });
}

void HTSwitcherPerformanceTestPresentationEnded()
{
    if (auto shell = HTSwitcherHooksShellRunning(kSwitcherHooksBringupTest)) {
        shell->finishedSubTestForTest("animation", kSwitcherHooksBringupTest);
        shell->finishedTest(kSwitcherHooksBringupTest);
    }
}

void HTSwitcherPerformanceTestDismissalEnded()
{
    // Finishing clears the running test, so a later end of the same dismissal reports nothing.
    if (auto shell = HTSwitcherHooksShellRunning(kSwitcherHooksDismissTest))
        shell->finishedTest(kSwitcherHooksDismissTest);
}
