#include "testrecipes/HTInsecureDrawingAlertItemTestRecipe.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTInsecureDrawingAlertItem.h"

void HTInsecureDrawingAlertItemTestRecipe::handleVolumeIncrease()
{
    if (!alertItem_) {
        alertItem_ = std::make_shared<HTInsecureDrawingAlertItem>();
        alertItem_->setProcessName("Test Process");
    }
    HTAlertItemsController::sharedInstance()->activateAlertItem(alertItem_);
}

void HTInsecureDrawingAlertItemTestRecipe::handleVolumeDecrease()
{
    if (auto item = std::exchange(alertItem_, nullptr))
        HTAlertItemsController::sharedInstance()->deactivateAlertItem(item);
}
