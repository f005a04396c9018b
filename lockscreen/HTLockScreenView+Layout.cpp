#include "lockscreen/HTLockScreenView.h"

#include "core/HTCommon.h"
#include "core/Hearth.h"
#include "gestures/HTChevronView.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWViewController.h"
#include "toolkit/_PWBackdropView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

double roundedToLayoutScale(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::round(value * scale) / scale;
}

// The rectangle keeps its y and size, centred horizontally in the other.
FNRect centredX(FNRect rect, const FNRect& in)
{
    rect.origin.x = roundedToLayoutScale(in.origin.x + (in.size.width - rect.size.width) / 2);
    return rect;
}

double maxY(const FNRect& r) { return r.origin.y + r.size.height; }
double maxX(const FNRect& r) { return r.origin.x + r.size.width; }

// Sets the frame only when it changes; answers whether it did.
bool setFrameIfChanged(const std::shared_ptr<PWView>& view, const FNRect& frame)
{
    if (view->frame() == frame)
        return false;
    view->setFrame(frame);
    return true;
}

double baselineOffsetFromBottom(const std::shared_ptr<PWView>& view)
{
    auto label = std::dynamic_pointer_cast<PWLabel>(view);
    return label ? label->_baselineOffsetFromBottom() : 0;
}

} // namespace

// MARK: - Top level

void HTLockScreenView::layoutSubviews()
{
    HTAlertView::layoutSubviews();
    _layoutWallpaperBlurView();
    _layoutForegroundView();
    _layoutFakeStatusBars();
}

void HTLockScreenView::_layoutWallpaperBlurView() { wallpaperBlurView_->setFrame(bounds()); }

void HTLockScreenView::_layoutForegroundView()
{
    FNRect frame = bounds();
    frame.origin.y = foregroundTranslationY_;
    foregroundView_->setFrame(frame);
    _layoutScrollView();
    _layoutGrabberViewAtTop(bottomGrabberView_, false);
    _layoutGrabberViewAtTop(topGrabberView_, true);
    if (pluginView_)
        pluginView_->setFrame(foregroundView_->bounds());
    const FNRect foreground = foregroundView_->bounds();
    if (!setGrabberOrigins_ && foreground.size.width > 0 && foreground.size.height > 0) {
        topGrabberOriginalOriginY_ = _topGrabberYOriginForPercentScrolled(0);
        bottomGrabberOriginalOriginY_ = _bottomGrabberYOriginForPercentScrolled(0);
        setGrabberOrigins_ = true;
    }
    _addFlickerZoneToBounceAnimator();
}

// MARK: - Scroll view and pages

void HTLockScreenView::_layoutScrollView()
{
    const FNRect b = foregroundView_->bounds();
    setFrameIfChanged(scrollView_, b);
    scrollView_->setContentSize({2 * b.size.width, b.size.height});
    _layoutLockView();
    _layoutPasscodeView();
    _layoutEmergencyCallView();
    _layoutOverlayViews();
    if (!scrollView_->isDragging() && !scrollView_->isDecelerating() && !scrollView_->isScrollAnimating() &&
        _isValidPage(currentPage_))
        scrollView_->setContentOffset({horizontalOffsetForLockScreenPage(currentPage_), 0});
}

void HTLockScreenView::_layoutLockView()
{
    FNRect frame = bounds();
    if (!isRightToLeft())
        frame.origin.x += frame.size.width;
    foregroundLockView_->setFrame(frame);
    const FNRect inner = foregroundLockView_->bounds();
    for (const auto& layer : std::initializer_list<std::shared_ptr<PWView>>{
             foregroundLockContentView_, foregroundLockContentOverlaysView_, foregroundLockHUDView_})
        layer->setFrame(inner);
    for (const auto& overlay : contentOverlays_)
        if (overlay->superview() == foregroundLockContentOverlaysView_)
            overlay->setFrame(foregroundLockContentOverlaysView_->bounds());
    if (modalAlertView_)
        modalAlertView_->setFrame(foregroundLockContentOverlaysView_->bounds());
    _layoutCameraGrabberView();
    _layoutBottomLeftGrabberView();
    _layoutNotificationView();
    _layoutDateView();
    _layoutSlideToUnlockView();
    _layoutTimerView();
    _layoutStatusTextView();
    _layoutBatteryChargingView();
    _layoutMediaControlsView();
    _layoutLogoutButton();
    _layoutDeviceInformationTextView();
}

// Lays the view out on the bounds with its transform taken off, so a running slide keeps going.
static void layoutKeepingTransform(const std::shared_ptr<PWView>& view, const FNRect& frame)
{
    const FNAffineTransform held = view->transform();
    view->setTransform(FNAffineTransform::identity());
    view->setFrame(frame);
    view->setTransform(held);
}

void HTLockScreenView::_layoutPasscodeView()
{
    if (!passcodeView_)
        return;
    FNRect frame = bounds();
    if (isRightToLeft())
        frame.origin.x += frame.size.width;
    layoutKeepingTransform(passcodeView_, frame);
}

