#include "lockscreen/HTLockScreenViewController.h"

#include "alerts/HTAlertItemsController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kReactivateEventName = "ReactivateVariousPendedAlerts";

} // namespace

bool HTLockScreenViewController::wantsToHandleAlert(const std::shared_ptr<HTAlertItem>&) const
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

bool HTLockScreenViewController::activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated)
{
    if (!item || !item->shouldShowInLockScreen())
        return false;
    if (hasAlertItem(item))
        return true;
    alertItems_.push_back(item);
    if (alertItems_.size() == 1)
        showCurrentAlertItem(animated);
    return true;
}

void HTLockScreenViewController::deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated)
{
    const auto found = std::find(alertItems_.begin(), alertItems_.end(), item);
    if (found == alertItems_.end())
        return;
    const bool wasCurrent = found == alertItems_.begin();
    alertItems_.erase(found);
    if (!wasCurrent)
        return;
    if (auto sheet = item->alertSheet())
        sheet->dismissAnimated(animated);
    showCurrentAlertItem(animated);
}

void HTLockScreenViewController::showCurrentAlertItem(bool animated)
{
    auto current = currentAlertItem();
    if (!current)
        return;
    if (auto sheet = current->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(true, false))
        sheet->popupAlertAnimated(animated);
}

bool HTLockScreenViewController::hasAlertItem(const std::shared_ptr<HTAlertItem>& item) const
{
    return std::find(alertItems_.begin(), alertItems_.end(), item) != alertItems_.end();
}

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenViewController::allPendingAlertItems() const
{
    if (alertItems_.size() < 2)
        return {};
    return {alertItems_.begin() + 1, alertItems_.end()};
}

bool HTLockScreenViewController::hasSuperModalAlertItems() const
{
    const auto pending = allPendingAlertItems();
    return std::any_of(pending.begin(), pending.end(), [](const auto& item) { return item->behavesSuperModally(); });
}

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenViewController::dequeueAllPendingSuperModalAlertItems()
{
    std::vector<std::shared_ptr<HTAlertItem>> dequeued;
    for (const auto& item : allPendingAlertItems())
        if (item->behavesSuperModally())
            dequeued.push_back(item);
    for (const auto& item : dequeued)
        alertItems_.erase(std::find(alertItems_.begin(), alertItems_.end(), item));
    return dequeued;
}

void HTLockScreenViewController::activate()
{
    HTAlertItemsController::sharedInstance()->convertUnlockedAlertsToLockedAlerts();
}

void HTLockScreenViewController::cleanupAlertItemsForDeactivation()
{
    auto alerts = HTAlertItemsController::sharedInstance();
    const auto items = alertItems_;
    std::vector<std::shared_ptr<HTAlertItem>> reappearing;
    for (const auto& item : items) {
        alerts->deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonLockScreenDismissal, false);
        if (item->reappearsAfterUnlock())
            reappearing.push_back(item);
    }
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(kReactivateEventName, [reappearing] {
            auto queue = HTAlertItemsController::sharedInstance();
            for (const auto& item : reappearing)
                queue->activateAlertItem(item);
            queue->activatePendedAlertsIfNecessary();
        }));
}

void HTLockScreenViewController::_didUnlockUI()
{
    auto context = std::exchange(customActionContext_, nullptr);
    passcodeLockVisible_ = false;
    inScreenOffMode_ = false;
    if (context && context->action())
        context->action()();
}
