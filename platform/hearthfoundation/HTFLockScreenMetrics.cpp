#include "hearthfoundation/HTFLockScreenMetrics.h"

#include "toolkit/PWScreen.h"

namespace {

bool isTablet()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

} // namespace

double HTFLockScreenMetrics::slideToUnlockFontSize() { return isTablet() ? 30 : 25; }

FNEdgeInsets HTFLockScreenMetrics::slideToUnlockInsets()
{
    return isTablet() ? FNEdgeInsets{0, 60, 96, 60} : FNEdgeInsets{0, 20, 80, 20};
}

FNEdgeInsets HTFLockScreenMetrics::deviceInformationInsets() { return {4, 10, 4, 10}; }

FNEdgeInsets HTFLockScreenMetrics::logoutInsets() { return {0, 0, 14, 14}; }

double HTFLockScreenMetrics::dateViewBaselineY() { return isTablet() ? 170 : 112; }

double HTFLockScreenMetrics::slideToUnlockOverlayMargin() { return 8; }

double HTFLockScreenMetrics::slideUpGrabberInset() { return isTablet() ? 7 : 6; }
