// The shell-side cost of one activation, from the request to its transaction's completion, with
// simulated processes that launch and commit at once.
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHSystemApp.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTWorkspaceActivation.h"

#include <benchmark/benchmark.h>

namespace {

// The shell boots once per process (its singletons stay), on a copy of the demo phone, unlocked.
struct BootedShell {
    BootedShell()
    {
        SHCreateSystemApplicationInitialScene();
        shell = std::make_shared<Hearth>();
        shell->setDelegate(shell);
        PWApplication::setSharedApplication(shell);
        shell->_finishLaunching();
        FNRunLoopTesting::runUntilIdleForTesting();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    FNVirtualClockScope clock;
    FNTemporaryDevice device{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
};

} // namespace

static void BM_ActivateApplication(benchmark::State& state)
{
    static BootedShell booted;
    auto registry = HTApplicationController::sharedInstance();
    // Alternating keeps every round a real change of the front application.
    const std::shared_ptr<HTApplication> applications[] = {registry->applicationWithBundleIdentifier("com.varnel.notes"),
                                                           registry->applicationWithBundleIdentifier("com.varnel.Maps")};
    std::size_t round = 0;
    for (auto _ : state) {
        int result = -1;
        HTWorkspaceActivateApplicationWithActions(applications[round++ % 2], {}, [&result](int code) { result = code; });
        FNRunLoopTesting::runUntilIdleForTesting();
        if (result != 0)
            state.SkipWithError("activation failed");
    }
}
BENCHMARK(BM_ActivateApplication)->Unit(benchmark::kMicrosecond);
