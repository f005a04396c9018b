#include "lockscreen/HTLockScreenViewController.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "device/HTMediaController.h"
#include "foundation/FNBundle.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDeviceBlockViewController.h"
#include "lockscreen/HTLockScreenTemperatureWarningViewController.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockOverlayTransition.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockScreenInfoOverlayViewController.h"
#include "lockscreen/HTLockScreenResetRestoreViewController.h"
#include "core/HTPlatformController.h"
#include "device/HTSyncController.h"
#include "toolkit/PWScreen.h"
#include "foundation/FNFormat.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kOverlaysTransitionDuration = 0.5;
constexpr std::uint32_t kOverlaysInfoPriority = 5;
constexpr const char* kOverlaysInfoRequester = "InfoOverlay";
constexpr std::uint32_t kOverlaysBlockedPriority = 101;
constexpr const char* kOverlaysBlockedRequester = "Blocked";
constexpr std::uint32_t kOverlaysTemperaturePriority = 102;
constexpr const char* kOverlaysTemperatureRequester = "Temperature";
constexpr std::uint32_t kOverlaysResetRestorePriority = 100;
constexpr const char* kOverlaysResetRestoreRequester = "Restore";
constexpr std::uint32_t kOverlaysModalBannerPriority = 5;
constexpr const char* kOverlaysModalBannerRequester = "ModalBanner";

// A failed restore waits for the user's restart through its alert, which must not stay hidden
// under the progress it replaces.
void overlaysLetFailedRestoreAlertShow(const std::shared_ptr<HTLockScreenView>& view)
{
    auto sync = HTSyncController::sharedInstanceIfExists();
    if (view && sync && sync->restoreState() == HTSyncController::RestoreFailed)
        view->setModalAlertHiddenForRequester(false, kOverlaysResetRestoreRequester);
}

// What an overlay takes off the lock screen while it is the shown one; some leave the slide or
// the log-out button.
void overlaysSetCoveredElementsHidden(HTLockScreenView& view, bool hidden, const std::string& name, bool slide, bool logout)
{
    view.setModalAlertHiddenForRequester(hidden, name);
    view.setTopBottomGrabbersHiddenForRequester(hidden, name);
    view.setNotificationsHiddenForRequester(hidden, name);
    view.setCameraGrabberHiddenForRequester(hidden, name);
    view.setBottomLeftGrabberHiddenForRequester(hidden, name);
    view.setMediaControlsHiddenForRequester(hidden, name);
    view.setPluginViewHiddenForRequester(hidden, name);
    if (logout)
        view.setLogoutButtonHiddenForRequester(hidden, name);
    if (slide)
        view.setSlideToUnlockHiddenForRequester(hidden, name);
}

// The context hides those elements while it is the shown overlay and gives them back after.
void overlaysCoverElementsWhileShown(HTLockOverlayContext& context, const std::weak_ptr<HTLockScreenViewController>& weakSelf,
                                     const std::string& name, bool slide, bool logout)
{
    const auto elements = [weakSelf, name, slide, logout](bool hidden) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->_updateDateTimerStatusBarAndLockSlider();
        if (auto view = self->lockScreenView())
            overlaysSetCoveredElementsHidden(*view, hidden, name, slide, logout);
    };
    context.setActivationBlock([elements] { elements(true); });
    context.setDeactivationBlock([elements] { elements(false); });
}

} // namespace

void HTLockScreenViewController::addOverlayTransitionIfNecessaryAnimatedCompletion(
    const std::shared_ptr<HTLockOverlayContext>& context, bool transition, bool animated, std::function<void()> completion)
{
    if (!context || std::find(prioritizedOverlays_.begin(), prioritizedOverlays_.end(), context) != prioritizedOverlays_.end()) {
        if (completion)
            completion();
        return;
    }
    auto oldTop = prioritizedOverlays_.empty() ? nullptr : prioritizedOverlays_.back();
    // After every overlay of the same priority: the later one covers the earlier.
    auto place = std::find_if(prioritizedOverlays_.begin(), prioritizedOverlays_.end(),
                              [&](const auto& other) { return other->priority() > context->priority(); });
    prioritizedOverlays_.insert(place, context);
    auto newTop = prioritizedOverlays_.back();
    if (transition && newTop != oldTop) {
        __transitionOverlayAnimatedFromToCompletion(animated, oldTop, newTop, std::move(completion));
        return;
    }
    if (completion)
        completion();
}

