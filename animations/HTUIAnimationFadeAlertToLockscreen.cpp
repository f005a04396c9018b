/*
 * Fades the leaving alert's view to transparent so the lock screen shows, while the fake status
 * bar moves from the leaving alert's style to the lock screen's. The constructor takes both alerts
 * from the transition request, preparing hides the application status bar and sets up the fake
 * one, and starting runs the fade with the work that goes beside it. The status bar assertion is
 * the state these steps share. Both the clean-up and the destructor release it, so a transition
 * dropped before its clean-up doesn't leave the bar hidden.
 */
#include "animations/HTUIAnimationFadeAlertToLockscreen.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "animations/HTAlertTransitionSteps.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationFadeAlertToLockscreen::HTUIAnimationFadeAlertToLockscreen(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    auto lockScreen = context && context->alertToActivate() ? context->alertToActivate()->alert() : nullptr;
    lockScreenViewController_ = std::dynamic_pointer_cast<HTLockScreenViewController>(lockScreen);
    // A missing request, context or alert ends as a null controller, just as an alert of another
    // class does, so this one check covers them all before context is dereferenced below.
    FN_PARAMETER_ASSERT_TEXT(lockScreenViewController_, "[lockScreen isKindOfClass:[HTLockScreenViewController class]]");
    // May be null: the prepare and start steps test it before reaching for its alert or view.
    deactivatingAlert_ = context->alertToDeactivate();
    alertManager_ = lockScreenViewController_->alertManager();
}

HTUIAnimationFadeAlertToLockscreen::~HTUIAnimationFadeAlertToLockscreen()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    if (auto view = lockScreenViewController_->display())
        view->setHidden(false);
}

double HTUIAnimationFadeAlertToLockscreen::animationDuration() const
{
    return HTAlertTransitionDeactivationSeconds(deactivatingAlert_, 15, 0.3);
}

double HTUIAnimationFadeAlertToLockscreen::animationDelay() const
{
    // With neither setting given, the fade begins at 0.75 s and is over at 0.75 + 0.3 = 1.05 s.
    return HTAlertTransitionDeactivationSeconds(deactivatingAlert_, 9, 0.75);
}

void HTUIAnimationFadeAlertToLockscreen::_prepareAnimation()
{
    HTAlertTransitionHideStatusBar(hideStatusBarAssertion_, _animationIdentifier());
    auto leaving = deactivatingAlert_ ? deactivatingAlert_->alert() : nullptr;
    HTAlertTransitionConfigureFakeStatusBar(leaving ? leaving->statusBarStyleRequest() : nullptr, false);
}

void HTUIAnimationFadeAlertToLockscreen::_startAnimation()
{
    auto leaving = deactivatingAlert_ ? deactivatingAlert_->alert() : nullptr;
    auto display = leaving ? leaving->display() : nullptr;
    const double duration = animationDuration();
    // The completion holds the controller weakly, so a pending fade doesn't keep it alive; if it
    // is gone by then, no finish is reported. The alert and its view are captured strongly and
    // last through the delay.
    auto weak = _weakSelfAs<HTUIAnimationFadeAlertToLockscreen>();
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, animationDelay(), HTAlertTransitionFadeOptions,
        [leaving, display] {
            if (leaving)
                HTAlertTransitionSetWallpaperTunnelActive(*leaving, false);
            if (display)
                display->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_noteAnimationDidFinish();
        });
    // A zero duration passes no factory, so the custom background goes without an animation of its
    // own.
    if (leaving && leaving->wantsCustomBackgroundStyle())
        leaving->removeBackgroundStyleWithAnimationFactory(duration > 0 ? GWUIAnimationFactory::factoryWithDuration(duration) : nullptr);
    if (display) {
        // Held just around the dismissal, which might otherwise alter the application status bar's
        // alpha in the middle of the transition.
        HTDisableAppStatusBarAlphaChangesAssertion frozen(_animationIdentifier());
        display->dismiss();
        frozen.invalidate();
    }
    HTMainStatusBarStateProvider::sharedInstance()->enableTimeCrossfadeCrossfadeDuration(false, true, duration);
    HTAlertTransitionAnimateFakeStatusBar(lockScreenViewController_->statusBarStyleRequest(), duration);
    HTAlertTransitionMoveAlertItemsToPending();
    // Reports the same duration and delay the fade was given, so whoever follows the commit keeps
    // time with it.
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(duration, animationDelay()));
}

void HTUIAnimationFadeAlertToLockscreen::_cleanupAnimation()
{
    if (auto view = lockScreenViewController_->display())
        view->setHidden(false);
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
