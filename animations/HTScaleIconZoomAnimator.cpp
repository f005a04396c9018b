/*
 * Zooms a folder view onto one icon by scaling a borrowed view about a computed anchor point.
 * Preparation works out everything that depends on layout: the scale, the anchor, each neighbour's
 * translation, the dock stretch and the starting altitude. After that a single fraction drives the
 * zoom, either set directly step by step or reached through animations, and both ways go through
 * the same two apply methods. Clean-up puts the anchor back and returns the borrowed view, so it
 * has to follow each preparation.
 */
#include "animations/HTScaleIconZoomAnimator.h"

#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTIcon.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTScaleZoomSettings.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>
#include "toolkit/PWApplication.h"

namespace {

// Called from the base-class initialiser, so the page has already been turned, without animation,
// when the base constructor receives the controller.
std::shared_ptr<HTFolderController> showingIcon(std::shared_ptr<HTFolderController> controller,
                                                const std::shared_ptr<HTIcon>& icon)
{
    controller->setCurrentPageIndexToListContainingIconAnimated(icon, false);
    return controller;
}

std::string describe(FNPoint point) { return FNFormat("{%g, %g}", point.x, point.y); }

} // namespace

// The base is initialised before the members, so the helper reads the target icon before it is
// moved into targetIcon_.
HTScaleIconZoomAnimator::HTScaleIconZoomAnimator(std::shared_ptr<HTFolderController> folderController,
                                                 std::shared_ptr<HTIcon> targetIcon)
    : HTIconZoomAnimator(showingIcon(std::move(folderController), targetIcon)), targetIcon_(std::move(targetIcon))
{
    if (targetIcon_)
        setCriticalIconNodeIdentifiers(HTIconNodeIdentifierSet{targetIcon_->nodeIdentifier()});
}

// The cast is unchecked: the settings given to this animator have to be of the scale-zoom type.
std::shared_ptr<HTScaleZoomSettings> HTScaleIconZoomAnimator::scaleSettings() const
{
    return std::static_pointer_cast<HTScaleZoomSettings>(settings());
}

FNRect HTScaleIconZoomAnimator::_zoomedFrame() const { return referenceView()->bounds(); }

FNPoint HTScaleIconZoomAnimator::_zoomedIconCenter() const
{
    const FNRect frame = _zoomedFrame();
    return {frame.midX(), frame.midY()};
}

// When a square zoom is forced, the smaller factor wins, so the image fits inside the zoomed frame
// on both axes. A 60 by 60 image and a 390 by 840 frame give 6.5 and 14, and both become 6.5.
void HTScaleIconZoomAnimator::_setZoomScale(float sx, float sy)
{
    if (_forceSquareZoomDimension())
        sx = sy = std::min(sx, sy);
    zoomScaleDimension_ = {sx, sy};
}

void HTScaleIconZoomAnimator::_prepareAnimation()
{
    HTIconZoomAnimator::_prepareAnimation();
    targetIconView_ = iconViewForIcon(targetIcon_);
    auto view = targetIconView_;
    // The rest of the preparation dereferences this view, so the target needs a view on the shown
    // page or in the dock.
    FN_ASSERT(view != nullptr, "We should always have a target icon view for the target icon: %@",
              targetIcon_ ? targetIcon_->description() : std::string("(null)"));
    const FNRect zoomed = _zoomedFrame();
    const FNSize size = view->iconImageVisibleSize();
    // These raw ratios are kept apart from the stored scale, which may be made square, because the
    // dock stretch below needs the difference between them.
    const float sx = float(zoomed.size.width / size.width);
    const float sy = float(zoomed.size.height / size.height);
    _setZoomScale(sx, sy);
    const double zx = zoomScaleDimension_.x, zy = zoomScaleDimension_.y;

    scalingView_ = referenceView()->borrowScalingView();
    // Both centres are converted into the scaling view's own coordinates, the space in which the
    // anchor is worked out.
    const FNPoint target = scalingView_->convertPointFromView(_zoomedIconCenter(), referenceView().get());
    const FNPoint current = scalingView_->convertPointFromView(view->iconImageCenter(), view.get());
    // Solves fixed + zoom * (current - fixed) = target for the point that stays still. With
    // current 100, target 200 and zoom 3 it is (300 - 200) / 2 = 50, and 50 + 3 * 50 = 200. A zoom
    // of 1 with both centres equal gives 0 / 0, which the NaN check catches.
    const FNPoint fixed{(current.x * zx - target.x) / (zx - 1), (current.y * zy - target.y) / (zy - 1)};
    const FNRect frame = scalingView_->frame();
    const FNRect bounds = scalingView_->bounds();
    if (std::isnan(fixed.x) || std::isnan(fixed.y)) {
        const auto& layer = scalingView_->layer();
        FN_ASSERT(false,
                  "Zoom scaling point anchor is NaN: scalingView: %@, scalingViewLayer origin: %@, scalingViewLayer frame: "
                  "%@, scalingViewAnchor: %@, targetCenter: %@, modelCenter: %@, cameraPosition: %@, scalingViewBounds: "
                  "%@, zoomScaleDimension: %f:%f, zoomedFrame: %@, iconSize: %@, xScale: %f, yScale: %f, targetIconView: "
                  "%@, targetIcon: %@",
                  scalingView_->description(), describe(scalingView_->center()), FNStringFromRect(frame),
                  describe(layer->anchorPoint()), describe(target), describe(current), describe(fixed),
                  FNStringFromRect(bounds), zx, zy, FNStringFromRect(zoomed),
                  FNFormat("{%g, %g}", size.width, size.height), double(sx), double(sy), view->description(),
                  targetIcon_->description());
    }
    // A layer's anchor is a fraction of its bounds, so a fixed point at 50 in a width of 400
    // becomes 0.125.
    scalingView_->layer()->setAnchorPoint({fixed.x / bounds.size.width, fixed.y / bounds.size.height});
    // Changing the anchor shifts the layer around its unchanged position; setting the frame read
    // beforehand puts it back where it was.
    scalingView_->setFrame(frame);

    // Needs the target view and the final zoom scale, both stored above.
    _calculateIconScootch();
    dockStretch_ = 0;
    auto dock = dockListView();
    // Only a zoom limited by width leaves height over for the dock to fill. With factors 5 and 10,
    // a 60-point image and an inset of 20, the stretch is 10 * 60 / 5 - 20 = 100 unscaled points;
    // a negative result becomes 0.
    if (sx < sy && dock && dock->containsIcon(targetIcon_))
        dockStretch_ = std::max(0.0f, float(sy * size.height / sx - dock->topIconInset()));
    naturalVisualAltitude_ = float(view->visualAltitude());
}

