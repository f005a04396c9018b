#include "switcher/HTAppSwitcherIconController.h"

#include "core/HTDeviceClass.h"
#include "homescreen/HTIconView.h"
#include "toolkit/PWScreen.h"

#include <cmath>

double HTAppSwitcherIconController::nominalDistanceBetween3IconCentersForSize(FNSize size)
{
    const double width = size.width;
    if (HTDeviceIsTablet())
        return std::round(85 + 0.25390625 * width);
    const double height = PWScreen::mainScreen()->_referenceBounds().size.height;
    if (height > 667)
        return std::round(43.3 + 0.25 * width);
    if (height > 568)
        return std::round(42.25 + 0.25 * width);
    return std::round(-33.096775 + 0.45967743 * width);
}

double HTAppSwitcherIconController::nominalDistanceBetween5IconCentersForSize(FNSize size)
{
    return std::round(0.125 * HTIconView::defaultIconImageSize().width + 0.25 * size.width);
}
