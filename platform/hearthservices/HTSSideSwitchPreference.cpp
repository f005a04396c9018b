#include "hearthservices/HTSSideSwitchPreference.h"

#include "foundation/FNProcessState.h"

#include <atomic>

namespace {

std::atomic<bool>& sideSwitchLocksRotation()
{
    static std::atomic<bool> value{false};
    return value;
}

const FNProcessStateReset kResetSideSwitch([] { sideSwitchLocksRotation() = false; });

} // namespace

bool HTSGetSideSwitchPreference()
{
    return sideSwitchLocksRotation();
}

void HTSSetSideSwitchPreference(bool locksRotation)
{
    sideSwitchLocksRotation() = locksRotation;
}
