#pragma once

// Plain functions around the interface orientation. Main thread.

// Posted in process (no object) when the accessory extended mode changes.
inline constexpr const char* HTAccolinkExtendedModeChangedNotification = "HTAccolinkExtendedModeChangedNotification";

// The hardware defaults' choice to use the side switch as the rotation lock.
bool HTUsesHardwareSwitchAsOrientationLock();
// The device-property answer "ringer-switch".
bool HTDeviceHasRingerSwitch();
// Reads the accessory's extended mode when its system-wide state changed since the last read.
void HTUpdateAccessoryExtendedModeState();
// Forgets the event generation, the orientation-event settings last sent and the accessory state.
void HTResetInterfaceOrientationStateForTesting();