void HTLockScreenViewController::removeOverlayTransitionIfNecessaryAnimatedCompletion(
    const std::shared_ptr<HTLockOverlayContext>& context, bool transition, bool animated, std::function<void()> completion)
{
    const bool wasTop = context && !prioritizedOverlays_.empty() && prioritizedOverlays_.back() == context;
    std::erase(prioritizedOverlays_, context);
    if (wasTop && transition) {
        auto newTop = prioritizedOverlays_.empty() ? nullptr : prioritizedOverlays_.back();
        __transitionOverlayAnimatedFromToCompletion(animated, context, newTop, std::move(completion));
        return;
    }
    if (completion)
        completion();
}

void HTLockScreenViewController::removeOverlay()
{
    if (!prioritizedOverlays_.empty())
        removeOverlayTransitionIfNecessaryAnimatedCompletion(prioritizedOverlays_.back(), true, true, nullptr);
}

void HTLockScreenViewController::_removeAllOverlays()
{
    // From the lowest up: only the last removal, of the shown one, changes what is seen.
    const auto overlays = prioritizedOverlays_;
    for (const auto& context : overlays)
        removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, false, nullptr);
}

void HTLockScreenViewController::__transitionOverlayAnimatedFromToCompletion(bool animated,
                                                                             const std::shared_ptr<HTLockOverlayContext>& from,
                                                                             const std::shared_ptr<HTLockOverlayContext>& to,
                                                                             std::function<void()> completion)
{
    auto transition = std::make_shared<HTLockOverlayTransition>(
        from, to, std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
    transition->performTransitionWithAnimationFactoryCompletion(
        animated ? GWUIAnimationFactory::factoryWithDuration(kOverlaysTransitionDuration) : nullptr,
        [transition, completion = std::move(completion)] {
            if (completion)
                completion();
        });
    if (from && from->viewController())
        from->viewController()->setDelegate(nullptr);
    if (to && to->viewController())
        to->viewController()->setDelegate(std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
    _updateLegibility();
}

void HTLockScreenViewController::overlayWantsStyleChange(HTLockOverlayViewController& overlay, unsigned)
{
    if (prioritizedOverlays_.empty() || prioritizedOverlays_.back()->viewController().get() != &overlay)
        return;
    auto view = lockScreenView();
    if (!view)
        return;
    const std::string requester = HTLockOverlayTransition::underlayRequesterNameForContext(prioritizedOverlays_.back().get());
    auto overlayView = overlay.overlayView();
    if (overlayView && overlayView->style() != HTLockOverlayView::kNoUnderlayStyle)
        view->_addLockContentUnderlayWithRequester(requester);
    else
        view->_removeLockContentUnderlayWithRequester(requester);
    view->_setLockContentUnderlayPropertiesFactoryOverride(overlayView ? overlayView->underlayPropertiesFactory() : nullptr);
    _updateLegibility();
}

// MARK: - Information overlay

void HTLockScreenViewController::_addInfoOverlayViewWithTitle(const std::string& title)
{
    _removeInfoOverlayViewAnimated(false);
    infoOverlayController_ = std::make_shared<HTLockScreenInfoOverlayViewController>(title);
    infoOverlayContext_ = std::make_shared<HTLockOverlayContext>(infoOverlayController_, kOverlaysInfoPriority);
    overlaysCoverElementsWhileShown(*infoOverlayContext_, std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()),
                                    kOverlaysInfoRequester, false, true);
    addOverlayTransitionIfNecessaryAnimatedCompletion(infoOverlayContext_, true, true, nullptr);
}

void HTLockScreenViewController::_removeInfoOverlayViewAnimated(bool animated)
{
    auto context = std::exchange(infoOverlayContext_, nullptr);
    infoOverlayController_ = nullptr;
    if (context)
        removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}

void HTLockScreenViewController::infoOverlayWantsDismissal() { _removeInfoOverlayViewAnimated(true); }

// MARK: - Modal banner

// The banner controller reports the banner as it begins to come in, before it is pulled down, so
// the overlay follows that report rather than asking whether a pulled-down banner already shows.
void HTLockScreenViewController::noteModalBannerIsVisible(bool visible)
{
    modalBannerVisible_ = visible;
    if (visible) {
        _addOrRemoveModalBannerOverlay(true);
        addOverlayTransitionIfNecessaryAnimatedCompletion(fullScreenOverlayContext_, true, true, nullptr);
        return;
    }
    auto context = fullScreenOverlayContext_;
    removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, true, nullptr);
    _removeModalBannerOverlay(false);
}

