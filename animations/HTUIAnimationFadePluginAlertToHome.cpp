/*
 * Fades the leaving alert's view to nothing and switches its wallpaper tunnel off in the same
 * animation block. The constructor asserts nothing: with no alert the block has nothing to change,
 * but the animation is still requested, committed and reported finished through its completion.
 * Timing is worked out from the leaving entity whenever it is asked for.
 */
#include "animations/HTUIAnimationFadePluginAlertToHome.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "animations/HTAlertTransitionSteps.h"
#include "groundwork/GWAnimationSettings.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationFadePluginAlertToHome::HTUIAnimationFadePluginAlertToHome(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    entity_ = context ? context->alertToDeactivate() : nullptr;
    alert_ = entity_ ? entity_->alert() : nullptr;
    alertManager_ = alert_ ? alert_->alertManager() : nullptr;
}

double HTUIAnimationFadePluginAlertToHome::animationDuration() const
{
    // Computed on each call and not stored; _startAnimation asks once for the fade and again for
    // the settings it reports.
    return HTAlertTransitionDeactivationSeconds(entity_, 15, 0.3);
}

double HTUIAnimationFadePluginAlertToHome::animationDelay() const
{
    return HTAlertTransitionDeactivationSeconds(entity_, 9, 0.75);
}

void HTUIAnimationFadePluginAlertToHome::_startAnimation()
{
    auto alert = alert_;
    auto display = alert_ ? alert_->display() : nullptr;
    auto weak = _weakSelfAs<HTUIAnimationFadePluginAlertToHome>();
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        animationDuration(), animationDelay(), HTAlertTransitionFadeOptions,
        [alert, display] {
            if (alert)
                HTAlertTransitionSetWallpaperTunnelActive(*alert, false);
            if (display)
                display->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_noteAnimationDidFinish();
        });
    // Comes after the animation is requested; the block holds its own reference to the display, so
    // the view outlives the dismissal for as long as the fade needs it.
    if (display)
        display->dismiss();
    // The delay is reported along with the duration, so the settings describe the same span as the
    // fade above.
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(animationDuration(), animationDelay()));
}

void HTUIAnimationFadePluginAlertToHome::_cleanupAnimation()
{
    if (auto view = std::move(viewToAnimate_))
        view->removeFromSuperview();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
