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

inline constexpr const char* HTSOpenApplicationLayoutRolePrimary = "Primary";
inline constexpr const char* HTSOpenApplicationLayoutRoleSideLarge = "SideLarge";
inline constexpr const char* HTSOpenApplicationLayoutRoleSideNarrow = "SideNarrow";
inline constexpr const char* HTSOpenApplicationLayoutRoleSideNarrowOverlay = "SideNarrowOverlay";

// Where a launch came from: system search.
inline constexpr const char* HTSAppLaunchOriginLumen = "Lumen";
