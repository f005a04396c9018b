#include "lockscreen/HTLockScreenViewController.h"

#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenStewardViewController.h"

#include "alerts/HTAlertItemsController.h"
#include "assistant/HTUIPluginManager.h"
#include "bulletins/HTBulletinWindowController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "core/HTNotifications.h"
#include "applications/HTDeactivationSettings.h"
#include "device/HTBacklightController.h"
#include "device/VolumeControl.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "toolkit/PWAlertView.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenModalAlertViewController.h"
#include "lockscreen/HTLockScreenPluginOverlayContext.h"
#include "lockscreen/HTLockScreenView.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "storeservices/SJDevice.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kReactivateEventName = "ReactivateVariousPendedAlerts";
// An item that unlocks the screen keeps the lock screen up this long for the user to act.
constexpr double kAlertItemUnlockIdleInterval = 15;

} // namespace

// Lets the items the lock screen held come back once no alert is left to cover them (or the
// interface locks again), at most once. Until then the items still count as the shell's: a
// deactivation meanwhile (a battery back above the low level) takes its item out, or it would
// come back for a state that has passed.
class HTPendedAlertsReactivation : public FNObject {
public:
    // Made when the lock screen hands its items back; it waits among the others from then on.
    static std::shared_ptr<HTPendedAlertsReactivation> withItems(std::vector<std::shared_ptr<HTAlertItem>> items)
    {
        auto reactivation = std::make_shared<HTPendedAlertsReactivation>(std::move(items));
        waiting().push_back(reactivation);
        return reactivation;
    }
    explicit HTPendedAlertsReactivation(std::vector<std::shared_ptr<HTAlertItem>> items) : items_(std::move(items)) {}

    static std::vector<std::shared_ptr<HTAlertItem>> itemsWaiting()
    {
        std::vector<std::shared_ptr<HTAlertItem>> items;
        for (const auto& reactivation : waiting())
            items.insert(items.end(), reactivation->items_.begin(), reactivation->items_.end());
        return items;
    }
    static bool isWaiting(const std::shared_ptr<HTAlertItem>& item)
    {
        return std::any_of(waiting().begin(), waiting().end(), [&](const auto& reactivation) {
            return std::find(reactivation->items_.begin(), reactivation->items_.end(), item) != reactivation->items_.end();
        });
    }
    static void forget(const std::shared_ptr<HTAlertItem>& item)
    {
        for (const auto& reactivation : waiting())
            std::erase(reactivation->items_, item);
    }
    static void forgetAll() { waiting().clear(); }

    void reactivate()
    {
        if (std::exchange(done_, true))
            return;
        auto center = FNNotificationCenter::defaultCenter();
        center->removeObserver(this);
        auto keep = std::static_pointer_cast<HTPendedAlertsReactivation>(shared_from_this());
        std::erase(waiting(), keep);
        SJDevice::currentDevice()->showPromptWithIdentifierCompletionHandler(SJDevicePromptIdentifierAutomaticDownloadsAvailable,
                                                                          nullptr);
        auto queue = HTAlertItemsController::sharedInstance();
        for (const auto& item : items_)
            queue->activateAlertItem(item);
        queue->activatePendedAlertsIfNecessary();
    }
    // Observes until a change leaves no alert or the interface locked.
    void waitForNoAlertOrLock()
    {
        auto center = FNNotificationCenter::defaultCenter();
        std::weak_ptr<HTPendedAlertsReactivation> weakSelf = std::static_pointer_cast<HTPendedAlertsReactivation>(shared_from_this());
        for (const char* name : {HTHomescreenIconsDidAppearNotification, HTDeviceLockStateChangedNotification,
                                 HTFrontmostDisplayChangedNotification})
            center->addObserverForName(weakSelf, name, nullptr, FNQueue::main(), [weakSelf](const auto&) {
                auto manager = HTLockScreenManager::sharedInstanceIfExists();
                auto self = weakSelf.lock();
                if (self && ((manager && manager->isUILocked()) || HTWorkspaceAlertCount() == 0))
                    self->reactivate();
            });
    }

private:
    static std::vector<std::shared_ptr<HTPendedAlertsReactivation>>& waiting()
    {
        static std::vector<std::shared_ptr<HTPendedAlertsReactivation>> reactivations;
        return reactivations;
    }

    std::vector<std::shared_ptr<HTAlertItem>> items_;
    bool done_ = false;
};

namespace {
const FNProcessStateReset kResetPendedAlertsReactivations([] { HTPendedAlertsReactivation::forgetAll(); });
} // namespace

bool HTLockScreenViewController::wantsToHandleAlert(const std::shared_ptr<HTAlertItem>& item) const
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    if (manager && manager->isUILocked() && HTWorkspaceActiveAlert().get() == this &&
        !HTUIPluginManager::sharedInstance()->suppressingNotifications())
        return true;
    if (isMakingEmergencyCall())
        return item && !item->shouldShowInEmergencyCall();
    return false;
}

