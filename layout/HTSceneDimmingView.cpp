/*
 * Records the dimming level and sets the background colour that goes with it.
 */
#include "layout/HTSceneDimmingView.h"

#include "toolkit/PWColor.h"

void HTSceneDimmingView::setDimmingLevel(int level)
{
    // Kept even for a level without a colour of its own: after 7, dimmingLevel() returns 7.
    dimmingLevel_ = level;
    switch (level) {
    case 0:
        setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
        break;
    case 1:
        setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(7 / 255.0, 11 / 255.0, 17 / 255.0, 0.5));
        break;
    case 2:
        setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(7 / 255.0, 11 / 255.0, 17 / 255.0, 0.75));
        break;
    default:
        setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 1, 1));
        break;
    }
}