void HTLockScreenView::_layoutEmergencyCallView()
{
    if (emergencyCallView_)
        layoutKeepingTransform(emergencyCallView_, bounds());
}

void HTLockScreenView::_layoutOverlayViews()
{
    const FNRect b = bounds();
    const FNRect c = foregroundLockContentView_->bounds();
    const double w = b.size.width, h = b.size.height;
    const double wc = c.size.width, hc = c.size.height;
    const bool rtl = isRightToLeft();
    passcodeOverlayView_->setFrame(FNRect::make(b.origin.x + (rtl ? w : -w), b.origin.y, 2 * w, h));
    if (zoomDownOverlayTopBackgroundView_ && zoomDownOverlayBottomBackgroundView_) {
        const double x = rtl ? 4 * maxX(b) : b.origin.x - 4 * w;
        for (const auto& band : {zoomDownOverlayTopBackgroundView_, zoomDownOverlayBottomBackgroundView_})
            band->setBounds(FNRect::make(b.origin.x, b.origin.y, 6 * w, 2 * h));
        zoomDownOverlayTopBackgroundView_->setFrame(FNRect::make(x, b.origin.y - 2 * h, 6 * w, 2 * h));
        zoomDownOverlayBottomBackgroundView_->setFrame(FNRect::make(x, b.origin.y + h, 6 * w, 2 * h));
        passcodeOverscrollBackgroundView_->setFrame(FNRect::make(x, b.origin.y, 2 * w, h));
        foregroundLockUnderlayView_->setFrame(FNRect::make(rtl ? c.origin.x - 3 * wc : c.origin.x, c.origin.y, 3 * wc, hc));
    } else {
        passcodeOverscrollBackgroundView_->setFrame(
            FNRect::make(rtl ? 2 * maxX(b) : b.origin.x - w, b.origin.y, w, h));
        foregroundLockUnderlayView_->setFrame(FNRect::make(rtl ? c.origin.x - wc : c.origin.x, c.origin.y, 2 * wc, hc));
    }
}

// MARK: - Lock content

void HTLockScreenView::_layoutCornerGrabber(const std::shared_ptr<HTSlideUpAppGrabberView>& grabber, bool atRight)
{
    if (!grabber)
        return;
    const FNRect c = foregroundLockContentView_->bounds();
    const double inset = HTFLockScreenMetrics::slideUpGrabberInset();
    const FNSize size = grabber->frame().size;
    const double x = atRight ? c.size.width - size.width - inset : inset;
    const FNRect frame = FNRect::make(x, c.size.height - size.height - inset, size.width, size.height);
    if (setFrameIfChanged(grabber, frame))
        _updateCornerGrabberBackground();
}

void HTLockScreenView::_layoutCameraGrabberView() { _layoutCornerGrabber(cameraGrabberView_, !isRightToLeft()); }

void HTLockScreenView::_layoutBottomLeftGrabberView() { _layoutCornerGrabber(bottomLeftGrabberView_, isRightToLeft()); }

void HTLockScreenView::_layoutNotificationView()
{
    if (!notificationView_ || isRelinquishingNotificationListViewGeometry())
        return;
    const FNRect c = foregroundLockContentView_->bounds();
    const double offset = notificationViewVerticalOffset_;
    notificationView_->setFrame(FNRect::make(c.origin.x, c.origin.y + offset, c.size.width, c.size.height - offset));
    notificationView_->layoutIfNeeded();
}

// MARK: - Lock HUD

void HTLockScreenView::_layoutDateView()
{
    if (!dateView_ || isRelinquishingDateViewGeometry())
        return;
    dateView_->layoutIfNeeded();
    auto date = std::dynamic_pointer_cast<HTFLockScreenDateView>(dateView_);
    const double baseline = date ? date->timeBaselineOffsetFromOrigin() : 0;
    const double y = HTFLockScreenMetrics::dateViewBaselineY() - baseline;
    dateView_->setFrame(FNRect::make(0, y, foregroundLockHUDView_->bounds().size.width, HTFLockScreenDateView::defaultHeight()));
}

void HTLockScreenView::_layoutSlideToUnlockView()
{
    const FNRect hud = foregroundLockHUDView_->bounds();
    const FNEdgeInsets insets = HTFLockScreenMetrics::slideToUnlockInsets();
    const double available = hud.size.width - insets.left - insets.right;
    const FNSize fitted = slideToUnlockView_->sizeThatFits({available, DBL_MAX});
    FNRect frame = centredX(FNRect::make(0, 0, available, fitted.height), hud);
    frame.origin.y = hud.size.height - fitted.height - insets.bottom +
                     slideToUnlockView_->baselineOffsetFromBottomWithSize(fitted);
    if (contentUnderlayRequesters_.empty())
        frame.origin.y -= HTFLockScreenMetrics::slideToUnlockOverlayMargin();
    slideToUnlockParentSpringView_->setFrame(hud);
    const bool holderChanged = setFrameIfChanged(slideToUnlockSpringView_, frame);
    const FNRect inner = slideToUnlockSpringView_->bounds();
    const bool textChanged = setFrameIfChanged(slideToUnlockView_, inner);
    if (holderChanged || textChanged)
        _updateSlideToUnlockBackground();
}

