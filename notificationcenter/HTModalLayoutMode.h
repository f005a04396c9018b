#pragma once

#include <string>

// How the notification centre lays itself out; every column, table, cell and header chooses
// fonts and margins by it.
enum HTModalLayoutMode : int {
    HTModalLayoutModeInvalid = -1,
    HTModalLayoutModePhoneTall = 0,
    HTModalLayoutModePhoneWide = 1,
    HTModalLayoutModePadTall = 2,
    HTModalLayoutModePadWide = 3,
};

std::string HTStringFromModalLayoutMode(int mode);
// The notification-centre controller's layout mode; before it exists, the device's tall mode.
int HTModalLayoutModeForCurrentState();

// The trailing margin of notification rows (the leading one mirrored), where their text ends,
// and how far the tablet's centre sits below the top of the screen.
double HTNotificationListTrailingMargin(int layoutMode);
double HTNotificationListTextTrailingInset(int layoutMode);
double HTNotificationCenterPadTopInset();
