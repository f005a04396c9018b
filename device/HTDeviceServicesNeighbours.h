#pragma once

#include <optional>

// What the device services ask of subsystems and platform services that the shell does not have
// yet, each through one function to switch to the owner's call when the owner lands. Until then
// each answers what the device has now: a missing collaborator reads as "no" (no call, no car
// screen, no banner, no fade window), and facts the simulated device does hold are read from it.
// Main thread.

// Telephony: the telephony manager's calls, emergency callback mode and call audio route, and
// the video-call manager's call (none before the telephony manager exists), and whether the
// device has cellular telephony.
bool HTNeighbourHasCellularTelephony();
bool HTNeighbourIsInEmergencyCallbackMode();
bool HTNeighbourInCallUsingSpeakerOrReceiver();
bool HTNeighbourActiveVistelCallExists();
// The application object's re-evaluation of the rejected-input settings: with no telephony
// there is no incoming call, so the in-call state is all false.
void HTNeighbourUpdateRejectedInputSettings();

// The battery monitor: whether external power is connected (the battery's power-source entry,
// forced off while the power defaults hide AC power) and the charge from 0 to 1.
bool HTNeighbourIsOnAC();
float HTNeighbourBatteryCapacity();
// The application object's battery saver mode: the system-wide "com.varnel.system.batterysavermode"
// state, not 0 while on. Its changes are announced in-process as HTBatterySaverModeDidChangeNotification.
bool HTNeighbourIsBatterySaverModeActive();

// Media: none yet. The store demonstration launches through the workspace.
bool HTNeighbourIsNowPlayingAppPlaying();
bool HTNeighbourWorkspaceLaunchDemoApp();

// The notification and control centres, plug-ins, sync: none of them shows or runs yet.
bool HTNeighbourIsNotificationOrControlCenterVisible();
bool HTNeighbourIsRestoringOrResetting();
// The lock screen's own answer whether it shows accessories of its own.
bool HTNeighbourLockScreenHasActiveUIAccessories();
// The application object's own face-contact expectation (set while it shows the in-call screen).
bool HTNeighbourApplicationExpectsFaceContact(bool landscape);
bool HTNeighbourIsReadaloudRunning();

// The application object is relaunching the shell for a language chosen in setup.
bool HTNeighbourIsRelaunchingForSetupLanguageChange();
// Fingerprint unlock is allowed and turned on: the device has a fingerprint sensor, a passcode
// is set and "FingerprintUnlock" is on in the device-lock state file.
bool HTNeighbourIsFingerprintUnlockAllowedAndEnabled();
// The user agent's tether answer.
bool HTNeighbourDeviceIsTethered();

// The locked interface's lock screen is in its screen-off mode.
bool HTNeighbourLockScreenIsInScreenOffMode();
// A smart case closed over the screen that may lock and unlock the device.
bool HTNeighbourCaseIsEnabledAndLatched();
// The side switch serves as the rotation lock rather than the ringer switch: the sibling
// services' side-switch preference is not built yet, so the switch is always the ringer's.
bool HTNeighbourSideSwitchServesAsRotationLock();
