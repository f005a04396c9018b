#include "testrecipes/HTIconRelayoutRecipe.h"

#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"

void HTIconRelayoutRecipe::handleVolumeIncrease()
{
    HTIconController::sharedInstance()->relayout();
}

void HTIconRelayoutRecipe::handleVolumeDecrease()
{
    auto icons = HTIconController::sharedInstance();
    icons->model()->loadAllIcons();
    icons->relayout();
}
