#include "lockscreen/HTLockScreenView.h"

#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenBounceAnimator.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWViewController.h"
#include "toolkit/_PWBackdropView.h"
#include "wallpaper/HTWallpaperLegibilitySettingsProvider.h"

#include <algorithm>

namespace {

constexpr const char* kEmergencyCallRequester = "EmergencyCall";

bool deviceIsBlocked()
{
    auto controller = HTDeviceLockController::sharedController();
    return controller && controller->isBlocked();
}

} // namespace

void HTLockScreenView::replaceSlot(std::shared_ptr<PWView>& slot, const std::shared_ptr<PWView>& view)
{
    if (slot)
        slot->removeFromSuperview();
    slot = view;
}

void HTLockScreenView::insertBelowModalAlertInHUD(const std::shared_ptr<PWView>& view)
{
    if (modalAlertView_ && modalAlertView_->superview() == foregroundLockHUDView_)
        foregroundLockHUDView_->insertSubviewBelowSubview(view, modalAlertView_);
    else
        foregroundLockHUDView_->addSubview(view);
}

void HTLockScreenView::setDateView(const std::shared_ptr<PWView>& view)
{
    replaceSlot(dateView_, view);
    if (view)
        foregroundLockView_->addSubview(view);
    setNeedsLayout();
}

void HTLockScreenView::setStatusTextView(const std::shared_ptr<PWView>& view)
{
    replaceSlot(statusTextView_, view);
    if (!view)
        return;
    foregroundLockHUDView_->addSubview(view);
    if (!statusTextHiddenRequesters_.empty())
        view->setAlpha(0);
    setNeedsLayout();
}

void HTLockScreenView::setDeviceInformationTextView(const std::shared_ptr<PWView>& view)
{
    replaceSlot(deviceInformationTextView_, view);
    if (!view)
        return;
    foregroundLockHUDView_->addSubview(view);
    foregroundLockHUDView_->sendSubviewToBack(view);
    view->sizeToFit();
    // It reads over the wallpaper as the rest of the lock screen does.
    _updateDeviceInformationTextLegibility();
    if (!deviceInformationTextHiddenRequesters_.empty())
        view->setAlpha(0);
    setNeedsLayout();
}

void HTLockScreenView::setTimerView(const std::shared_ptr<PWView>& view)
{
    replaceSlot(timerView_, view);
    if (view) {
        view->sizeToFit();
        insertBelowModalAlertInHUD(view);
    }
    setNeedsLayout();
}

void HTLockScreenView::setBatteryChargingView(const std::shared_ptr<PWView>& view)
{
    if (view == batteryChargingView_)
        return;
    replaceSlot(batteryChargingView_, view);
    if (view)
        insertBelowModalAlertInHUD(view);
    setNeedsLayout();
}

void HTLockScreenView::setMediaControlsView(const std::shared_ptr<PWView>& view)
{
    if (bounceAnimator_ && mediaControlsView_)
        bounceAnimator_->removeTapExcludedView(mediaControlsView_);
    replaceSlot(mediaControlsView_, view);
    if (mediaControlsContainerView_)
        mediaControlsContainerView_->removeFromSuperview();
    mediaControlsContainerView_.reset();
    if (!view)
        return;
    mediaControlsContainerView_ = std::make_shared<PWView>(FNRect::make(0, 0, 0, 0));
    mediaControlsContainerView_->setOpaque(false);
    mediaControlsContainerView_->addSubview(view);
    view->setClipsToBounds(true);
    // The container joins the lock page only while the controls are shown.
    if (mediaControlsHiddenRequesters_.empty())
        insertBelowModalAlertInHUD(mediaControlsContainerView_);
    _updateBounceExclusionForMediaControls();
    setNeedsLayout();
}

void HTLockScreenView::setModalAlertView(const std::shared_ptr<PWView>& view)
{
    replaceSlot(modalAlertView_, view);
    _updateBounceForModalAlert();
    if (!view)
        return;
    if (cameraGrabberView_ && cameraGrabberView_->superview() == foregroundLockHUDView_)
        foregroundLockHUDView_->insertSubviewBelowSubview(view, cameraGrabberView_);
    else
        foregroundLockHUDView_->addSubview(view);
    view->setFrame(foregroundLockContentOverlaysView_->bounds());
    if (!modalAlertHiddenRequesters_.empty())
        view->setAlpha(0);
}

void HTLockScreenView::setNotificationView(const std::shared_ptr<PWView>& view)
{
    replaceSlot(notificationView_, view);
    if (!view)
        return;
    foregroundLockContentView_->addSubview(view);
    if (!notificationsHiddenRequesters_.empty())
        view->setAlpha(0);
    setNeedsLayout();
}

void HTLockScreenView::setLogoutButtonView(const std::shared_ptr<PWView>& view)
{
    replaceSlot(logoutButtonView_, view);
    if (view) {
        view->sizeToFit();
        foregroundLockHUDView_->addSubview(view);
        if (!logoutButtonHiddenRequesters_.empty())
            view->setAlpha(0);
    }
    setNeedsLayout();
}

void HTLockScreenView::setPasscodeView(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    if (view == passcodeView_)
        return;
    _setEnableTemporaryPasscodeButtonHysteresis(false);
    if (passcodeView_)
        passcodeView_->removeFromSuperview();
    passcodeView_ = view;
    if (view)
        view->setBackgroundLegibilitySettingsProvider(std::make_shared<HTWallpaperLegibilitySettingsProvider>(0));
    scrollView_->setPasscodeView(view);
    if (view)
        scrollView_->addSubview(view);
    _passcodePropertiesChanged();
    setNeedsLayout();
}

