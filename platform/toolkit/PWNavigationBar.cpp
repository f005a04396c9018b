#include "toolkit/PWNavigationBar.h"

#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

#include <algorithm>

FNSize PWNavigationBar::defaultSizeForOrientation(int orientation)
{
    auto screen = PWScreen::mainScreen();
    const FNSize reference = screen ? screen->_referenceBounds().size : FNSize{320, 568};
    const bool landscape = PWInterfaceOrientationIsLandscape(orientation);
    const double width = landscape ? std::max(reference.width, reference.height) : std::min(reference.width, reference.height);
    const bool phone = !screen || screen->_userInterfaceIdiom() != 1;
    return {width, landscape && phone ? kLandscapePhoneHeight : kDefaultHeight};
}
