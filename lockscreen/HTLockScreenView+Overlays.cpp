#include "lockscreen/HTLockScreenView.h"

#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "hearthuiservices/HTUICommon.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWBackdropView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFloatEpsilon = 1.1920929e-7;
constexpr const char* kLockScreenScrollReason = "LockScreenScroll";
constexpr int kOverlayLockScreenVariant = 0;
constexpr int kWallpaperStyleNormal = 0;
constexpr int kWallpaperStyleDarkBlurOnly = 8;

bool nearZero(double value)
{
    return std::fabs(value) < kFloatEpsilon;
}

bool isShown(const std::shared_ptr<PWView>& view)
{
    return view && !view->isHidden() && view->alpha() > 0;
}

} // namespace

std::shared_ptr<HTLockOverlayStyleProperties> HTLockScreenView::_overlayStylePropertiesFromPropertiesFactory(
    const std::shared_ptr<HTLockOverlayStylePropertiesFactory>& factory) const
{
    if (!factory)
        return nullptr;
    return _needsRealBlur() ? factory->propertiesWithDeviceDefaultGraphicsQuality()
                            : factory->propertiesWithGraphicsQuality(kHTUIGraphicsQualityFull);
}

bool HTLockScreenView::_needsRealBlur() const
{
    return currentBlurRadius_ > 0 && !nearZero(currentBlurRadius_) && (pluginBackgroundView_ || pluginPresentationStyle_ == 3);
}

void HTLockScreenView::_setCurrentBlurRadius(double radius)
{
    currentBlurRadius_ = radius;
    wallpaperBlurView_->setHidden(!_needsRealBlur());
    wallpaperBlurView_->setInputBlurRadius(radius);
}

void HTLockScreenView::applyDefaultUnderlay()
{
    auto properties = _overlayStylePropertiesFromPropertiesFactory(defaultUnderlayPropertiesFactory_);
    _setCurrentBlurRadius(properties->blurRadius());
    const auto& tint = properties->tintColor();
    foregroundLockUnderlayView_->setBackgroundColor(tint);
    passcodeOverlayView_->setBackgroundColor(tint);
    passcodeOverscrollBackgroundView_->setBackgroundColor(tint);
    if (passcodeView_)
        passcodeView_->setCustomBackgroundColor(tint);
    effectivePasscodeTintColor_ = tint;
    effectivePasscodeTintAlpha_ = 0;
    _updateOverlaysForScrollPasscodeView(_percentScrolled(), passcodeView_);
}

void HTLockScreenView::_evaluateOverlaysForChange()
{
    const long overrideStyle = contentUnderlayOverride_ ? contentUnderlayOverride_->style() : 0;
    if (!contentUnderlayRequesters_.empty() && overrideStyle != 3) {
        whiteUnderlayView_->setAlpha(0);
        auto properties = _overlayStylePropertiesFromPropertiesFactory(contentUnderlayOverride_);
        const auto tint = properties ? properties->tintColor() : nullptr;
        const double tintAlpha = properties ? properties->tintAlpha() : 0;
        const double radius = properties ? properties->blurRadius() : 0;
        foregroundLockUnderlayView_->setBackgroundColor(tint);
        foregroundLockUnderlayView_->setAlpha(tintAlpha);
        wallpaperBlurView_->setAlpha(1);
        _setCurrentBlurRadius(radius);
        _showFakeWallpaperBlurWithAlphaWithFactory(1, nullptr);
        if (passcodeView_) {
            passcodeView_->setCustomBackgroundColor(tint);
            passcodeView_->setBackgroundAlpha(tintAlpha);
        }
        for (const auto& view : {passcodeOverlayView_, passcodeOverscrollBackgroundView_}) {
            view->setBackgroundColor(tint);
            view->setAlpha(tintAlpha);
        }
        effectivePasscodeTintColor_ = tint;
        effectivePasscodeTintAlpha_ = tintAlpha;
    } else {
        whiteUnderlayView_->setAlpha(!contentUnderlayRequesters_.empty() ? 1 : 0);
        applyDefaultUnderlay();
    }
    _updateSlideToUnlockBlurVisibility();
}

void HTLockScreenView::_updateOverlaysForScrollPasscodeView(double percent,
                                                            const std::shared_ptr<HTUIPasscodeLockView>& passcodeView)
{
    auto properties = _overlayStylePropertiesFromPropertiesFactory(defaultUnderlayPropertiesFactory_);
    const double tintAlpha = std::max(0.0, std::min(properties->tintAlpha(), percent));
    if (passcodeView)
        passcodeView->setBackgroundAlpha(tintAlpha);
    passcodeOverlayView_->setAlpha(tintAlpha);
    foregroundLockUnderlayView_->setAlpha(tintAlpha);
    passcodeOverscrollBackgroundView_->setAlpha(tintAlpha);
    wallpaperBlurView_->setAlpha(std::clamp(percent, 0.0, 1.0));
    auto delegate = delegate_.lock();
    if (delegate && delegate->isAllowingWallpaperBlurUpdates())
        _showFakeWallpaperBlurWithAlphaWithFactory(percent, nullptr);
}