void HTLockScreenView::_layoutTimerView()
{
    if (!timerView_)
        return;
    timerView_->layoutIfNeeded();
    const FNRect hud = foregroundLockHUDView_->bounds();
    FNRect frame = centredX(timerView_->frame(), hud);
    double dateLine = 0;
    if (dateView_) {
        auto date = std::dynamic_pointer_cast<HTFLockScreenDateView>(dateView_);
        dateLine = dateView_->frame().origin.y + (date ? date->dateBaselineOffsetFromOrigin() : 0);
    }
    frame.origin.y = dateLine + baselineOffsetFromBottom(timerView_) - frame.size.height;
    timerView_->setFrame(frame);
}

void HTLockScreenView::_layoutStatusTextView()
{
    if (!statusTextView_)
        return;
    FNRect frame = centredX(statusTextView_->frame(), foregroundLockContentView_->bounds());
    frame.origin.y = maxY(slideToUnlockSpringView_->frame()) + 2;
    statusTextView_->setFrame(frame);
}

void HTLockScreenView::_layoutBatteryChargingView()
{
    if (!batteryChargingView_ || isRelinquishingBatteryViewGeometry())
        return;
    const FNRect c = foregroundLockContentView_->bounds();
    batteryChargingView_->setFrame(FNRect::make(c.origin.x, c.origin.y, c.size.width, 150));
}

double HTLockScreenView::_mediaControlsY() const
{
    if (!isTablet())
        return 20;
    return PWInterfaceOrientationIsPortrait(activeOrientation()) ? 67 : 52;
}

double HTLockScreenView::_mediaControlsHeight() const
{
    if (!isTablet())
        return 157;
    return PWInterfaceOrientationIsPortrait(activeOrientation()) ? 184 : 163;
}

int HTLockScreenView::activeOrientation()
{
    auto application = Hearth::sharedApplicationIfExists();
    return application ? application->activeInterfaceOrientation() : 1;
}

void HTLockScreenView::_layoutMediaControlsView()
{
    if (!mediaControlsContainerView_ || !mediaControlsView_ || isRelinquishingMediaControlsGeometry())
        return;
    const double width = foregroundLockHUDView_->bounds().size.width;
    const double height = _mediaControlsHeight();
    mediaControlsContainerView_->setFrame(FNRect::make(0, _mediaControlsY(), width, height));
    mediaControlsView_->setFrame(FNRect::make(0, 0, width, height));
}

void HTLockScreenView::_layoutLogoutButton()
{
    if (!logoutButtonView_)
        return;
    const FNRect c = foregroundLockContentView_->bounds();
    const FNEdgeInsets insets = HTFLockScreenMetrics::logoutInsets();
    const FNSize size = logoutButtonView_->frame().size;
    const double x = isRightToLeft() ? insets.right : c.size.width - size.width - insets.right;
    const FNRect frame = FNRect::make(x, c.size.height - size.height - insets.bottom, size.width, size.height);
    if (setFrameIfChanged(logoutButtonView_, frame))
        _updateLogoutButtonBackground();
}

void HTLockScreenView::_layoutDeviceInformationTextView()
{
    if (!deviceInformationTextView_)
        return;
    const double w = bounds().size.width;
    const double top = statusTextView_ ? maxY(statusTextView_->frame()) : maxY(slideToUnlockView_->frame());
    const double bottom = _bottomGrabberYOriginForPercentScrolled(0);
    const bool rtl = isRightToLeft();
    double margin = 0;
    auto intrude = [&margin](double amount) { margin = std::max(margin, amount); };
    if (rtl) {
        if (cameraGrabberView_)
            intrude(maxX(cameraGrabberView_->frame()));
        if (logoutButtonView_)
            intrude(maxX(logoutButtonView_->frame()));
        if (bottomLeftGrabberView_)
            intrude(w - bottomLeftGrabberView_->frame().origin.x);
    } else {
        if (cameraGrabberView_)
            intrude(w - cameraGrabberView_->frame().origin.x);
        if (logoutButtonView_)
            intrude(w - logoutButtonView_->frame().origin.x);
        if (bottomLeftGrabberView_)
            intrude(maxX(bottomLeftGrabberView_->frame()));
    }
    const FNEdgeInsets insets = HTFLockScreenMetrics::deviceInformationInsets();
    FNRect region = FNRect::make(margin + insets.left, top + insets.top,
                                 std::max(0.0, w - 2 * margin - insets.left - insets.right),
                                 std::max(0.0, bottom - top - insets.top - insets.bottom));
    deviceInformationTextView_->setFrame(centredX(region, foregroundLockContentView_->bounds()));
}

FNRect HTLockScreenView::_flickerGestureZone() const
{
    const double top = dateView_ ? maxY(dateView_->frame()) : 0;
    return FNRect::make(0, top, bounds().size.width, slideToUnlockSpringView_->frame().origin.y - top);
}
