#include "car/HTUIAurigaStartupToNowPlaying.h"

#include "car/HTAurigaScreenController.h"
#include "car/HTWaitForCarNowPlayingActiveTransaction.h"
#include "toolkit/PWWindow.h"

HTUIAurigaStartupToNowPlaying::HTUIAurigaStartupToNowPlaying(std::shared_ptr<HTWorkspaceApplication> activatingApp,
                                                             std::shared_ptr<PWView>,
                                                             std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaStartupToAppAnimation(std::move(activatingApp), nullptr, std::move(aurigaScreenController))
{
}

void HTUIAurigaStartupToNowPlaying::_setupStartDependencies()
{
    _addStartTransactionDependency(std::make_shared<HTWaitForCarNowPlayingActiveTransaction>(aurigaScreenController(), kNowPlayingTimeout));
}

void HTUIAurigaStartupToNowPlaying::_startAnimation()
{
    PWWindow::_synchronizeDrawing();
    HTUIAurigaStartupToAppAnimation::_startAnimation();
}

std::shared_ptr<PWView> HTUIAurigaStartupToNowPlaying::_createViewToAnimate()
{
    return aurigaScreenController()->nowPlayingHostViewForRequesterInView(_animationIdentifier(), containerView());
}

void HTUIAurigaStartupToNowPlaying::_disableHosting()
{
    aurigaScreenController()->disableNowPlayingHostingForRequester(_animationIdentifier());
}