void HTLockScreenViewController::_addOrRemoveModalBannerOverlay(bool animated)
{
    if (!modalBannerVisible_) {
        _addCameraGrabberIfNecessary();
        _addBottomLeftGrabberIfNecessaryForAutoUnlock(false);
        _removeModalBannerOverlay(animated);
        return;
    }
    // One banner at a time: a second report keeps the overlay already there.
    if (fullScreenOverlayContext_)
        return;
    auto overlay = std::make_shared<HTLockOverlayViewController>();
    overlay->setView(HTLockOverlayView::withFrameStyle(PWScreen::mainScreen()->bounds(), 0));
    fullScreenOverlayContext_ = std::make_shared<HTLockOverlayContext>(overlay, kOverlaysModalBannerPriority);
    overlaysCoverElementsWhileShown(*fullScreenOverlayContext_,
                                    std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()),
                                    kOverlaysModalBannerRequester, true, false);
}

void HTLockScreenViewController::_removeModalBannerOverlay(bool animated)
{
    if (auto context = std::exchange(fullScreenOverlayContext_, nullptr))
        removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}

// MARK: - Device blocked

void HTLockScreenViewController::noteDeviceBlockedStatusUpdated()
{
    _addOrRemoveBlockedViewIfNecessary(true);
    _addOrRemoveThermalTrapViewIfNecessary(true);
}

void HTLockScreenViewController::_addOrRemoveBlockedViewIfNecessary(bool animated)
{
    auto deviceLock = HTDeviceLockController::sharedController();
    if (!deviceLock->isBlocked() || deviceLock->isBlockedForThermalCondition()) {
        _removeBlockedView(animated);
        return;
    }
    if (blockedController_)
        return;
    blockedController_ = std::make_shared<HTLockScreenDeviceBlockViewController>();
    _addBlockingOverlay(&HTLockScreenViewController::blockedOverlayContext_, blockedController_, kOverlaysBlockedPriority,
                        kOverlaysBlockedRequester, animated);
}

void HTLockScreenViewController::_addOrRemoveThermalTrapViewIfNecessary(bool animated)
{
    if (!HTDeviceLockController::sharedController()->isBlockedForThermalCondition()) {
        _removeThermalTrapView(animated);
        return;
    }
    if (thermalWarningController_)
        return;
    thermalWarningController_ = std::make_shared<HTLockScreenTemperatureWarningViewController>();
    _addBlockingOverlay(&HTLockScreenViewController::thermalOverlayContext_, thermalWarningController_, kOverlaysTemperaturePriority,
                        kOverlaysTemperatureRequester, animated);
}

void HTLockScreenViewController::noteResetRestoreStateUpdated()
{
    _addOrRemoveResetRestoreViewIfNecessary(true);
}

void HTLockScreenViewController::_addOrRemoveResetRestoreViewIfNecessary(bool animated)
{
    auto sync = HTSyncController::sharedInstanceIfExists();
    if (!sync || (!sync->isRestoring() && !sync->isResetting())) {
        _removeRestoreView(animated);
        return;
    }
    if (resetRestoreViewController_) {
        resetRestoreViewController_->setResetRestoreText(_currentTextForResetOrRestoreState());
        overlaysLetFailedRestoreAlertShow(lockScreenView());
        return;
    }
    resetRestoreViewController_ = std::make_shared<HTLockScreenResetRestoreViewController>();
    resetRestoreViewController_->setResetRestoreText(_currentTextForResetOrRestoreState());
    _addBlockingOverlay(&HTLockScreenViewController::resetRestoreOverlayContext_, resetRestoreViewController_,
                        kOverlaysResetRestorePriority, kOverlaysResetRestoreRequester, animated, false);
    if (const auto& context = resetRestoreOverlayContext_) {
        std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
        context->setActivationBlock([weakSelf, hide = context->activationBlock()] {
            if (hide)
                hide();
            if (auto self = weakSelf.lock())
                overlaysLetFailedRestoreAlertShow(self->lockScreenView());
        });
    }
}

void HTLockScreenViewController::_removeRestoreView(bool animated)
{
    if (!resetRestoreViewController_)
        return;
    resetRestoreViewController_ = nullptr;
    _removeBlockingOverlay(&HTLockScreenViewController::resetRestoreOverlayContext_, kOverlaysResetRestoreRequester, animated);
}

