#include "notificationcenter/HTModalLayoutMode.h"

#include "lockscreen-notifications/HTNotificationCell.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWScreen.h"

std::string HTStringFromModalLayoutMode(int mode)
{
    switch (mode) {
    case HTModalLayoutModeInvalid:
        return "HTModalLayoutModeInvalid";
    case HTModalLayoutModePhoneTall:
        return "HTModalLayoutModePhoneTall";
    case HTModalLayoutModePhoneWide:
        return "HTModalLayoutModePhoneWide";
    case HTModalLayoutModePadTall:
        return "HTModalLayoutModePadTall";
    case HTModalLayoutModePadWide:
        return "HTModalLayoutModePadWide";
    default:
        return "[Unknown]";
    }
}

double HTNotificationListTrailingMargin(int layoutMode) { return HTNotificationListLeadingMargin(layoutMode); }

double HTNotificationListTextTrailingInset(int layoutMode) { return HTNotificationListLeadingMargin(layoutMode) + 32; }

double HTNotificationCenterPadTopInset()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 44 : 0;
}

int HTModalLayoutModeForCurrentState()
{
    if (auto controller = HTNotificationCenterController::sharedInstanceIfExists())
        return controller->layoutMode();
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? HTModalLayoutModePadTall : HTModalLayoutModePhoneTall;
}
