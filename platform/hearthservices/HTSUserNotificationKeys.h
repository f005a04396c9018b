#pragma once

// The shell's own keys of a user-notification request (beside the core library's).
inline constexpr char HTUserNotificationDisplayActionButtonOnLockScreen[] = "HTUserNotificationDisplayActionButtonOnLockScreen";
inline constexpr char HTUserNotificationDontDismissOnUnlock[] = "HTUserNotificationDontDismissOnUnlock";
inline constexpr char HTUserNotificationBehavesSuperModally[] = "HTUserNotificationBehavesSuperModally";
inline constexpr char HTUserNotificationAllowInSetupKey[] = "HTUserNotificationAllowInSetup";
inline constexpr char HTUserNotificationPendInSetupIfNotAllowedKey[] = "HTUserNotificationPendInSetupIfNotAllowed";
inline constexpr char HTUserNotificationPendWhileKeyBagLockedKey[] = "HTUserNotificationPendWhileKeyBagLocked";
inline constexpr char HTUserNotificationAllowedApplicationsKey[] = "HTUserNotificationAllowedApplications";
inline constexpr char HTUserNotificationDismissOnLock[] = "HTUserNotificationDismissOnLock";
inline constexpr char HTUserNotificationAllowMenuButtonDismissal[] = "HTUserNotificationAllowMenuButtonDismissal";
inline constexpr char HTUserNotificationOneButtonPerLine[] = "HTUserNotificationOneButtonPerLine";
inline constexpr char HTUserNotificationGroupsTextFields[] = "HTUserNotificationGroupsTextFields";
inline constexpr char HTUserNotificationForcesModalAlertAppearance[] = "HTUserNotificationForcesModalAlertAppearance";
inline constexpr char HTUserNotificationDismissesAutomatically[] = "HTUserNotificationDismissesAutomatically";
inline constexpr char HTUserNotificationDefaultButtonTag[] = "HTUserNotificationDefaultButtonTag";
inline constexpr char HTUserNotificationButtonTagForUnlockActionKey[] = "HTUserNotificationButtonTagForUnlockAction";
inline constexpr char HTUserNotificationDefaultResponseLaunchBundleID[] = "HTUserNotificationDefaultResponseLaunchBundleID";
inline constexpr char HTUserNotificationDefaultResponseLaunchURL[] = "HTUserNotificationDefaultResponseLaunchURL";
inline constexpr char HTUserNotificationTextAutocapitalizationType[] = "HTUserNotificationTextAutocapitalizationType";
inline constexpr char HTUserNotificationTextAutocorrectionType[] = "HTUserNotificationTextAutocorrectionType";
inline constexpr char HTUserNotificationAlertMessageDelimiterKey[] = "HTUserNotificationAlertMessageDelimiter";
inline constexpr char HTUserNotificationLockScreenAlertHeaderKey[] = "HTUserNotificationLockScreenAlertHeader";
inline constexpr char HTUserNotificationLockScreenAlertMessageKey[] = "HTUserNotificationLockScreenAlertMessage";
inline constexpr char HTUserNotificationLockScreenAlertMessageDelimiterKey[] =
    "HTUserNotificationLockScreenAlertMessageDelimiter";
inline constexpr char HTUserNotificationSystemSoundIDKey[] = "HTUserNotificationSystemSoundID";
inline constexpr char HTUserNotificationSystemSoundBehaviorKey[] = "HTUserNotificationSystemSoundBehavior";
inline constexpr char HTUserNotificationSoundVibrationPatternKey[] = "HTUserNotificationSoundVibrationPattern";

// The entitlement a sender of user notifications needs.
inline constexpr char HTUserNotificationEntitlement[] = "com.varnel.hearth.FCUserNotification";