bool HTLockScreenViewController::activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated)
{
    if (!item)
        return false;
    auto lock = HTDeviceLockController::sharedController();
    const auto plugin = activeLockScreenPluginController();
    bool pend = isPasscodeLockVisible() || !item->shouldShowInLockScreen() || (plugin && plugin->notificationBehavior() == 0);
    bool viewSettled = false;
    auto application = Hearth::sharedApplicationIfExists();
    if (application && application->caseIsEnabledAndLatched() &&
        !(item->isCriticalAlert() && lock && lock->isPasscodeLocked())) {
        FNLogDebug("%s case is enabled and latched; delaying presentation of alert item: %@",
                   std::string("activateAlertItemAnimated"), item->description());
        item->playPresentationSound();
        pend = true;
        viewSettled = true;
    } else if (pend) {
        viewSettled = true;
    } else if (!item->_didEverDeactivate() && item->unlocksScreen() && item->undimsScreen() &&
               (item->isCriticalAlert() || !(notificationListController_ && notificationListController_->quietModeEnabled()))) {
        auto backlight = HTBacklightController::sharedInstanceIfExists();
        const bool screenWasOn = backlight && backlight->screenIsOn();
        if (auto owner = delegate())
            owner->startUIUnlockFromSourceWithOptions(
                item->unlockSource(), FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true},
                                                           {HTUIUnlockOptionsStartFadeInAnimation, !screenWasOn}}));
        if (backlight)
            backlight->resetLockScreenIdleTimerWithDuration(kAlertItemUnlockIdleInterval);
    }
    bool modal = item->forcesModalAlertAppearance() || item->behavesSuperModally();
    auto sheet = item->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(true, lock && lock->isPasscodeLockedOrBlocked());
    if (sheet && sheet->numberOfButtons() == 0 && !item->dismissesAutomatically())
        modal = false;
    if (modal || pend || !notificationListController_) {
        if (!viewSettled)
            _addModalAlertView();
        return modalAlertController_->activateAlertItemPendedAnimated(item, pend, animated);
    }
    return notificationListController_->activateAlertItemAnimated(item, animated);
}

void HTLockScreenViewController::deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated)
{
    const auto wasCurrent = modalAlertController_->currentAlertItem();
    modalAlertController_->deactivateAlertItemAnimated(item, animated);
    if (notificationListController_)
        notificationListController_->deactivateAlertItemAnimated(item, animated);
    if (item == wasCurrent && modalAlertController_->presentedAlertItems().empty())
        _removeModalAlertView();
    HTPendedAlertsReactivation::forget(item);
}

bool HTLockScreenViewController::hasAlertItem(const std::shared_ptr<HTAlertItem>& item) const
{
    return modalAlertController_->hasAlertItem(item) ||
           (notificationListController_ && notificationListController_->hasAlertItem(item)) ||
           HTPendedAlertsReactivation::isWaiting(item);
}

std::shared_ptr<HTAlertItem> HTLockScreenViewController::currentAlertItem() const
{
    return modalAlertController_->currentAlertItem();
}

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenViewController::allPendingAlertItems() const
{
    auto pending = modalAlertController_->allPendingAlertItems();
    for (auto& item : HTPendedAlertsReactivation::itemsWaiting())
        pending.push_back(std::move(item));
    return pending;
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
    _enableMatchingAfterPhoneCall();
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(false, "HTLockScreenQuickLaunchApp");
    // A phone's lock screen stands portrait, and its wallpaper with it.
    if (_forcesPortraitOrientation())
        if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
            wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(4, 1, false);
    // The device may have become passcode-locked since the view was made.
    _addRemoveOrChangePasscodeViewIfNecessary();
    // Each lock starts on the lock page.
    passcodeLockVisible_ = false;
    // Laid out first: a view turned since its last layout would scroll by its old pages.
    if (auto view = lockScreenView()) {
        view->layoutIfNeeded();
        view->scrollToPageAnimated(HTLockScreenPageLock, false);
    }
    _addOrRemoveBlockedViewIfNecessary(false);
    _addOrRemoveThermalTrapViewIfNecessary(false);
    _updateDateTimerStatusBarAndLockSlider();
    // The welcome appeared before the lock screen was active, when its longer idle time could not
    // be set yet; the plain one just set would put the screen out in the middle of the greetings.
    if (stewardController_ && stewardController_->viewVisible())
        stewardController_->_restartIdleTimer();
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
    if (notificationListController_)
        for (const auto& item : notificationListController_->pendOrDeactivateAlertItems())
            pended.push_back(item);
    for (auto& item : std::exchange(listAlertItemsToHandBack_, {}))
        pended.push_back(std::move(item));
    auto reactivation = HTPendedAlertsReactivation::withItems(std::move(pended));
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(kReactivateEventName, [reactivation] {
            auto hold = SHWorkspaceEventQueueLock::initWithReason(kReactivateEventName);
            if (HTWorkspaceAlertCount() == 0)
                reactivation->reactivate();
            else
                reactivation->waitForNoAlertOrLock();
            hold->relinquish();
        }));
}

