#include "testrecipes/HTMiniAlertItemTestRecipe.h"

#include "alerts/HTAlertItemsController.h"
#include "device/HTLowPowerAlertItem.h"

void HTMiniAlertItemTestRecipe::handleVolumeIncrease()
{
    if (item_)
        return;
    item_ = std::make_shared<HTLowPowerAlertItem>(5);
    HTAlertItemsController::sharedInstance()->activateAlertItem(item_);
}

void HTMiniAlertItemTestRecipe::handleVolumeDecrease()
{
    if (auto item = std::exchange(item_, nullptr))
        HTAlertItemsController::sharedInstance()->deactivateAlertItemReason(item, HTAlertItemDeactivationReasonAutoDismiss);
}
