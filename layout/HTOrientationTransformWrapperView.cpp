/*
 * Keeps a single inner view, created on demand, turned and sized to suit the wrapper's bounds and
 * its pair of orientations. Setters and overridden geometry methods store or forward their change
 * first and then run one shared geometry pass, which does nothing until the inner view exists.
 * Content views get their frames from that same pass, so a frame set on them elsewhere lasts only
 * until the next one.
 */
#include "layout/HTOrientationTransformWrapperView.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "layout/HTLayoutState.h"
#include "layout/_HTOrientationTransformedContentView.h"
#include "toolkit/PWViewController.h"

#include <numbers>
#include <utility>

namespace {

// Any value other than 2, 3 or 4 counts as upright, so an unknown orientation gives no turn and no
// error.
double rotationDegrees(int orientation)
{
    switch (orientation) {
    case 2:
        return 180;
    case 3:
        return 90;
    case 4:
        return -90;
    default:
        return 0;
    }
}

} // namespace

HTOrientationTransformWrapperView::HTOrientationTransformWrapperView(const FNRect& frame) : PWView(frame)
{
}

const std::shared_ptr<_HTOrientationTransformedContentView>& HTOrientationTransformWrapperView::_transformedView()
{
    if (!transformedView_) {
        transformedView_ = std::make_shared<_HTOrientationTransformedContentView>(bounds());
        transformedView_->setContentOrientation(contentOrientation_);
        addSubview(transformedView_);
        // transformedView_ has to be set by now, because _updateGeometry returns at once without
        // it.
        _updateGeometry();
    }
    return transformedView_;
}

void HTOrientationTransformWrapperView::setContentOrientation(int orientation)
{
    if (orientation == contentOrientation_)
        return;
    contentOrientation_ = orientation;
    // With no inner view yet the value is just stored, and _transformedView passes it on when it
    // creates one.
    if (transformedView_)
        transformedView_->setContentOrientation(orientation);
    _updateGeometry();
}

void HTOrientationTransformWrapperView::setContainerOrientation(int orientation)
{
    if (orientation == containerOrientation_)
        return;
    containerOrientation_ = orientation;
    _updateGeometry();
}

void HTOrientationTransformWrapperView::addContentView(const std::shared_ptr<PWView>& view)
{
    _transformedView()->addSubview(view);
    // The geometry pass also sets the subviews' frames, so it runs again after the new view has
    // joined them.
    _updateGeometry();
}

const std::vector<std::shared_ptr<PWView>>& HTOrientationTransformWrapperView::contentViews() const
{
    // The method returns a reference, so the empty case needs a vector that outlives the call.
    static const std::vector<std::shared_ptr<PWView>> none;
    return transformedView_ ? transformedView_->subviews() : none;
}

FNAffineTransform HTOrientationTransformWrapperView::_transformForContainerOrientationContentOrientation(
    int containerOrientation, int contentOrientation)
{
    if (containerOrientation == contentOrientation)
        return FNAffineTransform::identity();
    // Container 1 with content 3 gives 90 - 0 = 90; container 3 with content 4 gives -90 - 90 =
    // -180, a half turn.
    const double degrees = rotationDegrees(contentOrientation) - rotationDegrees(containerOrientation);
    return PWIntegralTransform(FNAffineTransform::rotation(degrees * std::numbers::pi / 180));
}

void HTOrientationTransformWrapperView::setFrame(const FNRect& frame)
{
    PWView::setFrame(frame);
    _updateGeometry();
}

void HTOrientationTransformWrapperView::setBounds(const FNRect& bounds)
{
    PWView::setBounds(bounds);
    _updateGeometry();
}

void HTOrientationTransformWrapperView::setCenter(FNPoint center)
{
    PWView::setCenter(center);
    _updateGeometry();
}

void HTOrientationTransformWrapperView::layoutSubviews()
{
    PWView::layoutSubviews();
    _updateGeometry();
}

FNSize HTOrientationTransformWrapperView::sizeThatFits(FNSize) const
{
    // The proposed size is ignored. The frame is measured in the wrapper's space, so after a
    // quarter turn it is the turned extent, not the inner bounds.
    return transformedView_ ? transformedView_->frame().size : bounds().size;
}

void HTOrientationTransformWrapperView::_updateGeometry()
{
    if (!transformedView_)
        return;
    const FNRect container = bounds();
    FNSize size = container.size;
    if (containerOrientation_ == contentOrientation_) {
        // The turn is cleared before the frame is set, because a frame does not size a view
        // reliably while a rotation is in force.
        transformedView_->setTransform(FNAffineTransform::identity());
        transformedView_->setFrame(container);
    } else {
        // Sides swap only between portrait and landscape: a 400 by 800 container with landscape
        // content gives 800 by 400, which covers 400 by 800 once turned. A half turn keeps the
        // size.
        if (PWInterfaceOrientationIsLandscape(containerOrientation_) != PWInterfaceOrientationIsLandscape(contentOrientation_))
            std::swap(size.width, size.height);
        transformedView_->setTransform(
            _transformForContainerOrientationContentOrientation(containerOrientation_, contentOrientation_));
        // Unlike the frame, centre and bounds do not depend on the transform, so they can place
        // and size a turned view.
        transformedView_->setCenter({container.midX(), container.midY()});
        transformedView_->setBounds({container.origin, size});
    }
    for (const auto& view : transformedView_->subviews())
        view->setFrame({container.origin, size});
}

std::string HTOrientationTransformWrapperView::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(FNStringFromRect(frame()), "frame");
    builder->appendString(HTInterfaceOrientationName(containerOrientation_), "container");
    return builder->build();
}
