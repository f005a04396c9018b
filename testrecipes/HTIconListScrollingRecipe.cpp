#include "testrecipes/HTIconListScrollingRecipe.h"

#include "homescreen/HTIconController.h"

void HTIconListScrollingRecipe::handleVolumeIncrease()
{
    HTIconController::sharedInstance()->scrollToIconListAtIndexAnimate(0, true);
}

void HTIconListScrollingRecipe::handleVolumeDecrease()
{
    HTIconController::sharedInstance()->scrollToIconListAtIndexAnimate(0, false);
}