void HTScaleIconZoomAnimator::_calculateIconScootch()
{
    iconScootch_ = {};
    const FNSize reference = referenceView()->bounds().size;
    const FNSize image = targetIconView()->iconImageVisibleSize();
    const FNPoint center = preparedZoomedIconCenter_ = _zoomedIconCenter();
    const double zx = zoomScaleDimension_.x, zy = zoomScaleDimension_.y;
    // Runs only when the zoomed image is narrower than the reference view, which also keeps the
    // divisor of share above zero. With a reference width of 400, an image of 60 and zoom 5, the
    // image grows to 300. A centre at 200 gives share 0.5, free is 80 - 60 = 20, and each side
    // gets 10, which the scaling view enlarges to the 50 points left beside the image.
    if (reference.width / image.width > zx) {
        const double zoomedWidth = image.width * zx;
        const double share = (center.x - zoomedWidth / 2) / (reference.width - zoomedWidth);
        const double free = reference.width / zx - image.width;
        // The negative sign works together with the exchange of left and right in
        // _scootchForCoordinate: in a right-to-left layout lower columns move right and higher
        // ones left. Changing one without the other would push icons towards the target.
        const double sign = PWApplication::userInterfaceLayoutDirection() == 1 ? -1 : 1;
        iconScootch_.left = float(sign * free * share);
        iconScootch_.right = float(sign * free * (1 - share));
    }
    if (reference.height / image.height > zy) {
        const double zoomedHeight = image.height * zy;
        const double share = (center.y - zoomedHeight / 2) / (reference.height - zoomedHeight);
        const double free = reference.height / zy - image.height;
        iconScootch_.top = float(free * share);
        iconScootch_.bottom = float(free * (1 - share));
    }
    mainListCenterCoordinate_ = {};
    dockListCenterCoordinate_ = {};
    auto page = iconListView();
    auto dock = dockListView();
    if (page && page->containsIcon(targetIcon_)) {
        mainListCenterCoordinate_ = page->coordinateForIcon(targetIcon_);
    } else if (dock && dock->containsIcon(targetIcon_)) {
        dockListCenterCoordinate_ = dock->coordinateForIcon(targetIcon_);
        // For a target in the dock, the page's centre row is put past its last row: six rows give
        // 7, so the page's icons count as above the target and move up. Without a page, kNotFound
        // switches the row comparison off.
        mainListCenterCoordinate_.row = page ? page->iconRowsForCurrentOrientation() + 1 : HTIconCoordinate::kNotFound;
    }
    scootchedViews_.clear();
    scootchedViews_.reserve(listIconCount() + dockIconCount());
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
    for (const bool inDock : {false, true}) {
        const auto& list = inDock ? dock : page;
        const auto& map = inDock ? dockIconToViewMap() : listIconToViewMap();
        const HTIconCoordinate center = inDock ? dockListCenterCoordinate_ : mainListCenterCoordinate_;
        std::vector<HTIconCoordinate> coordinates;
        if (list) {
            // The map holds the list's icons in its order: one walk along the list places them all.
            std::vector<const HTIcon*> icons;
            icons.reserve(map.size());
            for (const auto& entry : map)
                icons.push_back(entry.first.get());
            coordinates = list->coordinatesForIconsInOrder(icons);
        }
        // Views whose list is missing are still recorded, with a zero translation.
        for (std::size_t index = 0; index < map.size(); ++index)
            scootchedViews_.emplace_back(map[index].second, list ? _scootchForCoordinate(coordinates[index], center, rightToLeft)
                                                                 : FNPoint{});
    }
}

