#include "car/HTUIAurigaZoomUpNowPlayingFromHomeAnimation.h"

#include "car/HTAurigaScreenController.h"
#include "car/HTWaitForCarNowPlayingActiveTransaction.h"
#include "toolkit/PWWindow.h"

HTUIAurigaZoomUpNowPlayingFromHomeAnimation::HTUIAurigaZoomUpNowPlayingFromHomeAnimation(
    std::shared_ptr<HTWorkspaceApplication> activatingApp, std::shared_ptr<HTAlert>,
    std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaZoomUpAppFromHomeAnimation(std::move(activatingApp), nullptr, std::move(aurigaScreenController), false)
{
}

HTUIAurigaZoomUpNowPlayingFromHomeAnimation::~HTUIAurigaZoomUpNowPlayingFromHomeAnimation()
{
    aurigaScreenController()->disableNowPlayingHostingForRequester(_animationIdentifier());
}

void HTUIAurigaZoomUpNowPlayingFromHomeAnimation::_setupStartDependencies()
{
    _addStartTransactionDependency(std::make_shared<HTWaitForCarNowPlayingActiveTransaction>(aurigaScreenController(), kNowPlayingTimeout));
}

void HTUIAurigaZoomUpNowPlayingFromHomeAnimation::_startAnimation()
{
    PWWindow::_synchronizeDrawing();
    HTUIAurigaZoomUpAppFromHomeAnimation::_startAnimation();
}

std::shared_ptr<PWView> HTUIAurigaZoomUpNowPlayingFromHomeAnimation::_viewToAnimate()
{
    return aurigaScreenController()->nowPlayingHostViewForRequesterInView(_animationIdentifier(), containerView());
}

void HTUIAurigaZoomUpNowPlayingFromHomeAnimation::_disableHosting()
{
    aurigaScreenController()->disableNowPlayingHostingForRequester(_animationIdentifier());
    HTUIAurigaZoomUpAppFromHomeAnimation::_disableHosting();
}
