/*
 * Holds what gesture handlers share: a factory for the pull-down kind, the links to the banner's
 * controllers and a default that ignores its events.
 */
#include "bulletins/HTBannerGestureHandler.h"

#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerPullDownGestureHandler.h"

// Sets no delegate; until the caller does, displacements reach no one.
std::shared_ptr<HTBannerGestureHandler> HTBannerGestureHandler::pullDownHandlerWithBannerControllerBannerViewController(
    const std::shared_ptr<HTBannerController>& bannerController,
    const std::shared_ptr<HTBannerContainerViewController>& bannerViewController)
{
    return std::make_shared<HTBannerPullDownGestureHandler>(bannerController, bannerViewController);
}

// The banner controller is held weakly because it keeps the handler in gestureHandler_; a strong
// link would keep both alive.
HTBannerGestureHandler::HTBannerGestureHandler(const std::shared_ptr<HTBannerController>& bannerController,
                                               std::shared_ptr<HTBannerContainerViewController> bannerViewController)
    : bannerViewController_(std::move(bannerViewController)), bannerController_(bannerController)
{
}

bool HTBannerGestureHandler::handleGestureTypeStateLocationDisplacementVelocity(int, int, FNPoint, double, double)
{
    return true;
}

std::shared_ptr<HTBannerContextView> HTBannerGestureHandler::bannerView() const
{
    return bannerViewController_ ? bannerViewController_->bannerContextView() : nullptr;
}