void HTLockScreenView::setNotificationViewOffsetWithAnimationDuration(double offset, double duration)
{
    notificationViewVerticalOffset_ = offset;
    animateWithDurationAnimations(duration, [this] { setNeedsLayout(); layoutIfNeeded(); });
}

void HTLockScreenView::setPluginViewPresentationStyleNotificationBehavior(const std::shared_ptr<PWView>& view,
                                                                          std::uint32_t style, int notificationBehavior)
{
    const std::uint32_t previousStyle = pluginPresentationStyle_;
    pluginView_ = view;
    pluginPresentationStyle_ = style;
    if (view) {
        view->setAlpha(pluginHiddenRequesters_.empty() ? 1 : 0);
        switch (style) {
        case 0:
            addSubview(view);
            break;
        case 1:
            if (notificationBehavior == 1 && notificationView_ && notificationView_->superview() == foregroundLockContentView_)
                foregroundLockContentView_->insertSubviewBelowSubview(view, notificationView_);
            else if (notificationBehavior == 1)
                foregroundLockContentView_->addSubview(view);
            else
                foregroundLockView_->insertSubviewBelowSubview(view, foregroundLockHUDView_);
            break;
        case 2:
            foregroundView_->insertSubviewAboveSubview(view, scrollView_);
            view->setUserInteractionEnabled(false);
            break;
        case 3:
            insertSubviewBelowSubview(view, wallpaperBlurView_);
            break;
        default:
            break;
        }
    }
    if (previousStyle == 3 || style == 3)
        _evaluateOverlaysForChange();
    layoutIfNeeded();
}

void HTLockScreenView::setPluginBackgroundView(const std::shared_ptr<PWView>& view)
{
    if (view == pluginBackgroundView_)
        return;
    pluginBackgroundView_ = view;
    if (view) {
        if (pluginPresentationStyle_ == 3 && pluginView_ && pluginView_->superview().get() == this)
            insertSubviewBelowSubview(view, pluginView_);
        else
            insertSubviewBelowSubview(view, wallpaperBlurView_);
    }
    _evaluateOverlaysForChange();
}

void HTLockScreenView::_updatePluginViewVisibility()
{
    if (pluginView_)
        pluginView_->setAlpha(pluginHiddenRequesters_.empty() ? 1 : 0);
}

void HTLockScreenView::setEmergencyCallViewControllerWithDurationCompletion(
    const std::shared_ptr<PWViewController>& controller, double duration, Completion completion)
{
    const double width = bounds().size.width;
    const double shift = PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? -width : width;
    std::weak_ptr<HTLockScreenView> weakSelf = std::static_pointer_cast<HTLockScreenView>(weak_from_this().lock());
    auto view = controller ? controller->view() : nullptr;
    if (view && !showingEmergencyCall_) {
        emergencyCallView_ = view;
        showingEmergencyCall_ = true;
        if (deviceIsBlocked()) {
            const HTLockScreenPage noted = currentPage_;
            view->setAlpha(0);
            scrollView_->addSubview(view);
            if (shift < 0)
                view->setCenter({view->center().x + width, view->center().y});
            _showFakeWallpaperBlurWithAlphaWithFactory(1, GWUIAnimationFactory::factoryWithDuration(duration));
            animateWithDurationAnimationsCompletion(
                noted == HTLockScreenPageLock ? 0 : duration,
                [this, view] {
                    _passcodePropertiesChanged();
                    view->setAlpha(1);
                },
                [completion](bool) {
                    if (completion)
                        completion();
                });
        } else {
            foregroundView_->insertSubviewAboveSubview(view, scrollView_);
            if (currentPage_ == HTLockScreenPageLock)
                view->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
            view->setTransform(FNAffineTransform::translation(-shift, 0));
            _showFakeWallpaperBlurWithAlphaWithFactory(1, GWUIAnimationFactory::factoryWithDuration(duration));
            animateWithDurationAnimationsCompletion(
                duration,
                [this, view, shift] {
                    view->setTransform(FNAffineTransform::identity());
                    if (passcodeView_)
                        passcodeView_->setTransform(FNAffineTransform::translation(shift, 0));
                    setPasscodeHiddenForRequester(true, kEmergencyCallRequester);
                },
                [completion](bool) {
                    if (completion)
                        completion();
                });
        }
    } else if (!view && showingEmergencyCall_) {
        showingEmergencyCall_ = false;
        if (deviceIsBlocked()) {
            _passcodePropertiesChanged();
            setPasscodeHiddenForRequester(false, kEmergencyCallRequester);
            _evaluateOverlaysForChange();
            if (emergencyCallView_)
                emergencyCallView_->removeFromSuperview();
            emergencyCallView_.reset();
            if (completion)
                completion();
        } else {
            auto dialler = emergencyCallView_;
            animateWithDurationAnimationsCompletion(
                duration,
                [this, dialler, shift] {
                    if (passcodeView_)
                        passcodeView_->setTransform(FNAffineTransform::identity());
                    if (dialler)
                        dialler->setTransform(FNAffineTransform::translation(-shift, 0));
                    setPasscodeHiddenForRequester(false, kEmergencyCallRequester);
                },
                [weakSelf, dialler, completion](bool) {
                    if (dialler)
                        dialler->removeFromSuperview();
                    if (auto self = weakSelf.lock()) {
                        if (self->emergencyCallView_ == dialler)
                            self->emergencyCallView_.reset();
                        self->scrollView_->setScrollEnabled(true);
                    }
                    if (completion)
                        completion();
                });
        }
    }
    setNeedsLayout();
}
