#pragma once

#include <memory>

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

// Posted (no object) when the side switch changed from muting the ringer to locking the rotation
// or back.
inline constexpr const char* HTRingerSwitchBehaviorDidChangeNotification = "HTRingerSwitchBehaviorDidChangeNotification";
// Posted (no object) when the status bar asked for the shell's style with other overrides.
inline constexpr const char* HTApplicationStatusBarStyleOverridesDidChangeNotification =
    "HTApplicationStatusBarStyleOverridesDidChangeNotification";
// Posted (no object) when the user starts or stops looking at the unlocked home screen.
inline constexpr const char* HTHomescreenDisplayChangedNotification = "HTHomescreenDisplayChangedNotification";
// Posted (no object) when the front-most application changed, with {HTFrontmostDisplayKey: the
// application}, or no user information for the home screen.
inline constexpr const char* HTFrontmostDisplayChangedNotification = "HTFrontmostDisplayChangedNotification";
inline constexpr const char* HTFrontmostDisplayKey = "HTFrontmostDisplayKey";
// Posted (no object) when the app switcher comes up and when it goes.
inline constexpr const char* HTUIAppSwitcherRevealedNotification = "HTUIAppSwitcherRevealedNotification";
inline constexpr const char* HTUIAppSwitcherObscuredNotification = "HTUIAppSwitcherObscuredNotification";

// Posted (no object) just before an application is activated to open a URL, with
// {kHTNotificationKeyApplicationURL: the URL, kHTNotificationKeyDisplayIdentifier: its bundle identifier}
// (the application's key).
inline constexpr const char* HTApplicationURLWillOpenNotification = "HTApplicationURLWillOpenNotification";
inline constexpr const char* kHTNotificationKeyApplicationURL = "kHTNotificationKeyApplicationURL";

// Posted (no object) when the calendar day or the local time offset changed; the shell's own
// midnight and daylight-saving timers add {HTSignificantTimeChangeWasMidnight: YES}.
inline constexpr const char* HTSignificantTimeChangedNotification = "HTSignificantTimeChangedNotification";
inline constexpr const char* HTSignificantTimeChangeWasMidnight = "HTSignificantTimeChangeWasMidnight";
// The first of overlapping animations posts the begin notification; the end of the last one
// posts the end notification. Each begin must be matched by one end; an end without a begin is a
// programming error.
void HTNoteSignificantAnimationWillBegin();
void HTNoteSignificantAnimationDidEnd();
// The same for an animation that may outlive its shell (one a transaction under way ran when the
// shell ended): its begin answers the shell's count it went into, and its end is noted there, so
// it takes nothing from the next shell's count and posts nothing to it.
struct HTSignificantAnimations;
std::shared_ptr<HTSignificantAnimations> HTNoteSignificantAnimationBegun();
void HTNoteSignificantAnimationEnded(const std::shared_ptr<HTSignificantAnimations>& animations);

void HTPostLumenWillAppear();
void HTPostLumenWillDismiss();

// Posted (no object) when search is presented or dismissed, with {HTSearchControllerVisibleKey: YES
// while presented}.
inline constexpr const char* HTSearchControllerVisibilityDidChange = "HTSearchControllerVisibilityDidChange";
inline constexpr const char* HTSearchControllerVisibleKey = "HTSearchControllerVisibleKey";
// Posted (no object) as the notification centre's Today view and its notification list appear.
inline constexpr const char* HTNotificationCenterTodayWillAppearNotification = "HTNotificationCenterTodayWillAppear";
inline constexpr const char* HTNotificationCenterNotificationsWillAppearNotification =
    "HTNotificationCenterNotificationsWillAppearNotification";
// Posted (no object) when the lock screen shows its passcode page and when it leaves it.
inline constexpr const char* HTLockScreenEnterPasscodeUINotification = "HTLockScreenEnterPasscodeUINotification";
inline constexpr const char* HTLockScreenExitPasscodeUINotification = "HTLockScreenExitPasscodeUINotification";
// Posted (no object) when a control of the control centre is turned on or off, with
// {HTControlCenterControlName: the control's name, such as "flashlight"}.
inline constexpr const char* HTControlCenterControlDidActivateNotification = "HTControlCenterControlDidActivate";
inline constexpr const char* HTControlCenterControlDidDeactivateNotification = "HTControlCenterControlDidDeactivate";
inline constexpr const char* HTControlCenterControlName = "HTControlCenterControlName";

// The passcode policy changed (the shell has read what it wrote).
inline constexpr const char* HTPasscodePolicyChangedNotification = "HTPasscodePolicyChangedNotification";
