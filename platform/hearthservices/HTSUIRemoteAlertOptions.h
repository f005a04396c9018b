#pragma once

// The option keys of a remote-alert request.
inline constexpr const char* HTSUIRemoteAlertOptionViewControllerClass = "HTSUIRemoteAlertOptionViewControllerClass";
inline constexpr const char* HTSUIRemoteAlertOptionCarDisplay = "HTSUIRemoteAlertOptionCarDisplay";
inline constexpr const char* HTSUIRemoteAlertOptionDisableAnimatedTransition = "HTSUIRemoteAlertOptionDisableAnimatedTransition";
inline constexpr const char* HTSUIRemoteAlertOptionLaunchingObscured = "HTSUIRemoteAlertOptionLaunchingObscured";
inline constexpr const char* HTSUIRemoteAlertOptionReturnFromLockScreen = "HTSUIRemoteAlertOptionReturnFromLockScreen";
inline constexpr const char* HTSUIRemoteAlertOptionPerformDeferredUIUnlock = "HTSUIRemoteAlertOptionPerformDeferredUIUnlock";
inline constexpr const char* HTSUIRemoteAlertOptionEndingCallForUILock = "HTSUIRemoteAlertOptionEndingCallForUILock";
inline constexpr const char* HTSUIRemoteAlertOptionCustomActivationReason = "HTSUIRemoteAlertOptionCustomActivationReason";
// The custom activation reason the in-call interface hears when the lock button ends its call.
inline constexpr const char* HTUIRemoteAlertActivationReasonActivatingForUILock = "HTUIRemoteAlertActivationReasonActivatingForUILock";
inline constexpr const char* HTSUIRemoteAlertOptionWantsWallpaperTunnel = "HTSUIRemoteAlertOptionWantsWallpaperTunnel";
inline constexpr const char* HTSUIRemoteAlertOptionDismissWithHomeButton = "HTSUIRemoteAlertOptionDismissWithHomeButton";
inline constexpr const char* HTSUIRemoteAlertOptionActivateFromStatusBarTap = "HTSUIRemoteAlertOptionActivateFromStatusBarTap";
// The text form of a UUID naming the activity (a call handed over from another device) the
// alert's service is told it was brought up to continue.
inline constexpr const char* HTSUIRemoteAlertOptionActivityContinuationIdentifier =
    "HTSUIRemoteAlertOptionActivityContinuationIdentifier";
// How the alert is shown: its dismissal animation style (2 leaves the notification and control
// centres and the switcher alone), the orientation it comes up in (1 to 4), a see-through
// background, the voice assistant held off, and a status-bar style of its own.
inline constexpr const char* HTSUIRemoteAlertOptionDismissalAnimationStyle = "HTSUIRemoteAlertOptionDismissalAnimationStyle";
inline constexpr const char* HTSUIRemoteAlertOptionLaunchingInterfaceOrientation =
    "HTSUIRemoteAlertOptionLaunchingInterfaceOrientation";
inline constexpr const char* HTSUIRemoteAlertOptionHasTranslucentBackground = "HTSUIRemoteAlertOptionHasTranslucentBackground";
inline constexpr const char* HTSUIRemoteAlertOptionSuppressVesper = "HTSUIRemoteAlertOptionSuppressVesper";
inline constexpr const char* HTSUIRemoteAlertOptionStatusBarStyle = "HTSUIRemoteAlertOptionStatusBarStyle";
