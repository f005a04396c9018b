#include "hearthfoundation/HTFLockScreenMetrics.h"

#include "toolkit/PWScreen.h"

double HTFLockScreenMetrics::slideToUnlockFontSize()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 30 : 25;
}
