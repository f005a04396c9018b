#include "lockscreen/HTLockScreenViewController.h"

#include "lockscreen/HTLockScreenHintManager.h"

#include "alerts/HTAlertItemsController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenModalAlertViewController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceAlerts.h"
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
    if (!item)
        return false;
    // Without a notification list every item is the modal controller's; those that may not show
    // here yet wait in its queues.
    const bool pend = isPasscodeLockVisible() || !item->shouldShowInLockScreen();
    if (!pend)
        _addModalAlertView();
    return modalAlertController_->activateAlertItemPendedAnimated(item, pend, animated);
}

void HTLockScreenViewController::deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated)
{
    const auto wasCurrent = modalAlertController_->currentAlertItem();
    modalAlertController_->deactivateAlertItemAnimated(item, animated);
    if (item == wasCurrent && modalAlertController_->presentedAlertItems().empty())
        _removeModalAlertView();
}

bool HTLockScreenViewController::hasAlertItem(const std::shared_ptr<HTAlertItem>& item) const
{
    return modalAlertController_->hasAlertItem(item);
}

std::shared_ptr<HTAlertItem> HTLockScreenViewController::currentAlertItem() const
{
    return modalAlertController_->currentAlertItem();
}

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenViewController::allPendingAlertItems() const
{
    return modalAlertController_->allPendingAlertItems();
}

bool HTLockScreenViewController::hasSuperModalAlertItems() const { return modalAlertController_->hasSuperModalAlertItems(); }

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenViewController::dequeueAllPendingSuperModalAlertItems()
{
    return modalAlertController_->dequeueAllPendingSuperModalAlertItems();
}

void HTLockScreenViewController::activate()
{
    HTLockScreenViewControllerBase::activate();
    // Shown again before its view left the screen: the view stays.
    releaseViewWhenOffScreen_ = false;
    // The device may have become passcode-locked since the view was made.
    _addRemoveOrChangePasscodeViewIfNecessary();
    // Each lock starts on the lock page.
    passcodeLockVisible_ = false;
    // Laid out first: a view turned since its last layout would scroll by its old pages.
    if (auto view = lockScreenView()) {
        view->layoutIfNeeded();
        view->scrollToPageAnimated(HTLockScreenPageLock, false);
    }
    _updateDateTimerStatusBarAndLockSlider();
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

bool HTLockScreenViewController::lockScreenViewIsCurrentlyBeingDisplayed() const
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked() && lockScreenView() && lockScreenView()->window();
}

void HTLockScreenViewController::cleanupAlertItemsForDeactivation()
{
    modalAlertController_->pendOrDeactivateCurrentAlertItem();
    auto pended = modalAlertController_->dequeueAllPendingAlertItems();
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(kReactivateEventName, [pended] {
            auto queue = HTAlertItemsController::sharedInstance();
            for (const auto& item : pended)
                queue->activateAlertItem(item);
            queue->activatePendedAlertsIfNecessary();
        }));
}

void HTLockScreenViewController::deactivate()
{
    HTLockScreenViewControllerBase::deactivate();
    _clearAlphaStatusBarAssertion();
    _deactivateSlideUpControllers();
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

bool HTLockScreenViewController::isBounceEnabledForPresentingControllerLocationInWindow(
    const HTCoordinatedPresenting& controller, FNPoint location) const
{
    return isPresentationEnabledForPresentingControllerLocationInWindow(controller, location);
}

bool HTLockScreenViewController::isPresentationEnabledForPresentingControllerLocationInWindow(
    const HTCoordinatedPresenting&, FNPoint) const
{
    // Only the lock page of the lock screen in front reveals anything, and not under a sheet or
    // an overlay (whose own buttons take the finger).
    if (HTWorkspaceActiveAlert().get() != this || !isLockScreenVisible() || !prioritizedOverlays_.empty())
        return false;
    return modalAlertController_->presentedAlertItems().empty();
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
