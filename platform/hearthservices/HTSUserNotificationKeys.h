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
// A sound recorded in a file plays as a media item: with its player's and item's attributes, and
// repeated for up to the given whole seconds.
inline constexpr char HTUserNotificationSoundAQControllerAttributesDictionaryKey[] =
    "HTUserNotificationSoundAQControllerAttributesDictionary";
inline constexpr char HTUserNotificationSoundAQItemAttributesDictionaryKey[] =
    "HTUserNotificationSoundAQItemAttributesDictionary";
inline constexpr char HTUserNotificationSoundRepeatDurationKey[] = "HTUserNotificationSoundRepeatDuration";
// A button at the end of each text field: its image, the text it shows in the body in place of
// the fields, the default button's title and the URL that button opens meanwhile.
inline constexpr char HTUserNotificationTextFieldButtonImagePath[] = "HTUserNotificationTextFieldButtonImagePath";
inline constexpr char HTUserNotificationTextFieldButtonDisplayTitle[] = "HTUserNotificationTextFieldButtonDisplayTitle";
inline constexpr char HTUserNotificationTextFieldButtonDisplayDefaultButtonTitle[] =
    "HTUserNotificationTextFieldButtonDisplayDefaultButtonTitle";
inline constexpr char HTUserNotificationTextFieldButtonDisplayDefaultButtonURL[] =
    "HTUserNotificationTextFieldButtonDisplayDefaultButtonURL";
// The picture of the alert's row on the lock screen, a file the sender names.
inline constexpr char HTUserNotificationIconImagePath[] = "HTUserNotificationIconImagePath";
inline constexpr char HTUserNotificationUsesUndoStyle[] = "HTUserNotificationUsesUndoStyle";
// Content another process draws inside the sheet: a view controller class its view service offers
// (both keys or neither), or an extension with the input items it is handed (a property list: one
// item or an array of items).
inline constexpr char HTUserNotificationRemoteServiceBundleIdentifierKey[] = "HTUserNotificationRemoteServiceBundleIdentifier";
inline constexpr char HTUserNotificationRemoteViewControllerClassNameKey[] = "HTUserNotificationRemoteViewControllerClassName";
inline constexpr char HTUserNotificationExtensionIdentifierKey[] = "HTUserNotificationExtensionIdentifier";
inline constexpr char HTUserNotificationExtensionItemsKey[] = "HTUserNotificationExtensionItems";

// The entitlement a sender of user notifications needs.
inline constexpr char HTUserNotificationEntitlement[] = "com.varnel.hearth.FCUserNotification";
