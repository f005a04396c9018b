#include "alerts/HTAlertItemsController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNProcessState.h"

#include <algorithm>

std::shared_ptr<HTAlertItemsController> HTAlertItemsController::sharedInstance()
{
    static FNProcessWide<HTAlertItemsController> shared;
    return shared.get();
}

void HTAlertItemsController::setForceAlertsToPendForReason(bool flag, const std::string& reason)
{
    FN_ASSERT(!reason.empty(), "a valid reason must be given for changing the pending state");
    const auto found = std::find(forcePendingReasons_.begin(), forcePendingReasons_.end(), reason);
    if (flag) {
        if (found == forcePendingReasons_.end())
            forcePendingReasons_.push_back(reason);
        return;
    }
    if (found == forcePendingReasons_.end())
        return;
    forcePendingReasons_.erase(found);
    if (forcePendingReasons_.empty())
        _activatePendedAlertItems();
}

void HTAlertItemsController::_activatePendedAlertItems()
{
    ++pendedAlertActivations_;
}
