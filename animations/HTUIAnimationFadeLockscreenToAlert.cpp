/*
 * Brings a plug-in alert in over the lock screen and ends when two independent events have both
 * happened: the fade's completion and the notification that the alert's own animation is over.
 * _prepareAnimation must run before _startAnimation, as it reads the transparency that selects the
 * fade and puts the fake status bar in place of the real one. Both events set a flag and go
 * through _evaluateTotalAnimationCompletion. Cleanup and the destructor put back what was changed
 * on the lock screen and the status bar.
 */
#include "animations/HTUIAnimationFadeLockscreenToAlert.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "animations/HTAlertTransitionSteps.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWAnimationSettings.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationFadeLockscreenToAlert::HTUIAnimationFadeLockscreenToAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    auto lockScreen = context && context->alertToDeactivate() ? context->alertToDeactivate()->alert() : nullptr;
    lockScreenViewController_ = std::dynamic_pointer_cast<HTLockScreenViewController>(lockScreen);
    // The lock screen can only have been found through a context, so once this check holds the
    // next line can use context without testing it.
    FN_PARAMETER_ASSERT_TEXT(lockScreenViewController_,
                             "[lockScreenViewController isKindOfClass:[HTLockScreenViewController class]]");
    toAlert_ = context->alertToActivate() ? context->alertToActivate()->alert() : nullptr;
    FN_PARAMETER_ASSERT_TEXT(toAlert_ && toAlert_->isFullscreenPluginAlert(),
                             "[toAlert isKindOfClass:[HTUIFullscreenAlertAdapter class]]");
    alertManager_ = toAlert_->alertManager();
}

// Repeats the status bar's return for a controller that is destroyed without its cleanup having
// run, and leaves the lock screen's view unhidden.
HTUIAnimationFadeLockscreenToAlert::~HTUIAnimationFadeLockscreenToAlert()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    if (auto view = lockScreenViewController_->display())
        view->setHidden(false);
}

void HTUIAnimationFadeLockscreenToAlert::_prepareAnimation()
{
    alertIsTransparent_ = toAlert_->hasTranslucentBackground();
    alertViewIsAnimatingItself_ = toAlert_->isCurrentlyAnimatingActivation();
    // Observing starts here rather than with the fade, so an activation animation that ends in
    // between still clears the flag. The evaluation then finds the fade unfinished and waits for
    // it.
    if (alertViewIsAnimatingItself_) {
        auto weak = _weakSelfAs<HTUIAnimationFadeLockscreenToAlert>();
        animationInEndedObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTAlertAnimationInEndedNotification, toAlert_, nullptr, [weak](const auto&) {
                if (auto self = weak.lock())
                    self->_alertViewFinishedAnimatingItself();
            });
    }
    // The fake bar starts out in the lock screen's style so that _startAnimation can take it to
    // the alert's style over the length of the fade.
    HTAlertTransitionHideStatusBar(hideStatusBarAssertion_, _animationIdentifier());
    HTAlertTransitionConfigureFakeStatusBar(lockScreenViewController_->effectiveStatusBarStyleRequest(), false);
}

void HTUIAnimationFadeLockscreenToAlert::_startAnimation()
{
    auto display = toAlert_->display();
    auto lockView = lockScreenViewController_->display();
    auto alert = toAlert_;
    auto weak = _weakSelfAs<HTUIAnimationFadeLockscreenToAlert>();
    auto faded = [weak](bool) {
        if (auto self = weak.lock())
            self->_fadeAnimationFinished();
    };
    // A translucent alert leaves the lock screen's alpha alone and turns the wallpaper tunnel on
    // within the fade; an opaque one cross-fades with the lock screen instead.
    if (alertIsTransparent_) {
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(animationDuration(), 0, HTAlertTransitionFadeOptions,
                                                                    [alert, display] {
                                                                        HTAlertTransitionSetWallpaperTunnelActive(*alert, true);
                                                                        if (display)
                                                                            display->setAlpha(1);
                                                                    },
                                                                    faded);
    } else {
        // The starting value has to be set before the block: the alert then goes from 0 to 1 while
        // the lock screen goes to 0.
        if (display)
            display->setAlpha(0);
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(animationDuration(), 0, HTAlertTransitionFadeOptions,
                                                                    [weak, display, lockView] {
                                                                        if (display)
                                                                            display->setAlpha(1);
                                                                        // Set beside the change it records, so cleanup
                                                                        // restores the alpha only if this block ran. The
                                                                        // controller is held weakly here, while the two
                                                                        // views are captured strongly and stay alive for the
                                                                        // fade.
                                                                        if (auto self = weak.lock())
                                                                            self->needsLockScreenAlphaRestoredOnCompletion_ = true;
                                                                        if (lockView)
                                                                            lockView->setAlpha(0);
                                                                    },
                                                                    faded);
    }
    HTAlertTransitionAnimateFakeStatusBar(toAlert_->effectiveStatusBarStyleRequest(), animationDuration());
    HTAlertTransitionMoveAlertItemsToPending();
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(animationDuration()));
}

void HTUIAnimationFadeLockscreenToAlert::_fadeAnimationFinished()
{
    finishedPrimaryFadeAnimation_ = true;
    _evaluateTotalAnimationCompletion();
}

void HTUIAnimationFadeLockscreenToAlert::_alertViewFinishedAnimatingItself()
{
    alertViewIsAnimatingItself_ = false;
    _evaluateTotalAnimationCompletion();
}

void HTUIAnimationFadeLockscreenToAlert::_evaluateTotalAnimationCompletion()
{
    // Whichever event comes second ends the transition. With an alert that does not animate
    // itself, the flag is false from the start and the fade's completion alone passes the test.
    // With one that does, a fade ending first gives true && !true, and the notification finishes
    // the job.
    if (finishedPrimaryFadeAnimation_ && !alertViewIsAnimatingItself_)
        _animationFinished();
}

void HTUIAnimationFadeLockscreenToAlert::_animationFinished()
{
    HTAlertTransitionDismissOverlays();
    _noteAnimationDidFinish();
}

void HTUIAnimationFadeLockscreenToAlert::_cleanupAnimation()
{
    // The lock screen keeps its view after the transition, so the alpha of 0 left by the opaque
    // fade would otherwise make it invisible when next shown.
    if (needsLockScreenAlphaRestoredOnCompletion_)
        if (auto view = lockScreenViewController_->display())
            view->setAlpha(1);
    animationInEndedObservation_.reset();
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
