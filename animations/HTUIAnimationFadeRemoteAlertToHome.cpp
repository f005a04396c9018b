/*
 * Fades a remote alert's own view out over the home screen while its background style, the icon
 * rows and a fake status bar change over the same duration. _prepareAnimation hides the real bar,
 * shows the fake one in the present style and records the style to end in; _startAnimation
 * animates towards that style. Cleanup stops the hosting of the scene window and brings the real
 * bar back, which the destructor also does.
 */
#include "animations/HTUIAnimationFadeRemoteAlertToHome.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTAlertTransitionSteps.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTSceneLayoutWindow.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "homescreen/HTIconController.h"

HTUIAnimationFadeRemoteAlertToHome::HTUIAnimationFadeRemoteAlertToHome(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    auto remoteAlert = context && context->alertToDeactivate() ? context->alertToDeactivate()->alert() : nullptr;
    // A missing alert and one of another class both come out of the cast as null, so the one
    // assertion covers both.
    alert_ = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(remoteAlert);
    FN_PARAMETER_ASSERT_TEXT(alert_, "[remoteAlert isKindOfClass:[HTRemoteAlertAdapter class]]");
    alertManager_ = alert_->alertManager();
}

HTUIAnimationFadeRemoteAlertToHome::~HTUIAnimationFadeRemoteAlertToHome()
{
    // Covers a controller destroyed before cleanup, which would otherwise leave the status bar
    // hidden for as long as the assertion is held elsewhere.
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
}

double HTUIAnimationFadeRemoteAlertToHome::animationDuration() const
{
    return HTAlertTransitionTabletDuration();
}

// The home screen's style is read twice on purpose, on either side of the call that lets overrides
// apply again. If the first read gave 1 and the second 2, the fake bar would be set up in 1 and
// then animated to 2; reading only once would lose one end of that change.
void HTUIAnimationFadeRemoteAlertToHome::_prepareAnimation()
{
    HTAlertTransitionHideStatusBar(hideStatusBarAssertion_, _animationIdentifier());
    auto hearth = Hearth::sharedApplicationIfExists();
    if (auto ui = HTUIController::sharedInstanceIfExists(); ui && hearth)
        ui->configureFakeHearthStatusBarWithDefaultStyleRequestForStyle(hearth->currentHomescreenStatusBarStyle());
    alert_->noteShouldStopDisablingStatusBarOverrides();
    // The alert no longer cancels the overrides, so the home screen's style may have changed.
    targetStatusBarStyle_ = hearth ? hearth->currentHomescreenStatusBarStyle() : 0;
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    if (auto sceneWindow = scenes ? scenes->window() : nullptr)
        appHostWrapper_ = PWWindow_ht_hostWrapperForUseInWindowHostRequester(sceneWindow, _getTransitionWindow(),
                                                                            HTFadeRemoteAlertToHomeHostRequester);
    // The hosted applications are kept invisible, as the fade works on the alert's own view.
    if (appHostWrapper_ && appHostWrapper_->contextHostView())
        appHostWrapper_->contextHostView()->setAlpha(0);
}

void HTUIAnimationFadeRemoteAlertToHome::_startAnimation()
{
    // Read once so that the fade, the background, the icon rows, the status bar and the reported
    // settings share one value.
    const double duration = animationDuration();
    auto alert = alert_;
    auto weak = _weakSelfAs<HTUIAnimationFadeRemoteAlertToHome>();
    // The block holds the alert strongly, as it needs its view; the completion holds the
    // controller weakly and does nothing once that is gone.
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, HTAlertTransitionFadeOptions,
        [alert] {
            HTAlertTransitionSetWallpaperTunnelActive(*alert, false);
            alert->view()->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_noteAnimationDidFinish();
        });
    // Given a factory with the fade's duration, so that the background leaves together with the
    // view rather than at once.
    alert_->removeBackgroundStyleWithAnimationFactory(GWUIAnimationFactory::factoryWithDuration(duration));
    if (auto icons = HTIconController::sharedInstance())
        icons->updateNumberOfRowsWithDuration(duration);
    auto ui = HTUIController::sharedInstanceIfExists();
    // Without a UI controller no style request can be made, and null is passed in its place.
    HTAlertTransitionAnimateFakeStatusBar(ui ? ui->fakeStatusBarStyleRequestForStyle(targetStatusBarStyle_) : nullptr, duration);
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(duration));
}

void HTUIAnimationFadeRemoteAlertToHome::_cleanupAnimation()
{
    // The wrapper is moved into a local, so the member is null afterwards and a second cleanup
    // does not stop the hosting again.
    if (auto wrapper = std::move(appHostWrapper_))
        wrapper->stopHosting();
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
