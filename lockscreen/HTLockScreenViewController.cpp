#include "lockscreen/HTLockScreenViewController.h"

#include "lockscreen/HTLockScreenHintManager.h"

#include "alerts/HTAlertItemsController.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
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
    HTLockScreenViewControllerBase::activate();
    // Each lock starts on the lock page.
    passcodeLockVisible_ = false;
    if (auto view = lockScreenView())
        view->scrollToPageAnimated(HTLockScreenPageLock, false);
}

std::shared_ptr<HTAlertView> HTLockScreenViewController::alertDisplayViewWithSize(FNSize size)
{
    auto view = HTLockScreenView::withFrame(FNRect::make(0, 0, size.width, size.height));
    if (!hintManager_)
        hintManager_ = HTLockScreenHintManager::make();
    hintManager_->setLockScreenView(view);
    view->setDelegate(std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
    if (HTDeviceLockController::sharedController()->hasPasscodeSet()) {
        auto passcode = HTUIPasscodeLockViewWithKeypad::withStyle(HTUIPasscodeStyleFourDigit);
        std::weak_ptr<FNObject> weak = weak_from_this();
        passcode->setEntryAction([weak](const std::string& entered) {
            if (auto self = std::static_pointer_cast<HTLockScreenViewController>(weak.lock()))
                self->passcodeEntered(entered);
        });
        view->setPasscodeView(passcode);
    }
    view->layoutIfNeeded();
    view->scrollToPageAnimated(passcodeLockVisible_ ? HTLockScreenPagePasscode : HTLockScreenPageLock, false);
    return view;
}

void HTLockScreenViewController::setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated,
                                                                          std::function<void()> completion)
{
    passcodeLockVisible_ = visible;
    if (!visible)
        setCustomLockScreenActionContext(nullptr);
    if (auto view = lockScreenView())
        view->scrollToPageAnimated(visible ? HTLockScreenPagePasscode : HTLockScreenPageLock, animated);
    if (completion)
        completion();
}

bool HTLockScreenViewController::requiresPasscodeInputForUIUnlockFromSourceWithOptions(int, const FNValue& options) const
{
    return !options[HTUIUnlockOptionsBypassPasscodeKey].boolValue();
}

void HTLockScreenViewController::lockScreenViewDidEndScrollingOnPage(HTLockScreenView&, HTLockScreenPage page)
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    if (!manager || !manager->isUILocked())
        return;
    if (page != HTLockScreenPagePasscode) {
        // Back on the lock page: whatever waited for the passcode was given up.
        if (passcodeLockVisible_)
            setPasscodeLockVisibleAnimated(false, false);
        return;
    }
    passcodeLockVisible_ = true;
    if (!HTDeviceLockController::sharedController()->isPasscodeLocked())
        manager->unlockUIFromSourceWithOptions(0, FNValue());
}

void HTLockScreenViewController::passcodeEntered(const std::string& passcode)
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    if (!manager || !manager->isUILocked())
        return;
    if (HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested(passcode, false))
        manager->unlockUIFromSourceWithOptions(16, FNValue());
}

bool HTLockScreenViewController::lockScreenViewIsCurrentlyBeingDisplayed() const
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked() && lockScreenView() && lockScreenView()->window();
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
    auto context = customLockScreenActionContext();
    setCustomLockScreenActionContext(nullptr);
    passcodeLockVisible_ = false;
    inScreenOffMode_ = false;
    if (context && context->action())
        context->action()();
}

// MARK: - Gesture arbitration

bool HTLockScreenViewController::isBounceEnabledForPresentingControllerLocationInWindow(const HTCoordinatedPresenting&,
                                                                                     FNPoint) const
{
    return alertItems_.empty();
}

bool HTLockScreenViewController::isPresentationEnabledForPresentingControllerLocationInWindow(
    const HTCoordinatedPresenting&, FNPoint) const
{
    return alertItems_.empty();
}

void HTLockScreenViewController::addCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller)
{
    if (hintManager_)
        hintManager_->addCoordinatedPresentingController(controller);
}

void HTLockScreenViewController::removeCoordinatedPresentingController(
    const std::shared_ptr<HTCoordinatedPresenting>& controller)
{
    if (hintManager_)
        hintManager_->removeCoordinatedPresentingController(controller);
}

void HTLockScreenViewController::resetCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller)
{
    if (hintManager_)
        hintManager_->resetCoordinatedPresentingController(controller);
}
