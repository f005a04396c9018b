#include "lockscreen/HTLockScreenView.h"

#include "compositing/LYBasicAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "compositing/LYSpringAnimation.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNBundle.h"
#include "foundation/FNGuardedBlock.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "gestures/HTChevronView.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTSlideToUnlockFailureRecognizer.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "managedconfig/MNProfileConnection.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFingerprintPause = 3.25;
constexpr double kShakeFadeOutDelay = 1.5;
constexpr double kAfterShakeDelay = 2.0;
constexpr double kShakeDistance = 75;
constexpr double kSnapBackDuration = 0.25;
constexpr double kGrabberTravel = 24;
constexpr const char* kNotificationCenterRequester = "HTNotificationCenterIsPresentedRequester";
constexpr const char* kUnderlayOverrideRequester = "HTLockScreenViewContentUnderlayOverride";

double grabberInset()
{
    return HTDeviceIsTablet() ? 7 : 6;
}

double roundToPixels(double value)
{
    auto screen = PWScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    return std::round(value * scale) / scale;
}

} // namespace

std::string HTLockScreenView::_defaultSlideToUnlockText()
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable("AWAY_LOCK_LABEL", std::nullopt, "Hearth");
}

// MARK: - The glint

void HTLockScreenView::cancelDelayedStart()
{
    if (delayedStartTimer_)
        delayedStartTimer_->invalidate();
    delayedStartTimer_.reset();
}

void HTLockScreenView::startAnimating()
{
    cancelDelayedStart();
    auto delegate = delegate_.lock();
    auto lock = HTDeviceLockController::sharedController();
    auto monitor = HTUIBiometricEventMonitor::sharedInstance();
    const bool pause = MNProfileConnection::sharedConnection()->effectiveBoolValueForSetting(MNFeatureFingerprintUnlockAllowed) == 1 &&
                       monitor->hasEnrolledIdentities() && lock && lock->hasPasscodeSet() &&
                       !(delegate && delegate->shouldShowSlideToUnlockTextImmediately());
    _startAnimatingSlideToUnlockWithDelay(pause ? kFingerprintPause : 0);
}

void HTLockScreenView::_startAnimatingSlideToUnlockWithDelay(double delay)
{
    isAnimatingSlideToUnlockText_ = true;
    cancelDelayedStart();
    if (delay <= 0) {
        slideToUnlockView_->startAnimating();
        _updateSlideToUnlockBlurVisibility();
        auto weak = FNWeakSelf(this);
        FNQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->slideToUnlockView_->updateText();
        });
        return;
    }
    slideToUnlockView_->hide();
    auto weak = FNWeakSelf(this);
    delayedStartTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(delay, false, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->_startAnimatingSlideToUnlockDelayFinished();
    });
}

void HTLockScreenView::_startAnimatingSlideToUnlockDelayFinished()
{
    cancelDelayedStart();
    _updateSlideToUnlockBlurVisibility();
    slideToUnlockView_->fadeIn();
}

void HTLockScreenView::stopAnimating()
{
    isAnimatingSlideToUnlockText_ = false;
    cancelDelayedStart();
    slideToUnlockSpringView_->layer()->removeAllAnimations();
    slideToUnlockParentSpringView_->layer()->removeAllAnimations();
    slideToUnlockView_->stopAnimating();
}

// MARK: - Shake

void HTLockScreenView::shakeSlideToUnlockTextWithCustomText(const std::string& text)
{
    stopAnimating();
    if (shakeEndTimer_)
        shakeEndTimer_->invalidate();
    shakeEndTimer_.reset();
    slideToUnlockView_->setHighlight(true);
    slideToUnlockView_->setChevronStyle(0);
    setCustomSlideToUnlockText(text);
    slideToUnlockView_->show();
    isShakingSlideToUnlockText_ = true;

    auto self = std::static_pointer_cast<HTLockScreenView>(shared_from_this());
    auto spring = LYSpringAnimation::animationWithKeyPath(kLYLayerPositionXKeyPath);
    spring->setMass(1.2);
    spring->setStiffness(1200);
    spring->setDamping(12);
    spring->setTimingFunction(LYMediaTimingFunction::functionWithControlPoints(0.0498, 0.002, 0.6638, 1.0));
    spring->setDuration(0.86);
    spring->setInitialVelocity(0);
    spring->setFillMode(kLYFillModeBackwards);
    spring->setDelegate(std::static_pointer_cast<LYAnimationDelegate>(self));
    spring->setFromValue(slideToUnlockSpringView_->layer()->position().x + kShakeDistance);
    slideToUnlockSpringView_->layer()->addAnimationForKey(spring, "position");

    auto force = LYBasicAnimation::animationWithKeyPath(kLYLayerPositionXKeyPath);
    force->setTimingFunction(LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0));
    force->setDuration(0.07);
    force->setFillMode(kLYFillModeBackwards);
    force->setFromValue(slideToUnlockParentSpringView_->layer()->position().x - kShakeDistance);
    slideToUnlockParentSpringView_->layer()->addAnimationForKey(force, "force");
}

