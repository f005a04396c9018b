/*
 * Shows one rectangle of a full-screen zoom view by nesting it in a clipping view that sits at
 * that rectangle.
 */
#include "animations/HTClippedZoomView.h"

#include "animations/HTFullscreenZoomView.h"
#include "foundation/FNAssert.h"

std::shared_ptr<HTClippedZoomView>
HTClippedZoomView::withClippingFrameFullscreenZoomView(const FNRect& clippingFrame,
                                                       std::shared_ptr<HTFullscreenZoomView> zoomView)
{
    FN_ASSERT(zoomView != nullptr, "%s requires a fullscreenZoomViewToClip", __func__);
    auto view = std::make_shared<HTClippedZoomView>(zoomView->bounds());
    view->clippingView_ = std::make_shared<PWView>(clippingFrame);
    view->clippingView_->setClipsToBounds(true);
    view->addSubview(view->clippingView_);
    const FNSize size = zoomView->bounds().size;
    // Cancels the clipping view's origin so the picture stays in place: for a clipping frame at
    // (0, 20) it goes to (0, -20), which cuts off its top 20 points.
    zoomView->setFrame(FNRect::make(-clippingFrame.origin.x, -clippingFrame.origin.y, size.width, size.height));
    view->clippingView_->addSubview(zoomView);
    view->fullscreenZoomViewToClip_ = std::move(zoomView);
    return view;
}
