#pragma once

// In-process notification names and user-info keys that the shell and the frameworks beside it share.

// Posted when the proximity sensor's report changes; the state is under kHTNotificationKeyState.
inline constexpr const char* HTProximityDidChangeNotification = "HTProximityDidChangeNotification";
// User-info key of a notification's new state (a number or boolean, non-zero for on).
inline constexpr const char* kHTNotificationKeyState = "kHTNotificationKeyState";
// Posted (no object) when the lock screen tells the user to try the fingerprint again.
inline constexpr const char* HTBiometricEventTimestampNotificationTryAgain = "HTBiometricEventTimestampNotificationTryAgain";
inline constexpr const char* HTBiometricEventTimestampNotificationFingerOn = "HTBiometricEventTimestampNotificationFingerOn";
inline constexpr const char* HTBiometricEventTimestampNotificationKeybagUnlock =
    "HTBiometricEventTimestampNotificationKeybagUnlock";
// User info of the finger-on step: whether the screen was on (boolean).
inline constexpr const char* HTBiometricEventScreenIsOnKey = "HTScreenIsOn";
// Posted when features must be locked (or may be unlocked again) because the device was locked
// from afar; the state is under kHTNotificationKeyState.
inline constexpr const char* HTFeaturesShouldBeLockedForRemoteLockNotification = "HTFeaturesShouldBeLockedForRemoteLockNotification";
