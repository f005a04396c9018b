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
inline constexpr const char* HTSUIRemoteAlertOptionWantsWallpaperTunnel = "HTSUIRemoteAlertOptionWantsWallpaperTunnel";
inline constexpr const char* HTSUIRemoteAlertOptionDismissWithHomeButton = "HTSUIRemoteAlertOptionDismissWithHomeButton";
inline constexpr const char* HTSUIRemoteAlertOptionActivateFromStatusBarTap = "HTSUIRemoteAlertOptionActivateFromStatusBarTap";
