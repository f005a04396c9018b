#include "lockscreen/HTLockScreenViewController.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "device/HTMediaController.h"
#include "foundation/FNBundle.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDeviceBlockViewController.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockOverlayTransition.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockScreenInfoOverlayViewController.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kOverlaysTransitionDuration = 0.5;
constexpr std::uint32_t kOverlaysInfoPriority = 5;
constexpr const char* kOverlaysInfoRequester = "InfoOverlay";
constexpr std::uint32_t kOverlaysBlockedPriority = 101;
constexpr const char* kOverlaysBlockedRequester = "Blocked";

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
    std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    const auto elements = [weakSelf](bool hidden) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->_updateDateTimerStatusBarAndLockSlider();
        auto view = self->lockScreenView();
        if (!view)
            return;
        view->setModalAlertHiddenForRequester(hidden, kOverlaysInfoRequester);
        view->setTopBottomGrabbersHiddenForRequester(hidden, kOverlaysInfoRequester);
        view->setNotificationsHiddenForRequester(hidden, kOverlaysInfoRequester);
        view->setCameraGrabberHiddenForRequester(hidden, kOverlaysInfoRequester);
        view->setBottomLeftGrabberHiddenForRequester(hidden, kOverlaysInfoRequester);
        view->setMediaControlsHiddenForRequester(hidden, kOverlaysInfoRequester);
        view->setPluginViewHiddenForRequester(hidden, kOverlaysInfoRequester);
        view->setLogoutButtonHiddenForRequester(hidden, kOverlaysInfoRequester);
    };
    infoOverlayContext_->setActivationBlock([elements] { elements(true); });
    infoOverlayContext_->setDeactivationBlock([elements] { elements(false); });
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

// MARK: - Device blocked

void HTLockScreenViewController::noteDeviceBlockedStatusUpdated() { _addOrRemoveBlockedViewIfNecessary(true); }

void HTLockScreenViewController::_addOrRemoveBlockedViewIfNecessary(bool animated)
{
    auto deviceLock = HTDeviceLockController::sharedController();
    if (!deviceLock->isBlocked() || deviceLock->isBlockedForThermalCondition()) {
        _removeBlockedView(animated);
        return;
    }
    if (blockedController_)
        return;
    const bool cellular = DQGetBoolAnswer("CellularTelephonyCapability");
    blockedController_ = std::make_shared<HTLockScreenDeviceBlockViewController>();
    blockedOverlayContext_ = std::make_shared<HTLockOverlayContext>(blockedController_, kOverlaysBlockedPriority);
    std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    const auto elements = [weakSelf, cellular](bool hidden) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->_updateDateTimerStatusBarAndLockSlider();
        if (auto view = self->lockScreenView()) {
            view->setModalAlertHiddenForRequester(hidden, kOverlaysBlockedRequester);
            view->setTopBottomGrabbersHiddenForRequester(hidden, kOverlaysBlockedRequester);
            view->setNotificationsHiddenForRequester(hidden, kOverlaysBlockedRequester);
            view->setCameraGrabberHiddenForRequester(hidden, kOverlaysBlockedRequester);
            view->setBottomLeftGrabberHiddenForRequester(hidden, kOverlaysBlockedRequester);
            view->setMediaControlsHiddenForRequester(hidden, kOverlaysBlockedRequester);
            view->setPluginViewHiddenForRequester(hidden, kOverlaysBlockedRequester);
            // With a telephone the slide still leads to the emergency dialer.
            if (!cellular)
                view->setSlideToUnlockHiddenForRequester(hidden, kOverlaysBlockedRequester);
        }
        HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(hidden, kOverlaysBlockedRequester);
    };
    blockedOverlayContext_->setActivationBlock([elements] { elements(true); });
    blockedOverlayContext_->setDeactivationBlock([elements] { elements(false); });
    _destroyEmergencyDialerAnimated(false);
    HTMediaController::sharedInstance()->stop();
    auto view = lockScreenView();
    auto context = blockedOverlayContext_;
    auto add = [weakSelf, context, cellular, animated] {
        auto self = weakSelf.lock();
        // Unblocked, or blocked afresh, while the page scrolled: this context is no longer wanted.
        if (!self || self->blockedOverlayContext_ != context)
            return;
        if (auto shown = self->lockScreenView()) {
            shown->setPasscodeHiddenForRequester(true, kOverlaysBlockedRequester);
            if (!cellular)
                shown->setScrollingDisabledForRequester(true, kOverlaysBlockedRequester);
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

void HTLockScreenViewController::_removeBlockedView(bool animated)
{
    if (!blockedController_)
        return;
    blockedController_ = nullptr;
    auto context = std::exchange(blockedOverlayContext_, nullptr);
    _destroyEmergencyDialerAnimated(false);
    if (auto view = lockScreenView()) {
        view->setPasscodeHiddenForRequester(false, kOverlaysBlockedRequester);
        view->setScrollingDisabledForRequester(false, kOverlaysBlockedRequester);
    }
    removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, nullptr);
}
