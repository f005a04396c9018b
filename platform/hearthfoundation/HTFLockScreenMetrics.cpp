#include "hearthfoundation/HTFLockScreenMetrics.h"

#include "toolkit/PWScreen.h"

namespace {

bool metricsForTablet()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

} // namespace

double HTFLockScreenMetrics::slideToUnlockFontSize() { return metricsForTablet() ? 30 : 25; }
double HTFLockScreenMetrics::dateLabelFontSize() { return metricsForTablet() ? 21 : 17; }

FNEdgeInsets HTFLockScreenMetrics::slideToUnlockInsets()
{
    return metricsForTablet() ? FNEdgeInsets{0, 60, 96, 60} : FNEdgeInsets{0, 20, 80, 20};
}

// The rows start below the clock and the date, wherever a plug-in moves the list.
FNEdgeInsets HTFLockScreenMetrics::notificationListInsets()
{
    constexpr double kRowsGapBelowDate = 56;
    const double top = dateViewBaselineY() + kRowsGapBelowDate;
    return metricsForTablet() ? FNEdgeInsets{top, 40, 0, 40} : FNEdgeInsets{top, 0, 0, 0};
}

FNEdgeInsets HTFLockScreenMetrics::deviceInformationInsets() { return {4, 10, 4, 10}; }

double HTFLockScreenMetrics::deviceInformationLabelFontSize() { return metricsForTablet() ? 14 : 12; }

double HTFLockScreenMetrics::deviceInformationLabelFontLeading() { return metricsForTablet() ? 18 : 15; }

double HTFLockScreenMetrics::deviceInformationParagraphSpacing() { return metricsForTablet() ? 24 : 20; }

FNEdgeInsets HTFLockScreenMetrics::logoutInsets() { return {0, 0, 14, 14}; }

double HTFLockScreenMetrics::dateViewBaselineY() { return metricsForTablet() ? 170 : 112; }

double HTFLockScreenMetrics::dateBaselineOffsetFromTime() { return metricsForTablet() ? 34 : 28; }

double HTFLockScreenMetrics::slideToUnlockOverlayMargin() { return 8; }

double HTFLockScreenMetrics::slideUpGrabberInset() { return metricsForTablet() ? 7 : 6; }
