#include "hearthfoundation/HTFLog.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include <atomic>

namespace {

// -1 until the switch is first read; then 0 or 1.
std::atomic<int> logSwitch{-1};
const FNProcessStateReset kResetLogSwitch([] { logSwitch.store(-1); });

} // namespace

bool HTFLogEnabled()
{
    if (logSwitch.load() < 0)
        HTFLoggingReloadDefaults();
    return logSwitch.load() == 1;
}

void HTFLoggingReloadDefaults()
{
    auto defaults = FNUserDefaults::standardUserDefaults();
    defaults->synchronize(); // takes in what other writers saved meanwhile
    logSwitch.store(HTMiscellaneousDefaults(defaults).isLoggingEnabled() ? 1 : 0);
}

void HTFSetLogEnabledForTesting(bool enabled)
{
    logSwitch.store(enabled ? 1 : 0);
}
