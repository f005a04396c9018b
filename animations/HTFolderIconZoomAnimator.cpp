/*
 * Runs three animations off one fraction: the base zoom, the icon's crossfade into the floating
 * folder view, and an inner zoom of the folder's own icons, which gets the fraction reversed.
 * _prepareAnimation finds the inner view and builds the inner animator, the fraction and animate
 * calls then drive all three, and _cleanupAnimation takes them down. An animated run shares one
 * completion, so the number of significant animations must match the calls made to it.
 */
#include "animations/HTFolderIconZoomAnimator.h"

#include "animations/_HTInnerFolderIconZoomAnimator.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderIconView.h"
#include "iconmodel/HTFolderIcon.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTFolderZoomSettings.h"

HTFolderIconZoomAnimator::HTFolderIconZoomAnimator(std::shared_ptr<HTFolderController> outerController,
                                                   std::shared_ptr<HTFolderController> innerController,
                                                   std::shared_ptr<HTFolderIcon> folderIcon)
    : HTScaleIconZoomAnimator(std::move(outerController), std::move(folderIcon)),
      innerFolderController_(std::move(innerController))
{
}

std::shared_ptr<HTFolderIconView> HTFolderIconZoomAnimator::folderIconView() const
{
    // Null when the target is some other kind of icon view, so callers check it.
    return std::dynamic_pointer_cast<HTFolderIconView>(targetIconView());
}

FNRect HTFolderIconZoomAnimator::_zoomedFrame() const
{
    return innerFolderView_ ? innerFolderView_->scalingViewFrame() : FNRect{};
}

void HTFolderIconZoomAnimator::_prepareAnimation()
{
    // _zoomedFrame answers an empty rect until this is set, so it comes before the base prepares.
    innerFolderView_ = std::dynamic_pointer_cast<HTFloatyFolderView>(innerFolderController_->contentView());
    HTScaleIconZoomAnimator::_prepareAnimation();
    auto iconView = folderIconView();
    if (!iconView)
        return;
    iconView->prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(innerFolderView_,
                                                                           innerFolderController_->isOpen());
    // Hidden for as long as the inner animator is in place; _cleanupAnimation puts it back to 1.
    iconView->setIconGridImageAlpha(0);
    const auto dimension = zoomScaleDimension();
    innerZoomAnimator_ = std::make_shared<_HTInnerFolderIconZoomAnimator>(
        innerFolderController_, iconView, _HTInnerFolderIconZoomAnimator::ScaleDimension{dimension.x, dimension.y});
    innerZoomAnimator_->setSettings(settings());
    innerZoomAnimator_->prepare();
}

void HTFolderIconZoomAnimator::_setAnimationFraction(float fraction)
{
    HTScaleIconZoomAnimator::_setAnimationFraction(fraction);
    if (auto iconView = folderIconView())
        iconView->setFloatyFolderCrossfadeFraction(fraction);
    // The inner zoom counts the other way: an outer fraction of 0.25 is 0.75 for it.
    if (innerZoomAnimator_)
        innerZoomAnimator_->setFraction(1 - fraction);
}

unsigned HTFolderIconZoomAnimator::_numberOfSignificantAnimations()
{
    // The crossfade and the inner zoom each report to the shared completion once.
    return HTScaleIconZoomAnimator::_numberOfSignificantAnimations() + 2;
}

void HTFolderIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay,
                                                                               Completion shared)
{
    HTScaleIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, shared);
    std::weak_ptr<HTFolderIconView> weakView = folderIconView();
    auto settings = std::dynamic_pointer_cast<HTFolderZoomSettings>(this->settings());
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
        GWUIAnimationFactory::factoryWithSettings(settings->effectiveCrossfadeAnimationSettings()->GWAnimationSettings()),
        delay,
        [weakView, fraction] {
            if (auto view = weakView.lock())
                view->setFloatyFolderCrossfadeFraction(fraction);
        },
        shared);
    // The last user of shared, so it may be moved. Without an inner animator its share of the
    // count is still reported, and false makes the whole request end as unfinished.
    if (innerZoomAnimator_)
        innerZoomAnimator_->animateToFractionAfterDelayWithCompletion(1 - fraction, delay, std::move(shared));
    else
        shared(false);
}

void HTFolderIconZoomAnimator::_cleanupAnimation()
{
    if (auto iconView = folderIconView()) {
        iconView->cleanupAfterFloatyFolderCrossfade();
        iconView->setIconGridImageAlpha(1);
    }
    if (innerZoomAnimator_) {
        innerZoomAnimator_->cleanup();
        innerZoomAnimator_.reset();
    }
    HTScaleIconZoomAnimator::_cleanupAnimation();
}
