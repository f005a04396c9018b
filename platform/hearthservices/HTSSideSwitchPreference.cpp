/*
 * Reads and writes one flag in the shared preferences domain.
 */
#include "hearthservices/HTSSideSwitchPreference.h"

#include "foundation/FNUserDefaults.h"
#include "hearthservices/HTSPreferences.h"

namespace {

constexpr const char* kSideSwitchLocksRotationKey = "SideSwitchLocksRotation";

} // namespace

bool HTSGetSideSwitchPreference()
{
    // A flag that was never stored reads as false, the mute setting.
    return HTSPreferences()->boolForKey(kSideSwitchLocksRotationKey);
}

void HTSSetSideSwitchPreference(bool locksRotation)
{
    auto preferences = HTSPreferences();
    preferences->setBoolForKey(locksRotation, kSideSwitchLocksRotationKey);
    // Pushes the change out for the other processes that read this domain.
    preferences->synchronize();
}
