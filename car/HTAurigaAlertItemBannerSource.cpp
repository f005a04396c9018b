/*
 * Feeds the car's banner queue from the alert items controller: an activation that passes the
 * checks queues a banner, and a deactivation takes it out again. Both look banners up by passing
 * the alert item as the context. Instances should come from the factory function, because
 * registering as an observer needs a shared_ptr that already owns the source.
 */
#include "car/HTAurigaAlertItemBannerSource.h"

#include "car/HTAurigaAlertItemBannerItem.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTLockScreenManager.h"

std::shared_ptr<HTAurigaAlertItemBannerSource> HTAurigaAlertItemBannerSource::sourceWithConfigurationAllowedTargetIdentifier(
    std::shared_ptr<HTAurigaSessionConfiguring> configuration, const void* allowedTargetIdentifier)
{
    auto source = std::make_shared<HTAurigaAlertItemBannerSource>(std::move(configuration), allowedTargetIdentifier);
    source->_start();
    return source;
}

void HTAurigaAlertItemBannerSource::_start()
{
    HTAurigaBannerSource::_start();
    HTAlertItemsController::sharedInstance()->addObserver(
        std::static_pointer_cast<HTAurigaAlertItemBannerSource>(FNObject::shared_from_this()));
}

HTAurigaAlertItemBannerSource::~HTAurigaAlertItemBannerSource()
{
    // The controller's observers are held weakly and skipped once gone.
}

void HTAurigaAlertItemBannerSource::alertItemsControllerWillActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                                            const std::shared_ptr<HTAlertItem>& alertItem)
{
    if (!alertItem || !alertItem->allowInCar() || !indexesOfEnqueuedItemsMatchingContext(alertItem).empty())
        return;
    auto lockScreen = HTLockScreenManager::sharedInstance();
    // The sheet has to be prepared before the banner is made, since the banner's factory reads
    // title and message from it at once. Without a lock screen manager the state passed is
    // unlocked.
    alertItem->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(lockScreen && lockScreen->isUILocked(), false);
    enqueueItem(HTAurigaAlertItemBannerItem::itemWithAlertItemConfiguration(alertItem, configuration()));
}

void HTAurigaAlertItemBannerSource::alertItemsControllerDidDeactivateAlertItemForReason(const std::shared_ptr<HTAlertItemsController>&,
                                                                                      const std::shared_ptr<HTAlertItem>& alertItem,
                                                                                      HTAlertItemDeactivationReason reason)
{
    // A pended item comes back; its banner stays.
    if (!alertItem || reason == HTAlertItemDeactivationReasonPend)
        return;
    removeEnqueuedItemsAtIndexes(indexesOfEnqueuedItemsMatchingContext(alertItem));
    // The banner may have left the queue for the target, so the one showing is checked separately;
    // a banner of another alert stays.
    if (auto current = currentItemFromTarget(); current && current->matchesContext(alertItem))
        dismissCurrentItemFromTarget();
}
