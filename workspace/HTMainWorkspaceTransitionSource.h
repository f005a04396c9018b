/*
 * Defines the numbers that say who asked for a main workspace transition and the reason strings
 * published with a layout change. Two lookups connect them: a number goes in, and a name or a
 * reason comes out if there is one. Names and reasons are separate sets, so a source's reason can
 * differ from its name.
 */
#pragma once

#include <optional>
#include <string>

// Which part of the system asked the main workspace for a transition.
enum HTMainWorkspaceTransitionSource : int {
    // The value a new main workspace request holds until its source is set; it has a name but no
    // reason.
    HTMainWorkspaceTransitionSourceUnspecified = 0,
    HTMainWorkspaceTransitionSourceHomeScreen = 1,
    HTMainWorkspaceTransitionSourceLumen = 2,
    HTMainWorkspaceTransitionSourceAppSwitcher = 3,
    HTMainWorkspaceTransitionSourceNotificationCenter = 4,
    HTMainWorkspaceTransitionSourceControlCenter = 5,
    // Published as "Notification", not under its own name.
    HTMainWorkspaceTransitionSourceBanner = 6,
    HTMainWorkspaceTransitionSourceLockScreen = 7,
    HTMainWorkspaceTransitionSourceVesper = 8,
    // Its reason is "Autocast", which differs from its name.
    HTMainWorkspaceTransitionSourceAuriga = 9,
    HTMainWorkspaceTransitionSourceCarryover = 10,
    HTMainWorkspaceTransitionSourceLockScreenCorner = 11,
    HTMainWorkspaceTransitionSourceSystemGesture = 12,
    HTMainWorkspaceTransitionSourceNonInteractiveSystemGesture = 13,
    // The lookup names this one "SHSystemService" and gives "ExternalRequest" as the reason.
    HTMainWorkspaceTransitionSourceSystemService = 14,
    HTMainWorkspaceTransitionSourceRotation = 15,
    HTMainWorkspaceTransitionSourceBreadcrumb = 16,
    HTMainWorkspaceTransitionSourceCommandTab = 17,
    HTMainWorkspaceTransitionSourceExternalDisplay = 18,
    // A value added after this one needs an entry at the same position in the lookup table, whose
    // size is fixed at 20.
    HTMainWorkspaceTransitionSourceSideAppSwitcher = 19,
};

// Why the display layout changed, as published with it.
inline constexpr const char* HTDisplayLayoutTransitionReasonHomeScreen = "HomeScreen";
inline constexpr const char* HTDisplayLayoutTransitionReasonLumen = "Lumen";
inline constexpr const char* HTDisplayLayoutTransitionReasonAppSwitcher = "AppSwitcher";
inline constexpr const char* HTDisplayLayoutTransitionReasonNotificationCenter = "NotificationCenter";
inline constexpr const char* HTDisplayLayoutTransitionReasonControlCenter = "ControlCenter";
inline constexpr const char* HTDisplayLayoutTransitionReasonNotification = "Notification";
// Shared by the lock screen and lock screen corner sources.
inline constexpr const char* HTDisplayLayoutTransitionReasonLockScreen = "LockScreen";
inline constexpr const char* HTDisplayLayoutTransitionReasonVesper = "Vesper";
inline constexpr const char* HTDisplayLayoutTransitionReasonAutocast = "Autocast";
inline constexpr const char* HTDisplayLayoutTransitionReasonSystemGesture = "SystemGesture";
inline constexpr const char* HTDisplayLayoutTransitionReasonExternalRequest = "ExternalRequest";
inline constexpr const char* HTDisplayLayoutTransitionReasonBreadcrumb = "Breadcrumb";
inline constexpr const char* HTDisplayLayoutTransitionReasonCommandTab = "CommandTab";
inline constexpr const char* HTDisplayLayoutTransitionReasonSideAppSwitcher = "SideAppSwitcher";

// The source's name; none outside the table.
std::optional<std::string> HTStringFromMainWorkspaceTransitionSource(int source);
// The reason published for the source; none for sources without one.
std::optional<std::string> HTDisplayLayoutTransitionReasonForSource(int source);
