#include "lockscreen/HTLockScreenModalAlertViewController.h"

#include "alerts/HTAlertItemsController.h"
#include "controlcenter/HTControlCenterController.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTAlertItemSheetController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <utility>

namespace {

bool modalAlertListContains(const std::vector<std::shared_ptr<HTAlertItem>>& list, const std::shared_ptr<HTAlertItem>& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

void modalAlertListRemove(std::vector<std::shared_ptr<HTAlertItem>>& list, const std::shared_ptr<HTAlertItem>& item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

HTLockScreenModalAlertViewController::HTLockScreenModalAlertViewController()
    : bioEventMonitor_(HTUIBiometricEventMonitor::sharedInstance())
{
}

HTLockScreenModalAlertViewController::~HTLockScreenModalAlertViewController()
{
    bioEventMonitor_->setMatchingDisabledRequester(false, HTLockScreenAlertItemMatchingRequester);
}

void HTLockScreenModalAlertViewController::viewDidLayoutSubviews()
{
    PWViewController::viewDidLayoutSubviews();
    if (auto shown = presentedViewController() ? presentedViewController()->viewIfLoaded() : nullptr)
        shown->setFrame(viewIfLoaded()->bounds());
}

bool HTLockScreenModalAlertViewController::isPresented(const std::shared_ptr<HTAlertItem>& item) const
{
    return modalAlertListContains(presentedAlertItems_, item);
}

bool HTLockScreenModalAlertViewController::activateAlertItemPendedAnimated(const std::shared_ptr<HTAlertItem>& item,
                                                                          bool pended, bool animated)
{
    if (!item)
        return false;
    if (item == currentAlertItem_)
        return true;
    if (pended) {
        _pendAlertItem(item);
        return false;
    }
    _unpendAlertItem(item);
    _addPresentedAlertItem(item);
    auto replaced = std::exchange(currentAlertItem_, item);
    if (replaced)
        _pendOrDeactivateAlertItemAnimated(replaced, true);

    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    const bool uiLocked = manager && manager->isUILocked();
    const bool locked = uiLocked || (manager && manager->lockScreenViewController()->isMakingEmergencyCall());
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool requirePasscode = deviceLock && deviceLock->isPasscodeLockedOrBlocked();
    auto sheet = item->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(locked, requirePasscode);
    if (auto delegate = sheet ? sheet->delegate() : nullptr)
        delegate->willPresentAlertView(sheet);
    // A controller presents one item at a time: the one it replaced leaves first.
    if (presentedViewController())
        dismissViewControllerAnimatedCompletion(false, nullptr);
    std::weak_ptr<PWAlertView> weakSheet = sheet;
    presentViewControllerAnimatedCompletion(item->alertController(), animated, [weakSheet] {
        auto shown = weakSheet.lock();
        if (auto delegate = shown ? shown->delegate() : nullptr)
            delegate->didPresentAlertView(shown);
    });
    if (item->dismissesOverlaysOnLockScreen()) {
        if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists(); controlCenter && controlCenter->isVisible())
            controlCenter->dismissAnimated(true);
        if (auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
            notificationCenter && notificationCenter->isVisible())
            notificationCenter->dismissAnimated(true);
    }
    return true;
}

void HTLockScreenModalAlertViewController::deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated)
{
    if (!item)
        return;
    if (!isPresented(item)) {
        _unpendAlertItem(item);
        return;
    }
    std::weak_ptr<HTAlertItem> weakItem = item;
    auto sheet = item->alertSheet();
    std::weak_ptr<PWAlertView> weakSheet = sheet;
    auto finish = [weakSheet] {
        auto shown = weakSheet.lock();
        if (auto delegate = shown ? shown->delegate() : nullptr)
            delegate->alertViewDidDismissWithButtonIndex(shown, shown->cancelButtonIndex());
    };
    if (presentedViewController() == item->alertController()) {
        if (sheet)
            sheet->dismissAnimated(false);
        dismissViewControllerAnimatedCompletion(animated, finish);
    } else {
        finish();
    }
    _removePresentedAlertItem(item);
}

bool HTLockScreenModalAlertViewController::hasAlertItem(const std::shared_ptr<HTAlertItem>& item) const
{
    return item && (item == currentAlertItem_ || isPresented(item) || modalAlertListContains(pendingAlertItems_, item) ||
                    modalAlertListContains(pendingSuperModalAlertItems_, item));
}

void HTLockScreenModalAlertViewController::pendOrDeactivateCurrentAlertItem()
{
    // A copy: deactivating the item lets the member go before the item is pended.
    const auto current = currentAlertItem_;
    _pendOrDeactivateAlertItemAnimated(current, true);
}

bool HTLockScreenModalAlertViewController::isCurrentAlertItemOrphaned() const
{
    return currentAlertItem_ && !currentAlertItem_->alertController()->presentingViewController();
}

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenModalAlertViewController::dequeueAllPendingAlertItems()
{
    auto all = allPendingAlertItems();
    pendingAlertItems_.clear();
    pendingSuperModalAlertItems_.clear();
    return all;
}

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenModalAlertViewController::dequeueAllPendingSuperModalAlertItems()
{
    return std::exchange(pendingSuperModalAlertItems_, {});
}

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenModalAlertViewController::allPendingAlertItems() const
{
    auto all = pendingAlertItems_;
    all.insert(all.end(), pendingSuperModalAlertItems_.begin(), pendingSuperModalAlertItems_.end());
    return all;
}

bool HTLockScreenModalAlertViewController::hasSuperModalAlertItems() const
{
    return !pendingSuperModalAlertItems_.empty() || (currentAlertItem_ && currentAlertItem_->behavesSuperModally());
}

void HTLockScreenModalAlertViewController::_pendAlertItem(const std::shared_ptr<HTAlertItem>& item)
{
    auto& queue = item->behavesSuperModally() ? pendingSuperModalAlertItems_ : pendingAlertItems_;
    if (!modalAlertListContains(queue, item))
        queue.push_back(item);
}

void HTLockScreenModalAlertViewController::_unpendAlertItem(const std::shared_ptr<HTAlertItem>& item)
{
    modalAlertListRemove(pendingAlertItems_, item);
    modalAlertListRemove(pendingSuperModalAlertItems_, item);
}

void HTLockScreenModalAlertViewController::_addPresentedAlertItem(const std::shared_ptr<HTAlertItem>& item)
{
    if (isPresented(item))
        return;
    if (presentedAlertItems_.empty())
        bioEventMonitor_->setMatchingDisabledRequester(true, HTLockScreenAlertItemMatchingRequester);
    presentedAlertItems_.push_back(item);
}

void HTLockScreenModalAlertViewController::_removePresentedAlertItem(const std::shared_ptr<HTAlertItem>& item)
{
    modalAlertListRemove(presentedAlertItems_, item);
    if (presentedAlertItems_.empty())
        bioEventMonitor_->setMatchingDisabledRequester(false, HTLockScreenAlertItemMatchingRequester);
    if (item == currentAlertItem_)
        currentAlertItem_ = nullptr;
}

void HTLockScreenModalAlertViewController::_pendOrDeactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item,
                                                                             bool animated)
{
    if (!item)
        return;
    if (item == currentAlertItem_)
        bioEventMonitor_->setMatchingDisabledRequester(false, HTLockScreenAlertItemMatchingRequester);
    auto alerts = HTAlertItemsController::sharedInstance();
    if (item->reappearsAfterUnlock()) {
        alerts->deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonPend, animated);
        _pendAlertItem(item);
    } else {
        alerts->deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonProgrammatic, animated);
    }
}
