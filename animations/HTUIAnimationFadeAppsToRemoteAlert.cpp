/*
 * Cross-fades from the applications' hosted scene window to a hosted view of the remote alert,
 * inside a transition window of its own. Preparing asks for the hosting and stacks the views,
 * starting changes their alphas, and the clean-up stops the hosting and takes both host views out.
 * The application host view may be missing, and whether it exists decides when the wallpaper
 * tunnel is turned on. The fake status bar takes part only when applications are being
 * deactivated.
 */
#include "animations/HTUIAnimationFadeAppsToRemoteAlert.h"

#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTAlertTransitionSteps.h"
#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "core/HTSecureWindow.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTSceneLayoutWindow.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationFadeAppsToRemoteAlert::HTUIAnimationFadeAppsToRemoteAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    auto workspaceAlert = context ? context->alertToActivate() : nullptr;
    alertManager_ = std::dynamic_pointer_cast<HTMainAlertManager>(HTAlertTransitionAlertManager(workspaceAlert ? workspaceAlert->alert() : nullptr));
    FN_PARAMETER_ASSERT_TEXT(alertManager_, "[alertManager isKindOfClass:[HTMainAlertManager class]]");
    // Checked before the cast below, since later steps use alert_ without testing it for null.
    FN_PARAMETER_ASSERT_TEXT(workspaceAlert->representsAlertOfClass<HTRemoteAlertAdapter>(),
                             "[workspaceAlert representsAlertOfClass:[HTRemoteAlertAdapter class]]");
    alert_ = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(workspaceAlert->alert());
}

HTUIAnimationFadeAppsToRemoteAlert::~HTUIAnimationFadeAppsToRemoteAlert()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
}

double HTUIAnimationFadeAppsToRemoteAlert::animationDuration() const
{
    return alert_->disablesFadeInAnimation() ? 0 : HTAlertTransitionTabletDuration();
}

std::shared_ptr<PWView> HTUIAnimationFadeAppsToRemoteAlert::appContextHostView() const
{
    // Null before preparation, when there was no scene window to host, and again after the
    // clean-up, which moves the wrapper out of its member.
    return appContextHostWrapper_ ? appContextHostWrapper_->contextHostView() : nullptr;
}

std::shared_ptr<PWWindow> HTUIAnimationFadeAppsToRemoteAlert::_getTransitionWindow()
{
    return HTAlertTransitionSharedWindow("AppsToRemoteAlert");
}

void HTUIAnimationFadeAppsToRemoteAlert::_setHidden(bool hidden)
{
    // The transition window belongs to this animation rather than to the base class, so it is
    // shown or hidden here before the base does its part.
    _getTransitionWindow()->setHidden(hidden);
    HTUIMainScreenAnimationController::_setHidden(hidden);
}

void HTUIAnimationFadeAppsToRemoteAlert::_prepareAnimation()
{
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto sceneWindow = scenes ? scenes->window() : nullptr;
    if (sceneWindow)
        appContextHostWrapper_ = PWWindow_ht_hostWrapperForUseInWindowHostRequester(sceneWindow, _getTransitionWindow(),
                                                                                    HTFadeAppToRemoteAlertRequester);
    // Hosting is enabled under this requester, and the clean-up must disable it under the same
    // one.
    if (auto host = alertManager_->contextHostManager())
        alertContextHostView_ = host->hostViewForRequesterEnableAndOrderFront(HTFadeAppToRemoteAlertRequester, true);
    accessoryHostViews_ = alertManager_->hostedAccessoryViewsForAlert(alert_);
    auto appView = appContextHostView();
    const auto container = containerView();
    // The order of adding sets the stacking: applications at the back, then the accessory views,
    // then the alert, which starts at alpha 0 and so fades in over both.
    if (appView) {
        container->addSubview(appView);
        // Rasterizing makes the layer fade as one flat image, so overlapping content inside it
        // doesn't show through itself halfway.
        HTSetLayerRasterizes(appView->layer(), true);
        appView->setAlpha(1);
    }
    for (const auto& accessory : accessoryHostViews_) {
        container->addSubview(accessory);
        accessory->setAlpha(1);
    }
    if (alertContextHostView_) {
        container->addSubview(alertContextHostView_);
        alertContextHostView_->setAlpha(0);
    }
    // With no application leaving, the status bar is left as it is and the assertion is not taken
    // here; _startAnimation tests the same condition before animating the fake bar.
    if (!deactivatingApps().empty()) {
        HTAlertTransitionHideStatusBar(hideStatusBarAssertion_, _animationIdentifier());
        auto primary = deactivatingApp();
        auto application = primary ? primary->application() : nullptr;
        HTAlertTransitionConfigureFakeStatusBar(application ? application->effectiveStatusBarStyleRequest() : nullptr, true);
    }
}

void HTUIAnimationFadeAppsToRemoteAlert::_startAnimation()
{
    const double duration = animationDuration();
    auto alert = alert_;
    // Copies for the blocks, because the clean-up empties the members while the completion still
    // has to know whether there was an application view.
    auto appView = appContextHostView();
    auto alertView = alertContextHostView_;
    auto accessories = accessoryHostViews_;
    auto weak = _weakSelfAs<HTUIAnimationFadeAppsToRemoteAlert>();
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [alert, appView, alertView, accessories] {
            // With no application view the tunnel comes on together with the fade. With one, it
            // waits for the completion, when the applications have faded out. The two tests
            // exclude each other, so it is turned on once at most.
            if (!appView && alert->wantsWallpaperTunnel())
                HTAlertTransitionSetWallpaperTunnelActive(*alert, true);
            if (appView)
                appView->setAlpha(0);
            if (alertView)
                alertView->setAlpha(1);
            // Behind an opaque alert the accessory views can stay at alpha 1; behind a translucent
            // one they would show through.
            if (alert->hasTranslucentBackground())
                for (const auto& accessory : accessories)
                    accessory->setAlpha(0);
        },
        [weak, alert, appView](bool) {
            // Stands outside the weak check, so the tunnel is turned on even if the controller has
            // gone by then.
            if (appView && alert->wantsWallpaperTunnel())
                HTAlertTransitionSetWallpaperTunnelActive(*alert, true);
            if (auto self = weak.lock())
                self->_animationFinished();
        });
    HTAlertTransitionApplyRequestedBackgroundStyle(*alert_, alert_->requestedBackgroundStyle(), duration);
    // The fake bar was set up with the leaving application's style and ends in the home screen's,
    // not in a style taken from the alert.
    if (!deactivatingApps().empty())
        HTAlertTransitionAnimateFakeStatusBar(HTAlertTransitionHomeScreenStatusBarStyleRequest(), duration);
    HTAlertTransitionMoveAlertItemsToPending();
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(duration));
}

void HTUIAnimationFadeAppsToRemoteAlert::_animationFinished()
{
    HTAlertTransitionDismissOverlays();
    _noteAnimationDidFinish();
}

void HTUIAnimationFadeAppsToRemoteAlert::_cleanupAnimation()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    // Moving the wrapper out leaves the member null, so a second clean-up skips this block.
    if (auto wrapper = std::move(appContextHostWrapper_)) {
        wrapper->stopHosting();
        // Left in the window above the lock screen it would keep showing the applications.
        if (auto view = wrapper->contextHostView())
            view->removeFromSuperview();
    }
    if (auto host = alertManager_->contextHostManager())
        host->disableHostingForRequester(HTFadeAppToRemoteAlertRequester);
    // Taken out of the container only after its hosting has been disabled, and the member is
    // emptied in the same step.
    if (auto alertView = std::move(alertContextHostView_))
        alertView->removeFromSuperview();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
