/*
 * Adds a fade and a morph of the icon's image into another view to the scale zoom of the base
 * class. Preparing freezes the view's frame, lets the base prepare, then hands the view to the
 * target icon view. From there one fraction drives zoom, fade and morph together, either set at
 * once or animated. Cleanup makes the icon's image opaque again, ends the crossfade and drops the
 * frozen frame.
 */
#include "animations/HTCrossfadeIconZoomAnimator.h"

#include "foundation/FNAssert.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTUICommon.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconView.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTCrossfadeZoomSettings.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Runs inside the initializer list, so a null view is caught before the constructor's body reads
// its frame.
std::shared_ptr<PWView> checkedCrossfadeView(std::shared_ptr<PWView> view)
{
    FN_ASSERT(view != nullptr, "Crossfade view cannot be nil.");
    return view;
}

} // namespace

HTCrossfadeIconZoomAnimator::HTCrossfadeIconZoomAnimator(std::shared_ptr<HTFolderController> folderController,
                                                         std::shared_ptr<PWView> crossfadeView,
                                                         std::shared_ptr<HTIcon> icon)
    : HTScaleIconZoomAnimator(std::move(folderController), std::move(icon)),
      crossfadeView_(checkedCrossfadeView(std::move(crossfadeView)))
{
    _assertCrossfadeViewSizeIfNecessary();
    // While the zoom waits for a rotation the view is parked hidden in the animation window;
    // _prepareAnimation() shows it again.
    if (_isDelayedForRotation()) {
        crossfadeView_->setHidden(true);
        if (auto window = animationContext() ? animationContext()->animationWindow() : nullptr)
            window->addSubview(crossfadeView_);
    }
}

std::shared_ptr<HTCrossfadeZoomSettings> HTCrossfadeIconZoomAnimator::crossfadeSettings() const
{
    return std::static_pointer_cast<HTCrossfadeZoomSettings>(settings());
}

// Checked at construction and again at preparation, since the frame may change in between. A side
// below float epsilon, about 1.2e-7, counts as zero.
void HTCrossfadeIconZoomAnimator::_assertCrossfadeViewSizeIfNecessary() const
{
    const FNSize size = crossfadeView_->frame().size;
    const double epsilon = std::numeric_limits<float>::epsilon();
    FN_ASSERT(std::fabs(size.height) >= epsilon && std::fabs(size.width) >= epsilon,
              "View size cannot be 0 or we will divide by zero and die a horrible death.");
}

FNRect HTCrossfadeIconZoomAnimator::_zoomedFrame() const
{
    return preparedZoomedFrame_ ? *preparedZoomedFrame_ : crossfadeView_->frame();
}

FNPoint HTCrossfadeIconZoomAnimator::_zoomedIconCenter() const
{
    const double a = zoomScale();
    auto view = targetIconView();
    const FNSize size = view ? view->iconImageVisibleSize() : FNSize{};
    const FNRect zoomed = _zoomedFrame();
    const FNPoint center = view ? view->convertPointToView(view->iconImageCenter(), referenceView().get()) : FNPoint{};
    // Clamps the centre so that the enlarged icon stays inside the zoomed frame. In a frame from 0
    // to 320, a 60 point icon at scale 5 is 300 wide, so its centre must lie between 150 and 170,
    // and an icon at 46 gives 150. If the icon outgrows the frame, the outer min wins and its
    // right or bottom edge meets the frame's.
    const double halfWidth = a * size.width / 2, halfHeight = a * size.height / 2;
    return {std::min(zoomed.maxX() - halfWidth, std::max(zoomed.minX() + halfWidth, center.x)),
            std::min(zoomed.maxY() - halfHeight, std::max(zoomed.minY() + halfHeight, center.y))};
}

