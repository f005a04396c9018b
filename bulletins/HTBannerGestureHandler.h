#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>

class HTBannerContainerViewController;
class HTBannerContextView;
class HTBannerController;
class HTBannerGestureHandler;

// Hears where a drag puts the banner; the banner target.
class HTBannerGestureHandlerDelegate {
public:
    virtual ~HTBannerGestureHandlerDelegate() = default;
    virtual void handlerPulledBannerByDisplacement(HTBannerGestureHandler& handler, double displacement) = 0;
};

// Turns one gesture on a banner into displacements of it. The banner target makes one at the
// start of each gesture and feeds it the gesture's events until it says it is done. This base
// is done at once.
class HTBannerGestureHandler : public FNObject {
public:
    static std::shared_ptr<HTBannerGestureHandler> pullDownHandlerWithBannerControllerBannerViewController(
        const std::shared_ptr<HTBannerController>& bannerController,
        const std::shared_ptr<HTBannerContainerViewController>& bannerViewController);

    HTBannerGestureHandler(const std::shared_ptr<HTBannerController>& bannerController,
                           std::shared_ptr<HTBannerContainerViewController> bannerViewController);

    // State is the toolkit's (1 began, 2 changed, 3 ended, 4 cancelled, 5 failed); the location
    // is in the window, displacement and velocity vertical. True when done with the gesture.
    virtual bool handleGestureTypeStateLocationDisplacementVelocity(int type, int state, FNPoint location,
                                                                    double displacement, double velocity);
    virtual void invalidate() {}

    const std::shared_ptr<HTBannerContainerViewController>& bannerViewController() const { return bannerViewController_; }
    std::shared_ptr<HTBannerController> bannerController() const { return bannerController_.lock(); }
    std::shared_ptr<HTBannerContextView> bannerView() const;
    std::shared_ptr<HTBannerGestureHandlerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTBannerGestureHandlerDelegate>& delegate) { delegate_ = delegate; }

private:
    std::shared_ptr<HTBannerContainerViewController> bannerViewController_;
    std::weak_ptr<HTBannerController> bannerController_;
    std::weak_ptr<HTBannerGestureHandlerDelegate> delegate_;
};