void HTLockScreenView::animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool)
{
    // Only the shake's spring tells this view; a spring replaced by a new shake stops too, and the
    // wait counts again from the latest stop.
    if (!std::dynamic_pointer_cast<LYSpringAnimation>(animation))
        return;
    if (shakeEndTimer_)
        shakeEndTimer_->invalidate();
    auto weak = FNWeakSelf(this);
    shakeEndTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kShakeFadeOutDelay, false, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->_shakeSlideToUnlockAnimationEnded();
    });
}

void HTLockScreenView::_shakeSlideToUnlockAnimationEnded()
{
    shakeEndTimer_.reset();
    slideToUnlockView_->fadeOut();
}

void HTLockScreenView::glintyFadeOutAnimationDidStop()
{
    if (!isShakingSlideToUnlockText_)
        return;
    slideToUnlockView_->setHighlight(false);
    slideToUnlockView_->setChevronStyle(1);
    auto delegate = delegate_.lock();
    setCustomSlideToUnlockText(delegate ? delegate->effectiveCustomSlideToUnlockText() : std::string());
    isShakingSlideToUnlockText_ = false;
    _startAnimatingSlideToUnlockWithDelay(kAfterShakeDelay);
}

void HTLockScreenView::setCustomSlideToUnlockText(const std::string& text)
{
    const std::string wanted = text.empty() ? _defaultSlideToUnlockText() : text;
    if (wanted == slideToUnlockView_->text())
        return;
    slideToUnlockView_->setText(wanted);
    setNeedsLayout();
}

void HTLockScreenView::setCustomSlideToUnlockLanguage(const std::string& language)
{
    slideToUnlockView_->setTextLanguage(language);
    slideToUnlockView_->sizeToFit();
    setNeedsLayout();
}

// MARK: - The text's blur

void HTLockScreenView::_adjustTextBlurForPercentScrolled(double percent)
{
    slideToUnlockView_->setBlurAlpha(std::clamp(1 - 4 * percent, 0.0, 1.0));
}

void HTLockScreenView::slideUpGestureDidBegin()
{
    animateWithDurationDelayOptionsAnimationsCompletion(0.2, 0, 0, [this] { _adjustTextBlurForPercentScrolled(1); }, nullptr);
}

void HTLockScreenView::slideUpGestureDidCleanup()
{
    animateWithDurationDelayOptionsAnimationsCompletion(0.2, 0, 0, [this] { _adjustTextBlurForPercentScrolled(0); }, nullptr);
}

void HTLockScreenView::_updateSlideToUnlockBlurVisibility()
{
    slideToUnlockView_->setBlurHiddenForRequester(contentUnderlayOverride_ != nullptr, kUnderlayOverrideRequester);
}

// MARK: - Failed swipes

void HTLockScreenView::_slideToUnlockFailureGestureRecognizerChanged()
{
    auto pan = scrollView_->panGestureRecognizer();
    switch (slideToUnlockFailureRecognizer_->state()) {
    case PWGestureRecognizerState::Began: {
        const std::int32_t token = ++slideToUnlockFailureGestureToken_;
        pan->requireGestureRecognizerToFail(slideToUnlockFailureRecognizer_);
        slideToUnlockFailureRecognizerNeedsRemoval_ = true;
        // The pan may hold the finger already: it lets go, so the page stays where it is put back.
        if (pan->state() == PWGestureRecognizerState::Began || pan->state() == PWGestureRecognizerState::Changed)
            pan->setState(PWGestureRecognizerState::Cancelled);
        auto weak = FNWeakSelf(this);
        const double lockOffset = static_cast<double>(pageNumberOfLockPage()) * scrollView_->bounds().size.width;
        animateWithDurationDelayOptionsAnimationsCompletion(
            kSnapBackDuration, 0,
            PWViewAnimationOptionBeginFromCurrentState | PWViewAnimationOptionAllowUserInteraction | PWViewAnimationOptionCurveEaseOut,
            [this, lockOffset] { scrollView_->setContentOffset({lockOffset, 0}); },
            [weak, token](bool) {
                auto self = weak.lock();
                if (!self || self->slideToUnlockFailureGestureToken_ != token || !self->slideToUnlockFailureRecognizerNeedsRemoval_)
                    return;
                self->scrollView_->panGestureRecognizer()->removeFailureRequirement(self->slideToUnlockFailureRecognizer_);
                self->slideToUnlockFailureRecognizerNeedsRemoval_ = false;
            });
        break;
    }
    case PWGestureRecognizerState::Ended:
    case PWGestureRecognizerState::Cancelled:
        if (slideToUnlockFailureRecognizerNeedsRemoval_) {
            pan->removeFailureRequirement(slideToUnlockFailureRecognizer_);
            slideToUnlockFailureRecognizerNeedsRemoval_ = false;
            ++slideToUnlockFailureGestureToken_;
        }
        break;
    default:
        break;
    }
}

