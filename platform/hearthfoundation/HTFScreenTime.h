#pragma once

#include <optional>
#include <string>

// The kinds of surface the screen shows, as counted for screen time. The numbers are shared with
// every process that reads the published category.
enum HTFScreenTimeCategory : int {
    HTFScreenTimeCategoryScreenOff = 0,
    HTFScreenTimeCategoryAlert = 1,
    HTFScreenTimeCategoryHomeScreen = 2,
    HTFScreenTimeCategoryApplication = 3,
    HTFScreenTimeCategoryAppSwitcher = 4,
    HTFScreenTimeCategoryControlCenter = 5,
    HTFScreenTimeCategoryNotificationCenterToday = 6,
    HTFScreenTimeCategoryNotificationCenterAll = 7,
    HTFScreenTimeCategorySearch = 8,
    HTFScreenTimeCategoryLockScreen = 9,
    HTFScreenTimeCategoryLockScreenMediaControls = 10,
    HTFScreenTimeCategoryCameraFromLockScreen = 11,
    HTFScreenTimeCategoryLockScreenNavigation = 12,
    HTFScreenTimeCategoryCall = 13,
    HTFScreenTimeCategoryAssistantOverLockScreen = 14,
    HTFScreenTimeCategoryLockScreenPasscode = 15,
};

// The published category's notify name; its state is the category.
inline constexpr const char* HTFScreenTimeCategoryNotifyName = "com.varnel.hearthfoundation.screentime.category";

// The category's name as a format whose one "%@" takes the context's name ("homescreen",
// "app", ...); nothing for a category that is not timed (the screen off, unknown numbers).
std::optional<std::string> HTFScreenTimeNameForCategory(int category);
// Tells other processes the screen now shows the category.
void HTFScreenTimePostExternalChangeNotification(int category);
