/*
 * Shrinks the hosted view of the previous primary application to half size while fading it out, as
 * an alert takes the screen. Preparation sets the view at full scale and opacity, and the start
 * step animates it, moves the alert items to pending and reports the commit. The completion then
 * dismisses the overlays and reports the finish.
 */
#include "animations/HTUIAnimationZoomDownAppsToAlert.h"

#include "animations/HTAlertTransitionSteps.h"
#include "applications/HTApplication.h"
#include "core/Hearth.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTLayoutRole.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

// Null when the request, its application context or a previous primary application is absent.
std::shared_ptr<HTWorkspaceApplication> zoomDownPreviousPrimaryApp(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    const auto& context = request ? request->applicationContext() : nullptr;
    return context ? context->previousApplicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
}

} // namespace

// The request is copied to the base, not moved, because the same call also reads it to find the
// application.
HTUIAnimationZoomDownAppsToAlert::HTUIAnimationZoomDownAppsToAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIAnimationAppsAlertZoom(request, HTZoomDownAppsToAlertRequester, zoomDownPreviousPrimaryApp(request))
{
}

double HTUIAnimationZoomDownAppsToAlert::animationDuration() const
{
    return HTAlertTransitionTabletDuration();
}

void HTUIAnimationZoomDownAppsToAlert::_prepareAnimation()
{
    auto application = primaryApp() ? primaryApp()->application() : nullptr;
    // Starts from scale 1 and alpha 1; without an application no status bar style is requested.
    _prepareZoomFrom(1, 1, application ? application->effectiveStatusBarStyleRequest() : nullptr);
}

void HTUIAnimationZoomDownAppsToAlert::_startAnimation()
{
    const double duration = animationDuration();
    auto view = appContextHostView();
    // The completion holds the animation weakly, so a pending block does not keep it alive; if it
    // is gone by then, the finish steps are skipped.
    auto weak = _weakSelfAs<HTUIAnimationZoomDownAppsToAlert>();
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, HTAlertTransitionFadeOptions,
        [view] {
            if (!view)
                return;
            // A view 800 points wide ends 400 wide.
            view->setTransform(FNAffineTransform::scale(0.5, 0.5));
            view->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_animationFinished();
        });
    if (auto shell = Hearth::sharedApplicationIfExists())
        _animateFakeStatusBar(shell->currentHomescreenStatusBarStyle(), duration);
    HTAlertTransitionMoveAlertItemsToPending();
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(duration));
}

void HTUIAnimationZoomDownAppsToAlert::_animationFinished()
{
    // The overlays go before the finish is reported, so whoever is told of the finish finds them
    // already dismissed.
    HTAlertTransitionDismissOverlays();
    _noteAnimationDidFinish();
}
