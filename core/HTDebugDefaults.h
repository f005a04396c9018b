#pragma once

// Process-wide debugging and demonstration values, loaded by Hearth::loadDebuggingAndDemoPrefs
// and read by several subsystems; all false until first loaded. Main thread only.
inline bool HTDebugShowGSMRSSI = false;
inline bool HTDebugPlaySoundOnDeviceWake = false;
inline bool HTDebugDontLockEver = false;
inline bool HTDebugPlaySoundOnBasebandReset = false;
inline bool HTDebugVideoRotationEnabled = false;
inline bool HTDebugDisableIdleSleep = false;
inline bool HTDebugShowRSSI = false;
inline bool HTDemoStoreApplicationLockEnabled = false;
inline bool HTDebugDisableNotificationCenterBlur = false;
