#pragma once

// The shell services' keys of open-application and open-URL options, and the layout roles a
// requester may ask for.
inline constexpr const char* HTSOpenApplicationOptionKeyLayoutRole = "HTSOpenApplicationOptionKeyLayoutRole"; // string
inline constexpr const char* HTSOpenApplicationOptionKeyAdditionalApplications =
    "HTSOpenApplicationOptionKeyAdditionalApplications"; // dictionary
inline constexpr const char* HTSApplicationLaunchFromURLOptionUnlockDeviceKey = "HTSApplicationLaunchFromURLOptionUnlockDeviceKey";
inline constexpr const char* HTSApplicationLaunchOptionRevealIconKey = "HTSApplicationLaunchOptionRevealIconKey";
inline constexpr const char* HTSOpenURLOptionKeyUseLiveContentDuringTransition = "HTSOpenURLOptionKeyUseLiveContentDuringTransition";
inline constexpr const char* HTSApplicationLaunchOptionAppLinkOpenStrategyChangedKey =
    "HTSApplicationLaunchOptionAppLinkOpenStrategyChangedKey";
// Of the browser's app-link state: who the way back leads to, how the link opens from now on,
// whether the browser comes up without the link's URL, whether it reuses the link's tab.
inline constexpr const char* HTSApplicationLaunchOptionBreadcrumbBundleIdKey = "HTSApplicationLaunchOptionBreadcrumbBundleIdKey";
inline constexpr const char* HTSApplicationLaunchOptionUpdateAppLinkOpenStrategyKey =
    "HTSApplicationLaunchOptionUpdateAppLinkOpenStrategyKey";
inline constexpr const char* HTSApplicationLaunchOptionBrowserActivationWithNoURLKey =
    "HTSApplicationLaunchOptionBrowserActivationWithNoURLKey";
inline constexpr const char* HTSApplicationLaunchOptionBrowserReuseTabKey = "HTSApplicationLaunchOptionBrowserReuseTabKey";

inline constexpr const char* HTSOpenApplicationLayoutRolePrimary = "Primary";
inline constexpr const char* HTSOpenApplicationLayoutRoleSideLarge = "SideLarge";
inline constexpr const char* HTSOpenApplicationLayoutRoleSideNarrow = "SideNarrow";
inline constexpr const char* HTSOpenApplicationLayoutRoleSideNarrowOverlay = "SideNarrowOverlay";

// Where a launch came from: system search.
inline constexpr const char* HTSAppLaunchOriginLumen = "Lumen";
