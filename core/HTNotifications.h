#pragma once

// The count of significant animations running, which quiets work that would make them stutter,
// and the search view's appearance notifications. Main thread.

inline constexpr const char* HTSignificantAnimationWillBeginNotification =
    "HTSignificantAnimationWillBeginNotification";
inline constexpr const char* HTSignificantAnimationDidEndNotification = "HTSignificantAnimationDidEndNotification";
inline constexpr const char* HTLumenWillAppearNotification = "HTLumenWillAppearNotification";
inline constexpr const char* HTLumenWillDismissNotification = "HTLumenWillDismissNotification";

bool HTIsSignificantAnimationInProgress();

// Posted by the lock screen when it becomes active, and by the device lock when its state changes
// (the user information holds kHTNotificationKeyDeviceLockState, true while locked).
inline constexpr const char* HTAwayViewActivatedNotification = "HTAwayViewActivatedNotification";
inline constexpr const char* HTDeviceLockStateChangedNotification = "HTDeviceLockStateChangedNotification";
inline constexpr const char* kHTNotificationKeyDeviceLockState = "kHTNotificationKeyDeviceLockState";

// Posted (no object) after a preference of the shell changed, with
// {kHTNotificationKeyPreferenceChangedKey: the key}.
inline constexpr const char* HTPreferencesChangedNotification = "HTPreferencesChangedNotification";
inline constexpr const char* kHTNotificationKeyPreferenceChangedKey = "kHTNotificationKeyPreferenceChangedKey";
// Posted (no object) when what the status bar shows of the data connection may have changed.
inline constexpr const char* HTDataConnectionTypeChangedNotification = "HTDataConnectionTypeChangedNotification";
// Posted (no object) a second after the last of a burst of locale changes.
inline constexpr const char* HTCurrentLocaleDidChangeNotification = "HTCurrentLocaleDidChangeNotification";

// Posted (no object) when the calendar day or the local time offset changed; the shell's own
// midnight and daylight-saving timers add {HTSignificantTimeChangeWasMidnight: YES}.
inline constexpr const char* HTSignificantTimeChangedNotification = "HTSignificantTimeChangedNotification";
inline constexpr const char* HTSignificantTimeChangeWasMidnight = "HTSignificantTimeChangeWasMidnight";
// The first of overlapping animations posts the begin notification; the end of the last one
// posts the end notification. Each begin must be matched by one end; an end without a begin is a
// programming error.
void HTNoteSignificantAnimationWillBegin();
void HTNoteSignificantAnimationDidEnd();

void HTPostLumenWillAppear();
void HTPostLumenWillDismiss();
