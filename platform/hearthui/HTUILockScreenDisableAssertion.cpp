/*
 * Keeps one process-wide maker and calls it to build assertions; with none set, a request logs a
 * line and returns null.
 */
#include "hearthui/HTUILockScreenDisableAssertion.h"

#include "foundation/FNLog.h"

namespace {

HTUILockScreenDisableAssertion::Maker& lockScreenDisableAssertionMaker()
{
    // Made on first use, so it is ready even for a caller running during static initialisation.
    static HTUILockScreenDisableAssertion::Maker maker;
    return maker;
}

} // namespace

void HTUILockScreenDisableAssertion::setLockScreenDisableAssertionClass(Maker maker)
{
    lockScreenDisableAssertionMaker() = std::move(maker);
}

std::shared_ptr<HTUILockScreenDisableAssertion>
HTUILockScreenDisableAssertion::lockScreenDisableAssertionWithIdentifier(const std::string& identifier)
{
    const auto& maker = lockScreenDisableAssertionMaker();
    if (!maker) {
        FNLog("No lock screen disable assertion class is set; not disabling the lock screen for %@", identifier);
        return nullptr;
    }
    return maker(identifier);
}