void HTCrossfadeIconZoomAnimator::_prepareAnimation()
{
    _assertCrossfadeViewSizeIfNecessary();
    crossfadeView_->setHidden(false);
    // Must come before the view is handed to the icon view below: from here until cleanup
    // _zoomedFrame() answers with this copy, whatever happens to the view's own frame.
    preparedZoomedFrame_ = crossfadeView_->frame();
    HTScaleIconZoomAnimator::_prepareAnimation();
    const FNPoint center = preparedZoomedIconCenter();
    const double a = zoomScale();
    const FNRect zoomed = _zoomedFrame();
    const FNSize size = targetIconView()->iconImageVisibleSize();
    // The anchor is the share of the leftover space that lies before the icon. With a frame 320
    // wide starting at 0 and an icon scaled to 300, a centre at 150 gives 0, 160 gives 0.5 and 170
    // gives 1. An icon that fills the frame leaves nothing to divide by, so that axis keeps 0.5.
    FNPoint anchor{0.5, 0.5};
    if (a * size.width < zoomed.size.width && !HTFloatEqualsFloat(a * size.width, zoomed.size.width))
        anchor.x = (center.x - a * size.width / 2) / (zoomed.size.width - a * size.width);
    if (a * size.height < zoomed.size.height && !HTFloatEqualsFloat(a * size.height, zoomed.size.height))
        anchor.y = (center.y - a * size.height / 2) / (zoomed.size.height - a * size.height);
    targetIconView()->prepareToCrossfadeImageWithViewMaskCornersTrueCrossfadeAnchorPoint(crossfadeView_, masksCorners_,
                                                                                        performsTrueCrossfade_, anchor);
}

void HTCrossfadeIconZoomAnimator::_setAnimationFraction(float fraction)
{
    HTScaleIconZoomAnimator::_setAnimationFraction(fraction);
    if (const auto& view = targetIconView()) {
        view->setImageCrossfadeFadeFraction(fraction);
        view->setImageCrossfadeMorphFractionTotalScale(fraction, zoomScale());
    }
}

unsigned HTCrossfadeIconZoomAnimator::_numberOfSignificantAnimations()
{
    // The two extra are the fade and the morph, each of which is given the shared completion when
    // animating; change this count together with those calls.
    return HTScaleIconZoomAnimator::_numberOfSignificantAnimations() + 2;
}

void HTCrossfadeIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay,
                                                                                  Completion shared)
{
    HTScaleIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, shared);
    // The animation blocks hold the icon view weakly, so a view that has gone away is skipped
    // rather than kept alive.
    std::weak_ptr<HTIconView> weakView = targetIconView();
    const double scale = zoomScale();
    auto settings = crossfadeSettings();
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        GWUIAnimationFactory::factoryWithSettings(settings->effectiveCrossfadeAnimationSettings()->GWAnimationSettings()),
        delay, 2,
        [weakView, fraction] {
            if (auto view = weakView.lock())
                view->setImageCrossfadeFadeFraction(fraction);
        },
        shared);
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        GWUIAnimationFactory::factoryWithSettings(settings->effectiveMorphAnimationSettings()->GWAnimationSettings()),
        delay, 2,
        [weakView, fraction, scale] {
            if (auto view = weakView.lock())
                view->setImageCrossfadeMorphFractionTotalScale(fraction, scale);
        },
        std::move(shared));
}

void HTCrossfadeIconZoomAnimator::_cleanupZoom()
{
    if (auto view = targetIconView())
        view->setIconImageAlpha(0);
    HTScaleIconZoomAnimator::_cleanupZoom();
}

void HTCrossfadeIconZoomAnimator::_cleanupAnimation()
{
    if (const auto& view = targetIconView()) {
        view->setIconImageAlpha(1);
        view->cleanupAfterImageCrossfade();
    }
    // The frozen frame is dropped only after the base has cleaned up, so _zoomedFrame() does not
    // change its answer midway.
    HTScaleIconZoomAnimator::_cleanupAnimation();
    preparedZoomedFrame_.reset();
}
