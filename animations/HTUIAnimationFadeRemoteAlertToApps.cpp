/*
 * Cross-fades two host views, one of the applications and one of the alert, in a separate
 * transition window. _prepareAnimation obtains and stacks them, _startAnimation swaps their
 * alphas, and _cleanupAnimation ends the hosting and takes the views out again. Either view may be
 * missing, so each step tests for it and the transition still completes. The real status bar stays
 * hidden under an assertion from preparation until cleanup or destruction.
 */
#include "animations/HTUIAnimationFadeRemoteAlertToApps.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTAlertTransitionSteps.h"
#include "compositing/LYLayer.h"
#include "core/HTSecureWindow.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTSceneLayoutWindow.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationFadeRemoteAlertToApps::HTUIAnimationFadeRemoteAlertToApps(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    auto workspaceAlert = context ? context->alertToDeactivate() : nullptr;
    // Checked on the entity first, so that the cast below yields an alert and alert_ can be used
    // without a test from here on.
    FN_PARAMETER_ASSERT_TEXT(workspaceAlert && workspaceAlert->representsAlertOfClass<HTRemoteAlertAdapter>(),
                             "[workspaceAlert representsAlertOfClass:[HTRemoteAlertAdapter class]]");
    alert_ = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(workspaceAlert->alert());
    alertManager_ = alert_->alertManager();
}

HTUIAnimationFadeRemoteAlertToApps::~HTUIAnimationFadeRemoteAlertToApps()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
}

double HTUIAnimationFadeRemoteAlertToApps::animationDuration() const
{
    return HTAlertTransitionTabletDuration();
}

std::shared_ptr<PWView> HTUIAnimationFadeRemoteAlertToApps::appContextHostView() const
{
    // Null before preparation, when no scene window was found, and again after cleanup has moved
    // the wrapper out.
    return appContextHostWrapper_ ? appContextHostWrapper_->contextHostView() : nullptr;
}

std::shared_ptr<PWWindow> HTUIAnimationFadeRemoteAlertToApps::_getTransitionWindow()
{
    return HTAlertTransitionSharedWindow("RemoteAlertToApps");
}

void HTUIAnimationFadeRemoteAlertToApps::_setHidden(bool hidden)
{
    // The window is this transition's own, so it is hidden or shown here along with whatever the
    // base class handles.
    _getTransitionWindow()->setHidden(hidden);
    HTUIMainScreenAnimationController::_setHidden(hidden);
}

void HTUIAnimationFadeRemoteAlertToApps::_prepareAnimation()
{
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    // Without a scene manager or window the wrapper stays null, and the alert simply fades out
    // with no application view behind it.
    if (auto sceneWindow = scenes ? scenes->window() : nullptr)
        appContextHostWrapper_ = PWWindow_ht_hostWrapperForUseInWindowHostRequester(sceneWindow, _getTransitionWindow(),
                                                                                    HTFadeRemoteAlertToAppsRequester);
    auto host = alertManager_ ? alertManager_->contextHostManager() : nullptr;
    if (host)
        alertContextHostView_ = host->hostViewForRequesterEnableAndOrderFront(HTFadeRemoteAlertToAppsRequester, true);
    const auto container = containerView();
    if (auto appView = appContextHostView()) {
        container->addSubview(appView);
        // Group opacity makes the layer tree fade as one flattened image; without it overlapping
        // layers would each blend separately and show through one another.
        appView->layer()->setAllowsGroupOpacity(true);
        appView->setAlpha(0);
    }
    // Added after the application view, so it lies in front. At the start the alert covers
    // everything with alpha 1 over 0; _startAnimation takes the pair to 0 and 1.
    if (alertContextHostView_) {
        container->addSubview(alertContextHostView_);
        alertContextHostView_->setAlpha(1);
    }
    HTAlertTransitionHideStatusBar(hideStatusBarAssertion_, _animationIdentifier());
    HTAlertTransitionConfigureFakeStatusBar(HTAlertTransitionHomeScreenStatusBarStyleRequest(), true);
    // The tunnel is switched off during preparation, outside the animation block, so it does not
    // take part in the cross-fade.
    HTAlertTransitionSetWallpaperTunnelActive(*alert_, false);
}

void HTUIAnimationFadeRemoteAlertToApps::_startAnimation()
{
    auto appView = appContextHostView();
    auto alertView = alertContextHostView_;
    auto weak = _weakSelfAs<HTUIAnimationFadeRemoteAlertToApps>();
    PWView::animateWithDurationAnimationsCompletion(
        animationDuration(),
        [appView, alertView] {
            if (appView)
                appView->setAlpha(1);
            if (alertView)
                alertView->setAlpha(0);
            // Called inside the block so that the bar's disappearance is animated with the two
            // views.
            if (auto ui = HTUIController::sharedInstanceIfExists())
                ui->setFakeHearthStatusBarVisible(false);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_noteAnimationDidFinish();
        });
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(animationDuration()));
}

void HTUIAnimationFadeRemoteAlertToApps::_cleanupAnimation()
{
    // A null factory asks for no animation: the cross-fade has already taken the alert out of
    // sight.
    alert_->removeBackgroundStyleWithAnimationFactory(nullptr);
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    // Must name the same requester that _prepareAnimation used to enable hosting, since hosting is
    // granted per requester.
    if (auto host = alertManager_ ? alertManager_->contextHostManager() : nullptr)
        host->disableHostingForRequester(HTFadeRemoteAlertToAppsRequester);
    // Moving the wrapper out leaves the member null, so appContextHostView() stops returning the
    // view and a repeated cleanup skips this part.
    if (auto wrapper = std::move(appContextHostWrapper_)) {
        wrapper->stopHosting();
        // Left in the window above the lock screen it would keep showing the applications.
        if (auto view = wrapper->contextHostView())
            view->removeFromSuperview();
    }
    if (auto alertView = std::move(alertContextHostView_))
        alertView->removeFromSuperview();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
