/*
 * Moves the icons of an inner folder between their full places and the miniature grid on the
 * folder's icon. Preparation gives each icon view a miniature picture to fade to; after that a
 * zoom fraction drives three things together: icon crossfade, icon transform and folder content
 * fade. Fraction 0 is the open folder and 1 the miniature grid. The fraction can be set directly
 * or animated, and both routes use the same three apply methods. Cleanup undoes the preparation
 * before the base cleans up.
 */
#include "animations/_HTInnerFolderIconZoomAnimator.h"

#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderIconView.h"
#include "iconmodel/HTFolderIcon.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTFolderZoomSettings.h"
#include "toolkit/PWImageView.h"

_HTInnerFolderIconZoomAnimator::_HTInnerFolderIconZoomAnimator(std::shared_ptr<HTFolderController> innerController,
                                                               std::shared_ptr<HTFolderIconView> folderIconView,
                                                               ScaleDimension iconZoomScaleDimension)
    : HTIconZoomAnimator(std::move(innerController)), folderIconView_(std::move(folderIconView)),
      folderIconViewScaleTransform_(FNAffineTransform::scale(iconZoomScaleDimension.x, iconZoomScaleDimension.y)),
      dimension_(iconZoomScaleDimension)
{
    // Stays null when the content view is of another kind; the offset calculation allows for that.
    folderView_ = std::dynamic_pointer_cast<HTFloatyFolderView>(folderController()->contentView());
}

std::shared_ptr<HTFolderZoomSettings> _HTInnerFolderIconZoomAnimator::folderSettings() const
{
    return std::dynamic_pointer_cast<HTFolderZoomSettings>(settings());
}

void _HTInnerFolderIconZoomAnimator::_prepareAnimation()
{
    HTIconZoomAnimator::_prepareAnimation();
    // shared_from_this() needs an animator already owned by a shared_ptr, so the delegate is set
    // here and not in the constructor.
    if (auto list = iconListView())
        list->setLayoutDelegate(std::static_pointer_cast<_HTInnerFolderIconZoomAnimator>(shared_from_this()));
    auto folderIcon = folderIconView_->folderIcon();
    for (const auto& [icon, view] : listIconToViewMap()) {
        // The miniature picture is sized to the icon's full visible image, because the view's
        // transform does the shrinking. Without a folder icon the image view stays empty.
        auto imageView = std::make_shared<PWImageView>(FNRect{{0, 0}, view->iconImageVisibleSize()});
        if (folderIcon)
            imageView->setImage(folderIcon->miniGridCellImageForIcon(icon));
        view->prepareToCrossfadeImageWithViewMaskCornersTrueCrossfade(imageView, false, true);
    }
}

void _HTInnerFolderIconZoomAnimator::_calculateZoomedOffsetScaleForIconWithView(FNPoint* offset, FNPoint* scale,
                                                                                const std::shared_ptr<HTIcon>& icon,
                                                                                const std::shared_ptr<HTIconView>& view) const
{
    // Falls back to the controller's current page when the animator has no list of its own; with
    // no page at all, the index is 0.
    auto page = iconListView() ? iconListView() : folderController()->currentIconListView();
    const std::size_t index = page ? page->indexOfIcon(icon) : 0;
    // The miniature's frame is passed through the folder icon's zoom scale, so sizes and offsets
    // are measured against the icon as zoomed.
    const FNRect mini = folderIconViewScaleTransform_.apply(folderIconView_->visibleImageRelativeFrameForMiniIconAtIndex(index));
    if (scale) {
        const FNSize image = view->iconImageVisibleSize();
        scale->x = mini.size.width / image.width;
        // Height gets its own scale only when the zoom stretches more vertically than
        // horizontally. Dimensions of 1 by 1.5 give a ratio of 1.5 and separate scales; 1 by 1
        // reuses the width's scale, keeping the icon's proportions.
        scale->y = dimension_.y / dimension_.x > 1 ? mini.size.height / image.height : scale->x;
    }
    // Either output may be null. The offset runs from the icon's image centre to the miniature's
    // centre, with (0, 0) standing in for the former when there is no folder view.
    if (offset) {
        const FNPoint center = folderView_ ? folderView_->visibleFolderRelativeImageCenterForIcon(icon) : FNPoint{};
        *offset = {mini.midX() - center.x, mini.midY() - center.y};
    }
}

