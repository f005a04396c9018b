/*
 * Fades a remote alert's own view in from alpha 0 to 1 while the status bar changes to suit it.
 * The constructor settles two things the later steps follow: whether the fake status bar starts
 * out shown, and how long the fade may take. It also changes the alert's status bar rights at
 * once, before any animation is prepared. Starting the animation leads through its completion to
 * _animationFinished, which dismisses overlays and then reports the end.
 */
#include "animations/HTUIAnimationFadeAlertToRemoteAlert.h"

#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTAlertTransitionSteps.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWSettingFlag.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

// The activation flag by which an alert asks that what it covers animate away.
constexpr int kAnimateOthersSuspensionSetting = 51;

} // namespace

HTUIAnimationFadeAlertToRemoteAlert::HTUIAnimationFadeAlertToRemoteAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    auto activating = context ? context->alertToActivate() : nullptr;
    auto remoteAlert = activating ? activating->alert() : nullptr;
    // Null when the manager is of another class, which the assertion below catches; the remote
    // alert is cast and checked in the same way.
    alertManager_ = std::dynamic_pointer_cast<HTMainAlertManager>(HTAlertTransitionAlertManager(remoteAlert));
    FN_PARAMETER_ASSERT_TEXT(alertManager_, "[alertManager isKindOfClass:[HTMainAlertManager class]]");
    remoteAlert_ = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(remoteAlert);
    FN_PARAMETER_ASSERT_TEXT(remoteAlert_, "[remoteAlert isKindOfClass:[HTRemoteAlertAdapter class]]");
    if (context->alertToDeactivate())
        fromAlert_ = context->alertToDeactivate()->alert();

    auto hearth = Hearth::sharedApplicationIfExists();
    // With no shell instance the bar counts as showing, so the fake status bar is needed then too.
    initialFakeStatusBarNeeded_ = !(hearth && hearth->isHearthStatusBarHidden());
    if (initialFakeStatusBarNeeded_)
        remoteAlert_->setCanManageStatusBarVisibility(false);
    else
        remoteAlert_->setWantsToManageStatusBarAtActivation(true);
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // A missing backlight controller counts as the screen being off, which gives a duration of 0.
    const bool screenOn = backlight && backlight->screenIsOn();
    // Only an explicit No stops the fade; with any other flag value it runs, provided the screen
    // is on.
    const bool animateOthers = remoteAlert_->flagForActivationSetting(kAnimateOthersSuspensionSetting) != GWSettingFlagNo;
    animationDuration_ = screenOn && animateOthers ? HTAlertTransitionTabletDuration() : 0;
}

HTUIAnimationFadeAlertToRemoteAlert::~HTUIAnimationFadeAlertToRemoteAlert()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
}

double HTUIAnimationFadeAlertToRemoteAlert::animationDuration() const
{
    // The alert is asked at each call, whereas the screen state and the activation flag were fixed
    // at construction.
    return remoteAlert_->disablesFadeInAnimation() ? 0 : animationDuration_;
}

void HTUIAnimationFadeAlertToRemoteAlert::_prepareAnimation()
{
    HTAlertTransitionHideStatusBar(hideStatusBarAssertion_, _animationIdentifier());
    // If the bar is showing and there is an alert to leave, the fake bar starts in that alert's
    // style and _startAnimation moves it to the remote alert's. If the bar is hidden, no style
    // change follows, so it must have the remote alert's look from the start.
    const auto& shownFirst = initialFakeStatusBarNeeded_ && fromAlert_ ? static_cast<const HTAlert&>(*fromAlert_) : *remoteAlert_;
    HTAlertTransitionConfigureFakeStatusBar(shownFirst.effectiveStatusBarStyleRequest(), initialFakeStatusBarNeeded_);
    // Must come before the start, or the fade to alpha 1 would have nothing to change.
    remoteAlert_->view()->setAlpha(0);
}

void HTUIAnimationFadeAlertToRemoteAlert::_startAnimation()
{
    const double duration = animationDuration();
    // Local copies let the animation block keep the alert and manager alive without capturing the
    // controller itself.
    auto alert = remoteAlert_;
    auto manager = alertManager_;
    auto weak = _weakSelfAs<HTUIAnimationFadeAlertToRemoteAlert>();
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [alert, manager] {
            if (alert->wantsWallpaperTunnel())
                HTAlertTransitionSetWallpaperTunnelActive(*alert, true);
            alert->view()->setAlpha(1);
            // A translucent alert would let the hosted accessory views show through, so they are
            // hidden along with the fade.
            if (alert->hasTranslucentBackground())
                manager->hideHostedAccessoryViewsForAlert(alert);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_animationFinished();
        });
    HTAlertTransitionApplyRequestedBackgroundStyle(*remoteAlert_, remoteAlert_->requestedBackgroundStyle(), duration);
    if (initialFakeStatusBarNeeded_)
        HTAlertTransitionAnimateFakeStatusBar(remoteAlert_->effectiveStatusBarStyleRequest(), duration);
    else
        PWView::animateWithDurationAnimations(duration, [] {
            if (auto ui = HTUIController::sharedInstanceIfExists())
                ui->setFakeHearthStatusBarVisible(true);
        });
    HTAlertTransitionMoveAlertItemsToPending();
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(duration));
}

void HTUIAnimationFadeAlertToRemoteAlert::_animationFinished()
{
    HTAlertTransitionDismissOverlays();
    _noteAnimationDidFinish();
}

void HTUIAnimationFadeAlertToRemoteAlert::_cleanupAnimation()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    // Both rights are reset whichever one the constructor changed, so there is no need to test
    // initialFakeStatusBarNeeded_ here.
    remoteAlert_->setWantsToManageStatusBarAtActivation(false);
    remoteAlert_->setCanManageStatusBarVisibility(true);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