void HTLockScreenView::_updateBlurAndPasscodeViewForPercentScrolled(const std::shared_ptr<HTUIPasscodeLockView>& passcodeView,
                                                                   double percent)
{
    auto delegate = delegate_.lock();
    const bool phoneOnly = delegate && delegate->lockScreenViewPhonePluginIsActive() &&
                           contentUnderlayRequesters_.empty() && contentOverlays_.empty();
    bool apply;
    if (!passcodeView || !passcodeHiddenRequesters_.empty())
        apply = phoneOnly;
    else if (contentUnderlayOverride_ && contentUnderlayOverride_->style() == 3)
        apply = true;
    else if (!contentUnderlayRequesters_.empty())
        apply = phoneOnly;
    else
        apply = contentOverlays_.empty() || phoneOnly;
    if (apply)
        _updateOverlaysForScrollPasscodeView(percent, passcodeView);
}

void HTLockScreenView::_showFakeWallpaperBlurWithAlphaWithFactory(double alpha,
                                                                 const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    if ((currentBlurRadius_ <= 0 || nearZero(currentBlurRadius_)) && !showingEmergencyCall_)
        return;
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!wallpaper)
        return;
    const bool blending = !nearZero(alpha) && !nearZero(alpha - 1);
    wallpaper->setDisallowsRasterizationForVariantWithReason(blending, kOverlayLockScreenVariant, kLockScreenScrollReason);
    HTWallpaperStyleTransitionState state;
    state.startStyle = kWallpaperStyleNormal;
    state.endStyle = kWallpaperStyleDarkBlurOnly;
    state.transitionFraction = static_cast<float>(showingEmergencyCall_ ? 1 : alpha);
    wallpaper->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(state, 0, kOverlayLockScreenVariant, factory);
}

void HTLockScreenView::_passcodePropertiesChanged()
{
    const bool visible = passcodeView_ && passcodeHiddenRequesters_.empty();
    if (passcodeView_)
        passcodeView_->setAlpha(visible ? 1 : 0);
    passcodeOverlayView_->setHidden(visible || showingEmergencyCall_);
    passcodeOverscrollBackgroundView_->setHidden(!visible);
    _evaluateOverlaysForChange();
}

void HTLockScreenView::_addLockContentUnderlayWithRequester(const std::string& requester)
{
    if (contentUnderlayRequesters_.insert(requester).second)
        _evaluateOverlaysForChange();
}

void HTLockScreenView::_removeLockContentUnderlayWithRequester(const std::string& requester)
{
    if (contentUnderlayRequesters_.erase(requester) > 0)
        _evaluateOverlaysForChange();
}

bool HTLockScreenView::_hasLockContentUnderlayRequesterOtherThanRequester(const std::string& requester) const
{
    if (contentUnderlayRequesters_.size() >= 2)
        return true;
    return contentUnderlayRequesters_.size() == 1 && *contentUnderlayRequesters_.begin() != requester;
}

void HTLockScreenView::_setLockContentUnderlayPropertiesFactoryOverride(
    const std::shared_ptr<HTLockOverlayStylePropertiesFactory>& factory)
{
    contentUnderlayOverride_ = factory;
    _evaluateOverlaysForChange();
}

void HTLockScreenView::_addLockContentOverlay(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return;
    view->setFrame(foregroundLockContentOverlaysView_->bounds());
    contentOverlays_.push_back(view);
    foregroundLockContentOverlaysView_->addSubview(view);
    setNeedsLayout();
}

void HTLockScreenView::_removeLockContentOverlay(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return;
    std::erase(contentOverlays_, view);
    view->removeFromSuperview();
}

void HTLockScreenView::_addZoomDownOverlayViews()
{
    auto properties = defaultUnderlayPropertiesFactory_->propertiesWithDeviceDefaultGraphicsQuality();
    const double alpha = passcodeOverscrollBackgroundView_->alpha();
    zoomDownOverlayTopBackgroundView_ = std::make_shared<PWView>(FNRect::make(0, 0, 0, 0));
    zoomDownOverlayBottomBackgroundView_ = std::make_shared<PWView>(FNRect::make(0, 0, 0, 0));
    for (const auto& band : {zoomDownOverlayTopBackgroundView_, zoomDownOverlayBottomBackgroundView_}) {
        band->setBackgroundColor(properties->tintColor());
        band->setAlpha(alpha);
        contentOverlays_.push_back(band);
        scrollView_->addSubview(band);
    }
    setNeedsLayout();
}

void HTLockScreenView::_removeZoomDownOverlayViews()
{
    for (auto* band : {&zoomDownOverlayTopBackgroundView_, &zoomDownOverlayBottomBackgroundView_}) {
        if (!*band)
            continue;
        std::erase(contentOverlays_, *band);
        (*band)->removeFromSuperview();
        band->reset();
    }
    setNeedsLayout();
}

bool HTLockScreenView::isCurrentPageTransparent() const
{
    if (emergencyCallView_)
        return true;
    if (currentPage_ != HTLockScreenPagePasscode)
        return false;
    if (isShown(pluginView_) && pluginPresentationStyle_ == 3)
        return false;
    const bool realBlurShown = isShown(wallpaperBlurView_) && wallpaperBlurView_->inputBlurRadius() > 0;
    return !isShown(passcodeView_) && !realBlurShown;
}

bool HTLockScreenView::hasTransparentUnderlay() const
{
    return nearZero(foregroundLockUnderlayView_->alpha());
}

void HTLockScreenView::_endFakeWallpaperBlur()
{
    // A scroll cut short by the unlock leaves the blur part-way, and the wallpaper unrasterized.
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        wallpaper->setDisallowsRasterizationForVariantWithReason(false, kOverlayLockScreenVariant, kLockScreenScrollReason);
}
