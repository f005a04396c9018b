/*
 * Reads device, screen and application at each call and caches nothing.
 */
#include "controlcenter/HTControlCenterMetrics.h"

#include "core/HTDeviceClass.h"
#include "core/Hearth.h"
#include "toolkit/PWScreen.h"

bool HTControlCenterIsTablet()
{
    return HTDeviceIsTablet();
}

double HTControlCenterMainScreenHeight()
{
    return PWScreen::mainScreen()->_referenceBounds().size.height;
}

double HTControlCenterMainScreenScale()
{
    return PWScreen::mainScreen()->scale();
}

int HTControlCenterActiveInterfaceOrientation()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    // An orientation of 0 counts as not known yet and, like a missing application, gives 1.
    return hearth && hearth->activeInterfaceOrientation() ? hearth->activeInterfaceOrientation() : 1;
}