// Looks the icon's place up afresh instead of reading the prepared translations, but relies on the
// amounts and centres that preparation stored.
FNPoint HTScaleIconZoomAnimator::_scootchForIconInDock(const std::shared_ptr<HTIcon>& icon, bool inDock) const
{
    auto list = inDock ? dockListView() : iconListView();
    if (!list)
        return {};
    return _scootchForCoordinate(list->coordinateForIcon(icon), inDock ? dockListCenterCoordinate_ : mainListCenterCoordinate_,
                                 PWApplication::userInterfaceLayoutDirection() == 1);
}

FNPoint HTScaleIconZoomAnimator::_scootchForCoordinate(HTIconCoordinate coordinate, HTIconCoordinate center,
                                                       bool rightToLeft) const
{
    FNPoint scootch;
    // An axis without a known centre gives no movement, and neither does sharing the centre's
    // column or row, so the target itself stays put.
    if (center.col != HTIconCoordinate::kNotFound) {
        if (coordinate.col < center.col)
            scootch.x = -(rightToLeft ? iconScootch_.right : iconScootch_.left);
        else if (coordinate.col > center.col)
            scootch.x = rightToLeft ? iconScootch_.left : iconScootch_.right;
    }
    if (center.row != HTIconCoordinate::kNotFound) {
        if (coordinate.row < center.row)
            scootch.y = -iconScootch_.top;
        else if (coordinate.row > center.row)
            scootch.y = iconScootch_.bottom;
    }
    return scootch;
}

void HTScaleIconZoomAnimator::_applyZoomFraction(float fraction)
{
    // Interpolates from 1 at fraction 0 to the full zoom at fraction 1: with zoom 5, fraction 0.5
    // gives 1 - 0.5 * (1 - 5) = 3.
    if (scalingView_)
        scalingView_->setTransform(FNAffineTransform::scale(1 - fraction * (1 - zoomScaleDimension_.x),
                                                            1 - fraction * (1 - zoomScaleDimension_.y)));
    for (const auto& [view, scootch] : scootchedViews_)
        view->setTransform(FNAffineTransform::translation(fraction * scootch.x, fraction * scootch.y));
    folderController()->setDockVerticalStretch(fraction * dockStretch_);
    if (const auto& view = targetIconView()) {
        auto superview = view->superview();
        // The zoomed altitude is given relative to the window, so it is converted for the
        // superview before being blended with the altitude saved at preparation.
        const double target =
            superview ? superview->convertVisualAltitudeFromView(_zoomedVisualAltitude(), view->window().get())
                      : _zoomedVisualAltitude();
        view->setVisualAltitude(naturalVisualAltitude_ + fraction * (target - naturalVisualAltitude_));
    }
}

void HTScaleIconZoomAnimator::_applyOuterFadeFraction(float fraction)
{
    folderController()->fadeContentForMagnificationFraction(fraction);
}

void HTScaleIconZoomAnimator::_setAnimationFraction(float fraction)
{
    HTIconZoomAnimator::_setAnimationFraction(fraction);
    _applyZoomFraction(fraction);
    _applyOuterFadeFraction(fraction);
}

// The extra one is the zoom animation, which is handed the shared completion; the outer fade gets
// no completion and is not counted. Keep this number in step with the method below.
unsigned HTScaleIconZoomAnimator::_numberOfSignificantAnimations()
{
    return HTIconZoomAnimator::_numberOfSignificantAnimations() + 1;
}

void HTScaleIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay,
                                                                              Completion shared)
{
    HTIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, shared);
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        centralAnimationFactory(), delay, 2, _weakStep(&HTScaleIconZoomAnimator::_applyZoomFraction, fraction),
        std::move(shared));
    // The fade runs on its own settings here, whereas direct stepping gives it the same fraction
    // as the zoom.
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayActions(
        GWUIAnimationFactory::factoryWithSettings(scaleSettings()->outerFolderFadeSettings()->GWAnimationSettings()),
        delay, _weakStep(&HTScaleIconZoomAnimator::_applyOuterFadeFraction, fraction));
}

void HTScaleIconZoomAnimator::_cleanupAnimation()
{
    if (scalingView_) {
        // As in preparation, the frame is read before the anchor changes and set again afterwards,
        // so the view is handed back without a jump. The null check keeps a repeated clean-up from
        // returning it twice.
        const FNRect frame = scalingView_->frame();
        scalingView_->layer()->setAnchorPoint({0.5, 0.5});
        scalingView_->setFrame(frame);
        referenceView()->returnScalingView();
        scalingView_.reset();
    }
    scootchedViews_.clear();
    targetIconView_.reset();
    HTIconZoomAnimator::_cleanupAnimation();
}
