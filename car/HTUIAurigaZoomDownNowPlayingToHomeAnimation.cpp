#include "car/HTUIAurigaZoomDownNowPlayingToHomeAnimation.h"

#include "car/HTAurigaScreenController.h"
#include "toolkit/PWWindow.h"

HTUIAurigaZoomDownNowPlayingToHomeAnimation::~HTUIAurigaZoomDownNowPlayingToHomeAnimation()
{
    aurigaScreenController()->disableNowPlayingHostingForRequester(_animationIdentifier());
}

void HTUIAurigaZoomDownNowPlayingToHomeAnimation::_startAnimation()
{
    PWWindow::_synchronizeDrawing();
    HTUIAurigaZoomDownAppToHomeAnimation::_startAnimation();
}

std::shared_ptr<PWView> HTUIAurigaZoomDownNowPlayingToHomeAnimation::_viewToAnimate()
{
    return aurigaScreenController()->nowPlayingHostViewForRequesterInView(_animationIdentifier(), containerView());
}

void HTUIAurigaZoomDownNowPlayingToHomeAnimation::_disableHosting()
{
    aurigaScreenController()->disableNowPlayingHostingForRequester(_animationIdentifier());
    HTUIAurigaZoomDownAppToHomeAnimation::_disableHosting();
}
