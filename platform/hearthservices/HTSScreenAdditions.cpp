#include "hearthservices/HTSScreenAdditions.h"

#include "toolkit/PWScreen.h"

#include <algorithm>

bool hts_isCarScreen(const std::shared_ptr<PWScreen>& screen)
{
    if (!screen)
        return false;
    if (screen == PWScreen::_carScreen())
        return true;
    // Every connected display of a car is a car screen, not only the first.
    if (screen->identifier() != "car")
        return false;
    const auto screens = PWScreen::screens();
    return std::find(screens.begin(), screens.end(), screen) != screens.end();
}
