/*
 * Zooms the icons of a list by depth instead of by size. Preparation moves the icon views into a
 * zoom view with a perspective, whose anchor is a camera point at the middle of the grid; a
 * fraction then pushes the icons along z and the dock off screen. When animated, each icon gets a
 * spring whose mass depends on its distance from the centre, so the grid moves as a ripple. As
 * layout delegate of the list, the animator keeps the moved views on their grid places until
 * cleanup.
 */
#include "animations/HTCenterIconZoomAnimator.h"

#include "compositing/LYLayer.h"
#include "compositing/LYTransform3D.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconView.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterZoomSettings.h"

#include <cmath>

float HTCenterIconZoomScaleToZPosition(float scale)
{
    // Inverts the perspective's scale of 1 / (1 + kPerspective × z): scale 1 gives z 0, and 0.5
    // gives 1 / kPerspective. The scale must not be 0.
    return float((1.0 / double(scale) - 1.0) / double(HTCenterIconZoomAnimator::kPerspective));
}

std::shared_ptr<HTCenterZoomSettings> HTCenterIconZoomAnimator::centerSettings() const
{
    return std::dynamic_pointer_cast<HTCenterZoomSettings>(settings());
}

void HTCenterIconZoomAnimator::_prepareAnimation()
{
    HTIconZoomAnimator::_prepareAnimation();
    iconZoomedZ_ = kIconZoomedZ;
    auto list = iconListView();
    if (!list)
        return;
    // shared_from_this needs a shared_ptr to own the animator already, so preparation cannot run
    // from a constructor.
    list->setLayoutDelegate(std::static_pointer_cast<HTCenterIconZoomAnimator>(shared_from_this()));
    zoomView_ = std::make_shared<PWView>(list->bounds());
    list->addSubview(zoomView_);
    zoomView_->layer()->setSublayerTransform(LYTransform3D::perspective(kPerspective));
    _calculateCentersAndCameraPosition();
    const FNRect frame = zoomView_->frame();
    const FNSize size = zoomView_->bounds().size;
    // The anchor is a fraction of the size, so a camera x of 160 in a width of 320 gives 0.5; an
    // empty side falls back to the middle. Moving the anchor shifts the layer, which is why the
    // frame is saved before and set again after.
    zoomView_->layer()->setAnchorPoint({size.width != 0 ? cameraPosition_.x / size.width : 0.5,
                                        size.height != 0 ? cameraPosition_.y / size.height : 0.5});
    zoomView_->setFrame(frame);
    for (const auto& [icon, view] : listIconToViewMap()) {
        zoomView_->addSubview(view);
        // The view has a new parent, so its centre has to be worked out again in the zoom view's
        // coordinates.
        _positionViewForIcon(view, icon);
    }
}

void HTCenterIconZoomAnimator::_calculateCentersAndCameraPosition()
{
    auto list = iconListView();
    const std::int32_t columns = list->iconColumnsForCurrentOrientation();
    const std::int32_t rows = list->iconRowsForCurrentOrientation();
    const float k = centerSettings()->centerRowCoordinate();
    // With 5 columns the centre is column 3, and a row setting of 2 becomes 2.5; with 4 columns it
    // is 2.5, between two columns, and the row setting is taken as it is.
    if (columns % 2 == 1) {
        centerRow_ = std::floor(k) + 0.5f;
        centerCol_ = float(columns / 2 + 1);
    } else {
        centerRow_ = k;
        centerCol_ = float(columns / 2) + 0.5f;
    }
    // Keeps the centre inside short grids: with 4 rows, 4.5 becomes 3.5, so that rounding up still
    // gives row 4.
    while (centerRow_ >= float(rows))
        centerRow_ -= 1;
    auto at = [&](double row, double col) {
        return list->centerForIconCoordinate({std::int32_t(row), std::int32_t(col)});
    };
    // A half coordinate averages its two neighbours, so 2.5 lands midway between columns 2 and 3;
    // for a whole one, both terms are the same column.
    const double x = (at(0, std::floor(centerCol_)).x + at(0, std::ceil(centerCol_)).x) / 2;
    const double y = (at(std::floor(centerRow_), 0).y + at(std::ceil(centerRow_), 0).y) / 2;
    cameraPosition_ = zoomView_->convertPointFromView({x, y}, list.get());
}

void HTCenterIconZoomAnimator::_positionViewForIcon(const std::shared_ptr<HTIconView>& view,
                                                    const std::shared_ptr<HTIcon>& icon)
{
    view->setCenter(zoomView_->convertPointFromView(iconListView()->centerForIcon(icon), iconListView().get()));
}

void HTCenterIconZoomAnimator::_applyIconDepth(float fraction)
{
    for (const auto& [icon, view] : listIconToViewMap())
        view->layer()->setZPosition(fraction * iconZoomedZ_);
}

void HTCenterIconZoomAnimator::_setAnimationFraction(float fraction)
{
    HTIconZoomAnimator::_setAnimationFraction(fraction);
    _applyIconDepth(fraction);
    folderController()->setDockOffscreenFraction(fraction);
}

