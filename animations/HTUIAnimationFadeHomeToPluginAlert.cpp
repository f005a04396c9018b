/*
 * Runs the fade and the plug-in's own activation animation as two separate timelines and reports
 * the end once both are over. The constructor takes the alert from the request, and
 * _startAnimation picks the way in from the alert's background and the wallpaper tunnel. Each way
 * ends in the same completion, which joins the end-of-animation notification in
 * _evaluateTotalAnimationCompletion. Callbacks hold the controller weakly, so a late one does not
 * keep it alive.
 */
#include "animations/HTUIAnimationFadeHomeToPluginAlert.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "animations/HTAlertTransitionSteps.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationFadeHomeToPluginAlert::HTUIAnimationFadeHomeToPluginAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    // A missing request, context or entity leaves alert_ null for the assertion to catch, so the
    // later methods use alert_ unchecked.
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    alert_ = context && context->alertToActivate() ? context->alertToActivate()->alert() : nullptr;
    FN_PARAMETER_ASSERT_TEXT(alert_ && alert_->isFullscreenPluginAlert(), "[alert isKindOfClass:[HTUIFullscreenAlertAdapter class]]");
    alertManager_ = alert_->alertManager();
    alertIsTransparent_ = alert_->hasTranslucentBackground();
}

HTUIAnimationFadeHomeToPluginAlert::~HTUIAnimationFadeHomeToPluginAlert() = default;

void HTUIAnimationFadeHomeToPluginAlert::_startAnimation()
{
    auto display = alert_->display();
    alertViewIsAnimatingItself_ = alert_->isCurrentlyAnimatingActivation();
    auto weak = _weakSelfAs<HTUIAnimationFadeHomeToPluginAlert>();
    auto faded = [weak](bool) {
        if (auto self = weak.lock())
            self->_fadeAnimationFinished();
    };
    // The helper is called only before this method returns, which lets it capture this and faded
    // by reference; faded itself outlives the method and so holds a weak pointer.
    auto fade = [this, &faded](std::function<void()> animations) {
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(animationDuration(), 0, HTAlertTransitionFadeOptions,
                                                                    std::move(animations), faded);
    };
    auto alert = alert_;
    if (alertIsTransparent_ && alert_->isWallpaperTunnelActive()) {
        // With nothing left to fade, the completion is queued rather than called here, so that it
        // does not run inline ahead of the commit at the end of this method.
        if (alertViewIsAnimatingItself_)
            FNQueue::main()->async([faded] { faded(true); });
        else
            fade([display] {
                if (display)
                    display->setAlpha(1);
            });
    } else if (alertIsTransparent_) {
        fade([alert] { HTAlertTransitionSetWallpaperTunnelActive(*alert, true); });
    } else {
        // Set outside the block to give the fade its starting value: alpha runs from 0 to 1 over
        // 0.3 seconds.
        if (display)
            display->setAlpha(0);
        fade([display] {
            if (display)
                display->setAlpha(1);
        });
    }
    if (alertViewIsAnimatingItself_)
        animationInEndedObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTAlertAnimationInEndedNotification, alert_, nullptr, [weak](const auto&) {
                if (auto self = weak.lock())
                    self->_alertViewFinishedAnimatingItself();
            });
    HTAlertTransitionMoveAlertItemsToPending();
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(animationDuration()));
}

void HTUIAnimationFadeHomeToPluginAlert::_fadeAnimationFinished()
{
    finishedPrimaryFadeAnimation_ = true;
    _evaluateTotalAnimationCompletion();
}

void HTUIAnimationFadeHomeToPluginAlert::_alertViewFinishedAnimatingItself()
{
    alertViewIsAnimatingItself_ = false;
    _evaluateTotalAnimationCompletion();
}

void HTUIAnimationFadeHomeToPluginAlert::_evaluateTotalAnimationCompletion()
{
    // Either callback may come first. If the fade ends while the alert still animates, the test is
    // true && !true and nothing happens; the notification then clears the flag and the test
    // passes.
    if (finishedPrimaryFadeAnimation_ && !alertViewIsAnimatingItself_)
        _animationFinished();
}

void HTUIAnimationFadeHomeToPluginAlert::_animationFinished()
{
    HTAlertTransitionDismissOverlays();
    _noteAnimationDidFinish();
}

void HTUIAnimationFadeHomeToPluginAlert::_cleanupAnimation()
{
    animationInEndedObservation_.reset();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
