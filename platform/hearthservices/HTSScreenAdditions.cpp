#include "hearthservices/HTSScreenAdditions.h"

#include "toolkit/PWScreen.h"

bool hts_isCarScreen(const std::shared_ptr<PWScreen>& screen)
{
    return screen && screen == PWScreen::_carScreen();
}
