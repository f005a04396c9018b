#include "testrecipes/HTAlertItemTourRecipe.h"

#include "alerts/HTAlertItemsController.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTLockStateAggregator.h"

void HTAlertItemTourRecipe::handleVolumeIncrease()
{
    // A whole turn without an item that may show (everything hidden while locked) ends the search.
    for (int tried = 0; !item_ && tried < _numberOfSteps(); ++tried) {
        auto candidate = _nextAlertItemToTest();
        if (candidate && !(HTLockStateAggregator::sharedInstance()->hasAnyLockState() && !candidate->shouldShowInLockScreen()))
            item_ = std::move(candidate);
    }
    if (item_)
        HTAlertItemsController::sharedInstance()->activateAlertItem(item_);
}

void HTAlertItemTourRecipe::_dismissCurrentItem()
{
    if (auto item = std::exchange(item_, nullptr))
        HTAlertItemsController::sharedInstance()->deactivateAlertItemReason(item, HTAlertItemDeactivationReasonAutoDismiss);
}