void HTLockScreenViewController::deactivate()
{
    HTLockScreenViewControllerBase::deactivate();
    _clearAlphaStatusBarAssertion();
    if (auto volume = VolumeControl::sharedVolumeControl())
        volume->clearAlwaysHiddenCategories();
    _deactivateSlideUpControllers();
    // The wallpaper, held portrait under the lock screen, follows the interface again.
    if (_forcesPortraitOrientation())
        if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists()) {
            auto shell = Hearth::sharedApplicationIfExists();
            wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(
                0, shell ? shell->activeInterfaceOrientation() : 1, false);
        }
    if (boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly)) {
        // Stepped aside for an event only: the lock screen comes back on its lock page.
        std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
        SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
            SHWorkspaceEvent::eventWithNameHandler("exit emergency dialer", [weakSelf] {
                if (auto self = weakSelf.lock()) {
                    self->exitEmergencyDialerAnimated(false);
                    self->setPasscodeLockVisibleAnimated(false, false);
                }
            }));
    }
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingCancelationDisabledRequester(
        false, "HTDisablePlinthCancelationForModalAlertReason");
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

namespace {

template <typename T>
bool isSamePresentingController(const HTCoordinatedPresenting& controller, const std::shared_ptr<T>& candidate)
{
    return candidate && &controller == static_cast<const HTCoordinatedPresenting*>(candidate.get());
}

} // namespace

bool HTLockScreenViewController::isBounceEnabledForPresentingControllerLocationInWindow(
    const HTCoordinatedPresenting& controller, FNPoint location) const
{
    if (!isPresentationEnabledForPresentingControllerLocationInWindow(controller, location))
        return false;
    // The centres bounce on a touch only where their grabber shows the way out.
    const auto view = lockScreenView();
    if (isSamePresentingController(controller, HTNotificationCenterController::sharedInstanceIfExists()))
        return view && !view->isTopGrabberHidden();
    if (isSamePresentingController(controller, HTControlCenterController::sharedInstanceIfExists()))
        return view && !view->isBottomGrabberHidden();
    return true;
}

bool HTLockScreenViewController::isPresentationEnabledForPresentingControllerLocationInWindow(
    const HTCoordinatedPresenting& controller, FNPoint location) const
{
    // Only the lock page of the lock screen in front reveals anything, and not under a sheet or
    // an overlay (whose own buttons take the finger); a plug-in's overlay is governed by the
    // plug-in's own answers below.
    const bool covered = std::any_of(prioritizedOverlays_.begin(), prioritizedOverlays_.end(), [](const auto& overlay) {
        return !std::dynamic_pointer_cast<HTLockScreenPluginOverlayContext>(overlay);
    });
    if (HTWorkspaceActiveAlert().get() != this || !isLockScreenVisible() || covered)
        return false;
    const auto view = lockScreenView();
    if (!view)
        return false;
    const auto plugin = activeLockScreenPluginController();
    const auto is = [&controller](const auto& candidate) { return isSamePresentingController(controller, candidate); };
    if (auto centre = HTNotificationCenterController::sharedInstanceIfExists(); is(centre)) {
        // Our own hint has the sheet partly out already: the pull that follows it carries it on.
        const bool hinting = hintManager_ && hintManager_->activeController() == centre;
        auto bulletins = HTBulletinWindowController::sharedInstance();
        const bool allowed = hinting ? bulletins->allowsShowNotificationsGestureContinuingHint()
                                     : bulletins->allowsShowNotificationsGesture();
        return allowed && (!plugin || plugin->allowsNotificationCenter());
    }
    // Never over the notification centre, nor where it is refused while locked.
    if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists(); is(controlCenter))
        return controlCenter->allowShowTransition() && (!plugin || plugin->allowsControlCenter());
    if (is(lockScreenCameraController()))
        return view->cameraGrabberView() && !view->isCameraGrabberHidden() && (!plugin || plugin->allowsLockScreenCamera());
    if (is(lockScreenBottomLeftAppController()))
        return view->bottomLeftGrabberView() && !view->isBottomLeftGrabberHidden();
    // A modal alert takes touches on the page itself.
    if (is(view))
        return !view->modalAlertView() && (!plugin || plugin->allowsLockScreenHint());
    if (is(notificationListController_)) {
        const auto& list = notificationListController_;
        if (view->modalAlertView() || list->parentViewController().get() != this || !list->hasAnyContent())
            return false;
        const auto cell = list->cellAtTouchLocation(location);
        return cell && cell->lockScreenActionContext();
    }
    return false;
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