// What the reset or restore has come to; nothing for a state that has no words.
std::optional<std::string> HTLockScreenViewController::_currentTextForResetOrRestoreState()
{
    auto sync = HTSyncController::sharedInstanceIfExists();
    if (!sync)
        return std::nullopt;
    const auto text = [](const char* key) {
        return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::string(), "Hearth");
    };
    if (sync->isRestoring()) {
        switch (sync->restoreState()) {
        case HTSyncController::Restoring: return text("RESTORE_IN_PROGRESS");
        case HTSyncController::RestoreEnded: return text("RESTORE_COMPLETE");
        case HTSyncController::RestoreCancelled: return text("RESTORE_CANCELING");
        case HTSyncController::RestoreFailed: return text("RESTORE_FAILED");
        default: return std::nullopt;
        }
    }
    if (sync->isResetting()) {
        switch (sync->resetState()) {
        case HTSyncController::Resetting:
            return FNFormat(text("RESET_IN_PROGRESS"), HTPlatformController::sharedInstance()->localizedPlatformName().value_or(""));
        case HTSyncController::ResetEnded: return text("RESET_COMPLETE");
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// A block covers the lock screen on its lock page: no passcode, notifications, grabbers, media or
// plug-in, and no fingerprint unlock; with a telephone the slide and scrolling stay for the
// emergency dialer, which comes up. A reset or restore keeps neither.
void HTLockScreenViewController::_addBlockingOverlay(std::shared_ptr<HTLockOverlayContext> HTLockScreenViewController::*slot,
                                                     const std::shared_ptr<HTLockOverlayViewController>& controller,
                                                     std::uint32_t priority, const char* requester, bool animated,
                                                     bool offersEmergencyDialer)
{
    const bool cellular = offersEmergencyDialer && DQGetBoolAnswer("CellularTelephonyCapability");
    auto context = std::make_shared<HTLockOverlayContext>(controller, priority);
    this->*slot = context;
    std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    const std::string name = requester;
    const auto elements = [weakSelf, cellular, offersEmergencyDialer, name](bool hidden) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->_updateDateTimerStatusBarAndLockSlider();
        // With a telephone the slide still leads to the emergency dialer.
        if (auto view = self->lockScreenView())
            overlaysSetCoveredElementsHidden(*view, hidden, name, !cellular, !offersEmergencyDialer);
        HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(hidden, name);
    };
    context->setActivationBlock([elements] { elements(true); });
    context->setDeactivationBlock([elements] { elements(false); });
    if (offersEmergencyDialer) {
        _destroyEmergencyDialerAnimated(false);
        HTMediaController::sharedInstance()->stop();
    }
    auto view = lockScreenView();
    auto add = [weakSelf, slot, context, cellular, animated, name] {
        auto self = weakSelf.lock();
        // Unblocked, or blocked afresh, while the page scrolled: this context is no longer wanted.
        if (!self || (*self).*slot != context)
            return;
        if (auto shown = self->lockScreenView()) {
            shown->setPasscodeHiddenForRequester(true, name);
            if (!cellular)
                shown->setScrollingDisabledForRequester(true, name);
        }
        self->addOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
        if (cellular)
            self->launchEmergencyDialer();
    };
    if (view)
        view->scrollToPageAnimatedCompletion(HTLockScreenPageLock, true, add);
    else
        add();
}

void HTLockScreenViewController::_removeBlockingOverlay(std::shared_ptr<HTLockOverlayContext> HTLockScreenViewController::*slot,
                                                        const char* requester, bool animated)
{
    auto context = std::exchange(this->*slot, nullptr);
    _destroyEmergencyDialerAnimated(false);
    if (auto view = lockScreenView()) {
        view->setPasscodeHiddenForRequester(false, requester);
        view->setScrollingDisabledForRequester(false, requester);
    }
    removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}

void HTLockScreenViewController::_removeBlockedView(bool animated)
{
    if (!blockedController_)
        return;
    blockedController_ = nullptr;
    _removeBlockingOverlay(&HTLockScreenViewController::blockedOverlayContext_, kOverlaysBlockedRequester, animated);
}

void HTLockScreenViewController::_removeThermalTrapView(bool animated)
{
    if (!thermalWarningController_)
        return;
    thermalWarningController_ = nullptr;
    _removeBlockingOverlay(&HTLockScreenViewController::thermalOverlayContext_, kOverlaysTemperatureRequester, animated);
}