// MARK: - Notification centre

void HTLockScreenView::_notificationCenterDidPresent()
{
    if (isPresentingNotificationCenter_)
        return;
    isPresentingNotificationCenter_ = true;
    setSlideToUnlockHiddenForRequester(true, kNotificationCenterRequester);
}

void HTLockScreenView::_notificationCenterWillDismiss()
{
    if (!isPresentingNotificationCenter_)
        return;
    isPresentingNotificationCenter_ = false;
    setSlideToUnlockHiddenForRequester(false, kNotificationCenterRequester);
}

// MARK: - Grabbers

void HTLockScreenView::_addGrabberViews()
{
    for (auto* grabber : {&topGrabberView_, &bottomGrabberView_}) {
        *grabber = HTChevronView::withColor(PWColor::colorWithWhiteAlpha(1, 1));
        (*grabber)->setState(HTChevronView::None);
        (*grabber)->sizeToFit();
        foregroundView_->addSubview(*grabber);
    }
}

double HTLockScreenView::_topGrabberYOriginForPercentScrolled(double percent) const
{
    return grabberInset() - kGrabberTravel * percent;
}

double HTLockScreenView::_bottomGrabberYOriginForPercentScrolled(double percent) const
{
    const FNRect content = foregroundLockContentView_->bounds();
    const double height = bottomGrabberView_ ? bottomGrabberView_->frame().size.height : 0;
    return content.origin.y + content.size.height - height - grabberInset() + kGrabberTravel * percent;
}

void HTLockScreenView::_layoutGrabberViewAtTop(const std::shared_ptr<HTChevronView>& grabber, bool top)
{
    _layoutGrabberViewAtTopPercentScrolled(grabber, top, _percentScrolled());
}

void HTLockScreenView::_layoutGrabberViewAtTopPercentScrolled(const std::shared_ptr<HTChevronView>& grabber, bool top,
                                                              double percent)
{
    if (!grabber || (top && isRelinquishingTopGrabberGeometry()))
        return;
    const FNSize size = grabber->frame().size;
    const double y = top ? _topGrabberYOriginForPercentScrolled(percent) : _bottomGrabberYOriginForPercentScrolled(percent);
    const FNRect area = foregroundView_->bounds();
    const double x = roundToPixels(area.origin.x + (area.size.width - size.width) / 2);
    const FNRect frame = FNRect::make(x, y, size.width, size.height);
    if (!(frame == grabber->frame()))
        grabber->setFrame(frame);
}

void HTLockScreenView::_adjustTopAndBottomGrabbersForPercentScrolled(double percent)
{
    if (!setGrabberOrigins_)
        return;
    const double travel = std::max(0.0, kGrabberTravel * percent);
    if (topGrabberView_ && !isRelinquishingTopGrabberGeometry()) {
        FNRect frame = topGrabberView_->frame();
        frame.origin.y = topGrabberOriginalOriginY_ - travel;
        topGrabberView_->setFrame(frame);
    }
    if (bottomGrabberView_) {
        FNRect frame = bottomGrabberView_->frame();
        frame.origin.y = bottomGrabberOriginalOriginY_ + travel;
        bottomGrabberView_->setFrame(frame);
    }
}

void HTLockScreenView::invalidateGrabberOrigins()
{
    setGrabberOrigins_ = false;
    setNeedsLayout();
}

void HTLockScreenView::_updateCornerGrabberViewWithNewView(const std::shared_ptr<HTSlideUpAppGrabberView>& oldView,
                                                           const std::shared_ptr<HTSlideUpAppGrabberView>& newView,
                                                           const std::function<void()>& store)
{
    if (oldView)
        oldView->removeFromSuperview();
    store();
    if (!newView)
        return;
    _preventScrollingOnGrabberView(newView);
    foregroundLockHUDView_->addSubview(newView);
    _updateCornerGrabberLegibilityIfNecessary();
}

void HTLockScreenView::setCameraGrabberView(const std::shared_ptr<HTSlideUpAppGrabberView>& view)
{
    _updateCornerGrabberViewWithNewView(cameraGrabberView_, view, [this, &view] { cameraGrabberView_ = view; });
    if (view && !cameraGrabberHiddenRequesters_.empty())
        view->setAlpha(0);
}

void HTLockScreenView::setBottomLeftGrabberView(const std::shared_ptr<HTSlideUpAppGrabberView>& view)
{
    _updateCornerGrabberViewWithNewView(bottomLeftGrabberView_, view, [this, &view] { bottomLeftGrabberView_ = view; });
    if (view && !bottomLeftGrabberHiddenRequesters_.empty())
        view->setAlpha(0);
    setNeedsLayout();
}
