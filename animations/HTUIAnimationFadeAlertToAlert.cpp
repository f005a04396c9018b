/*
 * Fades the incoming alert's display from alpha 0 to 1 over whatever lies beneath it; the outgoing
 * alert is remembered but its view is left untouched. The constructor takes both alerts from the
 * request's alert context, the preparation notes whether the incoming one is translucent, and the
 * start runs a single view animation whose completion reports the finish.
 */
#include "animations/HTUIAnimationFadeAlertToAlert.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "animations/HTAlertTransitionSteps.h"
#include "groundwork/GWAnimationSettings.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationFadeAlertToAlert::HTUIAnimationFadeAlertToAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    if (context && context->alertToDeactivate())
        fromAlert_ = context->alertToDeactivate()->alert();
    if (context && context->alertToActivate())
        toAlert_ = context->alertToActivate()->alert();
    if (toAlert_)
        alertManager_ = toAlert_->alertManager();
}

void HTUIAnimationFadeAlertToAlert::_prepareAnimation()
{
    alertIsTransparent_ = toAlert_ && toAlert_->hasTranslucentBackground();
}

void HTUIAnimationFadeAlertToAlert::_startAnimation()
{
    // A missing alert or display leaves the block with nothing to change, yet the animation is
    // still started and committed.
    auto display = toAlert_ ? toAlert_->display() : nullptr;
    if (display)
        display->setAlpha(0);
    auto alert = toAlert_;
    const bool transparent = alertIsTransparent_;
    auto weak = _weakSelfAs<HTUIAnimationFadeAlertToAlert>();
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        animationDuration(), 0, HTAlertTransitionFadeOptions,
        [alert, display, transparent] {
            if (alert && transparent)
                HTAlertTransitionSetWallpaperTunnelActive(*alert, true);
            if (display)
                display->setAlpha(1);
        },
        [weak](bool) {
            // Held weakly, so a controller that is gone by the end of the fade reports nothing.
            if (auto self = weak.lock())
                self->_noteAnimationDidFinish();
        });
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(animationDuration()));
}
