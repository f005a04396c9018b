/*
 * Draws the blur behind search in one of two ways, picked by useHighQualityGraphics(). On the high
 * path a platform backdrop is driven towards an end style while the tint's alpha follows the
 * progress; on the other a blurred wallpaper lies under a full tint and the whole view's alpha
 * moves instead. prepareForTransition() builds the needed child and drops the other, so it comes
 * before setTransitionProgress(), and transitionCompleted() clears the backdrop's transition
 * state.
 */
#include "homescreen/root/HTSearchBackdropView.h"

#include "compositing/LYLayer.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <algorithm>

namespace {

constexpr int kSearchBackdropHomeScreenVariant = 1;
constexpr int kSearchBackdropWallpaperStyle = 12;
constexpr long kSearchBackdropStartStyle = -2;
constexpr long kSearchBackdropEndStyle = 2020;
constexpr const char* kSearchBackdropGroupName = "LumenBackdropGroup";

} // namespace

void HTSearchStyleTintView(PWView& tint)
{
    tint.setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.35));
    if (const auto& layer = tint.layer())
        layer->setCompositingFilter("plusD");
}

void _HTSearchBackdropView::transitionIncrementallyToPrivateStyleWeighting(long style, double weighting)
{
    // Stored ahead of the base call so that an applySettings() made during it sees the new
    // weighting.
    transitionProgress_ = weighting;
    // Looked up once per transition: 0 means not yet known, and transitionComplete() puts it back
    // to 0 so that the next style is read afresh.
    if (finalScale_ == 0)
        finalScale_ = _PWBackdropViewSettings::settingsForStyle(style)->scale();
    _PWBackdropView::transitionIncrementallyToPrivateStyleWeighting(style, weighting);
}

void _HTSearchBackdropView::applySettings(std::shared_ptr<_PWBackdropViewSettings> settings)
{
    if (settings && scale_ > 0 && finalScale_ > 0) {
        const double progress = std::clamp(transitionProgress_, 0.0, 1.0);
        // Runs from scale_ to finalScale_ and then multiplies by factor_: from 0.75 to 0.25 with
        // factor 2, a progress of 0.5 gives 0.5 * 2 = 1.
        settings->setScale((scale_ + (finalScale_ - scale_) * progress) * factor_);
        // The base method runs with the transition flag down, and the caller's value goes back
        // afterwards, so a transition under way stays marked as one.
        const bool applying = isApplyingTransition();
        setApplyingTransition(false);
        _PWBackdropView::applySettings(std::move(settings));
        setApplyingTransition(applying);
        return;
    }
    _PWBackdropView::applySettings(std::move(settings));
}

void _HTSearchBackdropView::transitionComplete()
{
    transitionProgress_ = 0;
    finalScale_ = 0;
    _PWBackdropView::transitionComplete();
}

HTSearchBackdropView::HTSearchBackdropView(const FNRect& frame) : PWView(frame) {}

std::shared_ptr<HTSearchBackdropView> HTSearchBackdropView::make(const FNRect& frame)
{
    auto view = std::make_shared<HTSearchBackdropView>(frame);
    view->layer()->setAllowsGroupBlending(false);
    view->tintView_ = std::make_shared<PWView>(FNRect{});
    HTSearchStyleTintView(*view->tintView_);
    view->addSubview(view->tintView_);
    return view;
}

bool HTSearchBackdropView::useHighQualityGraphics()
{
    return HTUIGraphicsQuality() == kHTUIGraphicsQualityFull && !PWAccessibilityIsReduceTransparencyEnabled();
}

void HTSearchBackdropView::layoutSubviews()
{
    PWView::layoutSubviews();
    if (effectView_)
        effectView_->setFrame(bounds());
    if (backdropView_)
        backdropView_->setFrame(bounds());
    tintView_->setFrame(bounds());
}

void HTSearchBackdropView::prepareForTransition()
{
    if (!useHighQualityGraphics()) {
        if (backdropView_) {
            backdropView_->removeFromSuperview();
            backdropView_.reset();
        }
        if (!effectView_) {
            effectView_ = HTWallpaperEffectView::withWallpaperVariant(kSearchBackdropHomeScreenVariant);
            effectView_->setStyle(kSearchBackdropWallpaperStyle);
            effectView_->setFrame(bounds());
            insertSubviewBelowSubview(effectView_, tintView_);
        }
        // This path fades through the alpha of the whole view, so the tint must stay at full
        // strength within it.
        tintView_->setAlpha(1);
        return;
    }
    if (effectView_) {
        effectView_->removeFromSuperview();
        effectView_.reset();
    }
    if (!backdropView_) {
        backdropView_ = std::make_shared<_HTSearchBackdropView>(
            bounds(), _PWBackdropViewSettings::settingsForPrivateStyle(kSearchBackdropStartStyle));
        backdropView_->setGroupName(kSearchBackdropGroupName);
        const bool capable = DQGetBoolAnswer("arm64");
        backdropView_->setScale(capable ? 0.75 : 0.5);
        backdropView_->setFactor(capable ? 2.0 : 1.0);
        insertSubviewBelowSubview(backdropView_, tintView_);
    }
    // Undoes an alpha left by the wallpaper path; here the tint and the backdrop carry the fade.
    setAlpha(1);
    // A tint still at 1 from the last showing would make a first progress of 1 look like no change
    // and leave a new backdrop unstyled.
    needToEnsureThatWeUpdateBackdropAtLeastOnce_ = true;
}

void HTSearchBackdropView::setTransitionProgress(double progress)
{
    if (useHighQualityGraphics()) {
        if (!backdropView_)
            return;
        if (progress != tintView_->alpha() || needToEnsureThatWeUpdateBackdropAtLeastOnce_) {
            backdropView_->transitionIncrementallyToPrivateStyleWeighting(kSearchBackdropEndStyle, progress);
            tintView_->setAlpha(progress);
            needToEnsureThatWeUpdateBackdropAtLeastOnce_ = false;
        }
        return;
    }
    if (progress != alpha())
        setAlpha(progress);
}

void HTSearchBackdropView::transitionCompleted()
{
    if (useHighQualityGraphics() && backdropView_)
        backdropView_->transitionComplete();
}
