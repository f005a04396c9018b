#pragma once

#include "animations/HTZoomView.h"

class HTFullscreenZoomView;

// A full-screen picture of which only one rectangle shows, in its own place (a live view with the
// application's status-bar area cut away).
class HTClippedZoomView : public HTZoomView {
public:
    using HTZoomView::HTZoomView;

    static std::shared_ptr<HTClippedZoomView>
    withClippingFrameFullscreenZoomView(const FNRect& clippingFrame, std::shared_ptr<HTFullscreenZoomView> zoomView);

    const std::shared_ptr<HTFullscreenZoomView>& fullscreenZoomViewToClip() const { return fullscreenZoomViewToClip_; }
    const std::shared_ptr<PWView>& clippingView() const { return clippingView_; }

private:
    std::shared_ptr<HTFullscreenZoomView> fullscreenZoomViewToClip_;
    std::shared_ptr<PWView> clippingView_;
};