void _HTInnerFolderIconZoomAnimator::_applyIconTransformForZoomFraction(float fraction)
{
    for (const auto& [icon, view] : listIconToViewMap()) {
        FNPoint offset, scale;
        _calculateZoomedOffsetScaleForIconWithView(&offset, &scale, icon, view);
        // Interpolates from identity to the miniature. A 60 point wide image with a 12 point
        // miniature has scale 0.2, so fraction 0.5 gives 1 + (0.2 - 1) * 0.5 = 0.6 and half the
        // offset.
        view->setTransform({1 + (scale.x - 1) * fraction, 0, 0, 1 + (scale.y - 1) * fraction, fraction * offset.x,
                            fraction * offset.y});
    }
}

void _HTInnerFolderIconZoomAnimator::_applyIconCrossfadeForZoomFraction(float fraction)
{
    for (const auto& [icon, view] : listIconToViewMap())
        view->setImageCrossfadeFadeFraction(fraction);
}

void _HTInnerFolderIconZoomAnimator::_applyFolderFadeForZoomFraction(float fraction)
{
    folderController()->fadeContentForMinificationFraction(fraction);
}

void _HTInnerFolderIconZoomAnimator::_setAnimationFraction(float fraction)
{
    // Applies the steps directly; the animated route below must cover the same three, or the two
    // would end in different states.
    HTIconZoomAnimator::_setAnimationFraction(fraction);
    _applyIconCrossfadeForZoomFraction(fraction);
    _applyIconTransformForZoomFraction(fraction);
    _applyFolderFadeForZoomFraction(fraction);
}

unsigned _HTInnerFolderIconZoomAnimator::_numberOfSignificantAnimations()
{
    // Counts the icon crossfade and the icon transform, the two animations here that receive the
    // shared completion. Change this number whenever another animation is given it or one stops
    // receiving it.
    return HTIconZoomAnimator::_numberOfSignificantAnimations() + 2;
}

void _HTInnerFolderIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay,
                                                                                     Completion shared)
{
    HTIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, shared);
    auto settings = folderSettings();
    auto weakly = [this](void (_HTInnerFolderIconZoomAnimator::*step)(float), float value) {
        return _weakStep(step, value);
    };
    // Each step has its own animation because the timings differ: the crossfade and the folder
    // fade have their own settings, while the transform follows the central factory. All three
    // start after the same delay.
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        GWUIAnimationFactory::factoryWithSettings(settings->effectiveCrossfadeAnimationSettings()->GWAnimationSettings()),
        delay, 2, weakly(&_HTInnerFolderIconZoomAnimator::_applyIconCrossfadeForZoomFraction, fraction), shared);
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        centralAnimationFactory(), delay, 2,
        weakly(&_HTInnerFolderIconZoomAnimator::_applyIconTransformForZoomFraction, fraction), std::move(shared));
    // The folder fade carries no completion, so it is left out of the count and nothing waits for
    // it.
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        GWUIAnimationFactory::factoryWithSettings(settings->innerFolderFadeSettings()->GWAnimationSettings()), delay, 2,
        weakly(&_HTInnerFolderIconZoomAnimator::_applyFolderFadeForZoomFraction, fraction), nullptr);
}

void _HTInnerFolderIconZoomAnimator::_cleanupAnimation()
{
    // Ends the crossfades set up in preparation and detaches the layout delegate while the icon
    // map and list are still in use, leaving the base cleanup for last.
    for (const auto& [icon, view] : listIconToViewMap())
        view->cleanupAfterImageCrossfade();
    if (auto list = iconListView())
        list->setLayoutDelegate(nullptr);
    HTIconZoomAnimator::_cleanupAnimation();
}
