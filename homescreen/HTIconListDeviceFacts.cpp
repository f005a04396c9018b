#include "homescreen/HTIconListDeviceFacts.h"

#include "core/HTCommon.h"
#include "core/HTPlatformController.h"
#include "core/Hearth.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"

#include <cmath>

HTIconListDeviceFacts HTIconListDeviceFacts::current()
{
    HTIconListDeviceFacts facts;
    // Read once: the layout asks for these facts for every icon it places.
    const std::optional<std::string> deviceClass = HTPlatformController::sharedInstance()->deviceClass();
    if (deviceClass == "tablet")
        facts.deviceClass = 2;
    else if (deviceClass == "phone")
        facts.deviceClass = 1;
    if (const std::shared_ptr<PWScreen> screen = PWScreen::mainScreen())
        facts.referenceHeight = screen->_referenceBounds().size.height;
    facts.screenScale = HTIconMainScreenScale();
    if (const std::shared_ptr<Hearth> hearth = Hearth::sharedApplicationIfExists())
        facts.rotationStyle = hearth->homeScreenRotationStyle();
    else
        facts.rotationStyle = facts.isTabletClass() ? 1 : facts.isPhoneClass() && facts.referenceHeight > 667 ? 2 : 0;
    // Stand-in: without a status-bar model the home screen shows the default style, which is
    // never double height.
    facts.doubleHeightStatusBar = PWStatusBarStyleIsDoubleHeight(HTDefaultStatusBarStyle());
    return facts;
}

double HTIconListFloorToPixels(double value, double scale)
{
    if (!(scale > 0))
        scale = 1;
    // A hair of tolerance, so a product like 27.999999 still lands on pixel 28.
    return std::floor(value * scale + 1e-6) / scale;
}
