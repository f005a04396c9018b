/*
 * Shows the main display's scene window through a host view inside the animation's container, and
 * swaps the real status bar for a fake one while applications deactivate. Preparation creates the
 * host and hides the bar, and cleanup undoes both before handing over to the base class. The host
 * wrapper and the status bar assertion are the state these steps share.
 */
#include "animations/HTUIAnimationAppsAlertZoom.h"

#include "animations/HTAlertTransitionSteps.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "layout/HTSceneLayoutWindow.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

HTUIAnimationAppsAlertZoom::HTUIAnimationAppsAlertZoom(std::shared_ptr<HTWorkspaceTransitionRequest> request, std::string requester,
                                                       std::shared_ptr<HTWorkspaceApplication> primaryApp)
    : HTUIMainScreenAnimationController(std::move(request)), requester_(std::move(requester)), primaryApp_(std::move(primaryApp))
{
}

HTUIAnimationAppsAlertZoom::~HTUIAnimationAppsAlertZoom()
{
    // Covers a controller destroyed without its cleanup having run, which would otherwise leave
    // the assertion to its own destruction.
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
}

std::shared_ptr<PWView> HTUIAnimationAppsAlertZoom::appContextHostView() const
{
    return appContextHostWrapper_ ? appContextHostWrapper_->contextHostView() : nullptr;
}

void HTUIAnimationAppsAlertZoom::_prepareZoomFrom(double scale, double alpha, const std::shared_ptr<PWStatusBarStyleRequest>& fakeBarStyle)
{
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    if (auto sceneWindow = scenes ? scenes->window() : nullptr)
        appContextHostWrapper_ = PWWindow_ht_hostWrapperForUseInWindowHostRequester(sceneWindow, _getTransitionWindow(), requester_);
    // Without a scene manager, a window or a wrapper there is no host view, and the status bar
    // part below still runs.
    if (auto view = appContextHostView()) {
        containerView()->addSubview(view);
        view->setTransform(FNAffineTransform::scale(scale, scale));
        view->setAlpha(alpha);
    }
    // With no application deactivating, the real status bar is left as it is and no fake one is
    // set up.
    if (deactivatingApps().empty())
        return;
    HTAlertTransitionHideStatusBar(hideStatusBarAssertion_, _animationIdentifier());
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->configureFakeHearthStatusBarWithStyleRequest(fakeBarStyle);
}

void HTUIAnimationAppsAlertZoom::_animateFakeStatusBar(long style, double duration)
{
    auto ui = HTUIController::sharedInstanceIfExists();
    // Without a fake bar, as when nothing was deactivating, there is nothing to move.
    if (!ui || !ui->_fakeHearthStatusBar())
        return;
    auto parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
    parameters->setDuration(duration);
    ui->animateFakeStatusBarToStyleRequestWithParameters(ui->fakeStatusBarStyleRequestForStyle(style), parameters);
}

void HTUIAnimationAppsAlertZoom::_cleanupAnimation()
{
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->removeFakeHearthStatusBar();
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    // Moving the wrapper out empties the member, so appContextHostView() gives null from here on
    // and a repeated cleanup skips this block. The local keeps the wrapper alive until its view is
    // out of the container.
    if (auto wrapper = std::move(appContextHostWrapper_)) {
        wrapper->stopHosting();
        if (auto view = wrapper->contextHostView())
            view->removeFromSuperview();
    }
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
