#pragma once

// Keys of the options dictionary of an open-application or open-URL request to the system
// service. Values come from another process: a value of the wrong type counts as absent.
inline constexpr const char* SHSOpenApplicationOptionKeyActivateSuspended = "__ActivateSuspended"; // boolean
inline constexpr const char* SHSOpenApplicationOptionKeyActivateForEvent = "__ActivateForEvent"; // dictionary
inline constexpr const char* SHSOpenApplicationOptionKeyPayloadURL = "__PayloadURL"; // string
inline constexpr const char* SHSOpenApplicationOptionKeyDebuggingOptions = "__DebugOptions"; // dictionary
inline constexpr const char* SHSOpenApplicationOptionKeyUnlockDevice = "__UnlockDevice"; // boolean
inline constexpr const char* SHSOpenApplicationOptionKeyPromptUnlockDevice = "__PromptUnlockDevice"; // boolean
inline constexpr const char* SHSOpenApplicationOptionKeyActions = "__Actions"; // array of actions
inline constexpr const char* SHSOpenApplicationOptionKeyAppLink = "__AppLink";
inline constexpr const char* SHSOpenApplicationOptionKeyBrowserAppLinkState = "__BrowserAppLinkState"; // dictionary
inline constexpr const char* SHSOpenApplicationOptionKeyPayloadOptions = "__PayloadOptions"; // dictionary
inline constexpr const char* SHSOpenApplicationOptionKeyPayloadAnnotation = "__PayloadAnnotation";
inline constexpr const char* SHSOpenApplicationOptionKeyLaunchOrigin = "__LaunchOrigin"; // string
inline constexpr const char* SHSOpenApplicationOptionKeyActivateAsClassic = "__ActivateAsClassic"; // integer
inline constexpr const char* SHSOpenApplicationOptionKeyNotificationAction = "__NotificationAction"; // string
inline constexpr const char* SHSOpenApplicationOptionKeyNotificationActionResponse = "__NotificationActionResponse";
inline constexpr const char* SHSOpenApplicationOptionKeyRemoteNotification = "__RemoteNotification"; // dictionary
inline constexpr const char* SHSOpenApplicationOptionKeyLocalNotification = "__LocalNotification"; // data
inline constexpr const char* SHSOpenApplicationOptionKeyLaunchImageName = "__LaunchImageName"; // string
inline constexpr const char* SHSOpenApplicationOptionKeyIsSensitiveURL = "__IsSensitiveURL"; // boolean

// Keys of the debugging options that name an extension to launch instead of an application.
inline constexpr const char* SHSDebugOptionKeyExtensionBundleID = "__ExtensionBundleID";
inline constexpr const char* SHSDebugOptionKeyExtensionPointID = "__ExtensionPointID";