unsigned HTCenterIconZoomAnimator::_numberOfSignificantAnimations()
{
    // Must match the animations that are handed the shared completion: one for each icon and one
    // for the dock if there is one.
    return HTIconZoomAnimator::_numberOfSignificantAnimations() + unsigned(listIconToViewMap().size()) +
           (folderController()->hasDock() ? 1 : 0);
}

void HTCenterIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay,
                                                                               Completion shared)
{
    HTIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, shared);
    const double iconDelay = _iconZoomDelay() + delay;
    // All icons head for the same depth; the ripple comes from their different springs alone.
    const float depth = fraction * iconZoomedZ_;
    for (const auto& [icon, view] : listIconToViewMap()) {
        // Held weakly, so a waiting animation does not keep a view alive; if the view is gone, the
        // step does nothing.
        std::weak_ptr<HTIconView> weakView = view;
        GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            _animationFactoryForIcon(icon), iconDelay, 2,
            [weakView, depth] {
                if (auto view = weakView.lock())
                    view->layer()->setZPosition(depth);
            },
            shared);
    }
    if (folderController()->hasDock()) {
        std::weak_ptr<HTFolderController> weakController = folderController();
        GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            _animationFactoryForDock(), iconDelay, 2,
            [weakController, fraction] {
                if (auto controller = weakController.lock())
                    controller->setDockOffscreenFraction(fraction);
            },
            shared);
    }
}

std::shared_ptr<GWUIAnimationFactory>
HTCenterIconZoomAnimator::_animationFactoryForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    auto settings = centerSettings();
    auto s = settings->centralAnimationSettings();
    const std::int64_t effect = settings->distanceEffect();
    if (effect != 0) {
        const HTIconCoordinate coordinate = iconListView()->coordinateForIcon(icon);
        unsigned hops = 0;
        // From a centre of (2.5, 2.5), the icon at (2, 2) is 0 hops away and the one at (1, 1) is
        // 1 + 1 = 2. An icon that is not found counts as 0.
        if (coordinate.isFound())
            hops = unsigned(std::floor(std::fabs(float(coordinate.row) - centerRow_)) +
                            std::floor(std::fabs(float(coordinate.col) - centerCol_)));
        float mass = s->mass();
        float increment = settings->firstHopIncrement();
        if (hops > 0 && increment > 0) {
            // With mass 1, effect 1, first increment 0.2 and acceleration -0.05, three hops give
            // 1.2, 1.35 and 1.45. The loop ends when the increment is used up, so the mass does
            // not turn back further out; a negative effect makes distant icons lighter.
            for (unsigned hop = 1;; ++hop) {
                mass += increment * float(effect);
                if (hop >= hops)
                    break;
                increment += settings->hopIncrementAcceleration();
                if (increment <= 0)
                    break;
            }
        }
        // A negative effect could take the mass to 0 or below, which a spring cannot use.
        if (mass < 0.1f)
            mass = 0.1f;
        if (mass != s->mass()) {
            // Changes a copy, so one icon's mass does not end up in the settings object the next
            // icon starts from.
            s = s->copy();
            s->setMass(mass);
        }
    }
    return GWUIAnimationFactory::factoryWithSettings(s->GWAnimationSettings());
}

std::shared_ptr<GWUIAnimationFactory> HTCenterIconZoomAnimator::_animationFactoryForDock() const
{
    auto settings = centerSettings();
    auto s = settings->centralAnimationSettings();
    if (s->mass() != settings->dockMass()) {
        s = s->copy();
        s->setMass(settings->dockMass());
    }
    return GWUIAnimationFactory::factoryWithSettings(s->GWAnimationSettings());
}

void HTCenterIconZoomAnimator::iconListViewWouldHaveMovedIcon(HTIconListView& listView,
                                                             const std::shared_ptr<HTIcon>& icon)
{
    // Reports from other lists, or from before the zoom view exists or after cleanup, are ignored.
    if (&listView != iconListView().get() || !zoomView_)
        return;
    if (auto view = iconViewForIcon(icon))
        _positionViewForIcon(view, icon);
}

void HTCenterIconZoomAnimator::iconListViewLayoutInvalidated(HTIconListView& listView)
{
    if (&listView != iconListView().get() || !zoomView_)
        return;
    // A new layout may move any icon, so all the views are placed again; their depth is left as it
    // is.
    for (const auto& [icon, view] : listIconToViewMap())
        _positionViewForIcon(view, icon);
}

void HTCenterIconZoomAnimator::_cleanupAnimation()
{
    enumerateIconsAndIconViewsWithHandler([](const auto&, const auto& view, bool) { view->layer()->setZPosition(0); });
    // Detached before the zoom view goes, so the list no longer reports to an animator that is
    // being taken down. The checks also cover a preparation that stopped early for lack of a list.
    if (auto list = iconListView())
        list->setLayoutDelegate(nullptr);
    if (zoomView_) {
        zoomView_->removeFromSuperview();
        zoomView_.reset();
    }
    HTIconZoomAnimator::_cleanupAnimation();
}
