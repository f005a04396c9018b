/*
 * Carries the car away from an alert that stands in for an application, on top of the ordinary
 * application-to-application transaction. The constructor takes the alert from the request, and
 * the animation factories hand it to their animations as the leaving side. The commit and the end
 * of the animation both try to deactivate the alert, through a child transaction that is added
 * once. A milestone ties the animation to that child, and a failed scene update fails the child if
 * it is still incomplete.
 */
#include "car/HTAurigaImpersonatedAppToAppWorkspaceTransaction.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "animations/HTUIAnimationController.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "car/HTUIAurigaDosidoAnimation.h"
#include "car/HTUIAurigaDosidoNowPlayingAnimation.h"
#include "car/HTUIAurigaZoomDownAppToHomeAnimation.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHApplicationUpdateScenesTransaction.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

HTAurigaImpersonatedAppToAppWorkspaceTransaction::HTAurigaImpersonatedAppToAppWorkspaceTransaction(
    const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaAppToAppWorkspaceTransaction(request)
{
    const auto& alerts = request->alertContext();
    auto leaving = alerts ? alerts->alertToDeactivate() : nullptr;
    deactivatingAlert_ = leaving ? leaving->alert() : nullptr;
    // Without an alert the transaction still runs: the factories pass on null, and
    // _deactivateAlertIfPossible adds no child.
    if (!deactivatingAlert_)
        return;
    deactivatingAlert_->setFlagForDeactivationSetting(GWSettingFlagNotSet, HTDeactivationSettingAlertAfterNextLaunch);
    const auto impersonated = deactivatingAlert_->_impersonatesApplicationWithBundleID();
    const auto& context = request->applicationContext();
    // The cast gives null when the previous primary entity is not an application, and then no icon
    // is recorded. If the previous application is A and the alert stood for B, A is told to zoom
    // to B's icon.
    auto previous = context ? std::dynamic_pointer_cast<HTWorkspaceApplication>(context->previousEntityForLayoutRole(HTLayoutRolePrimary))
                            : nullptr;
    // A zoom into the launcher lands on the icon of the application the alert stood for.
    if (impersonated && previous && previous->bundleIdentifier() != *impersonated)
        previous->setObjectForDeactivationSetting(FNValue(*impersonated), HTDeactivationSettingAppToIconWithLeafIdentifier);
}

std::shared_ptr<HTUIAnimationController>
HTAurigaImpersonatedAppToAppWorkspaceTransaction::_newAnimationFromAppToApp(const std::shared_ptr<HTWorkspaceApplication>&,
                                                                            const std::shared_ptr<HTWorkspaceApplication>& toApp)
{
    return HTUIAurigaDosidoAnimation::fromAlertImpersonatorToAppAurigaScreenController(deactivatingAlert_, toApp, aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaImpersonatedAppToAppWorkspaceTransaction::_newAnimationFromAppToNowPlaying(const std::shared_ptr<HTWorkspaceApplication>&)
{
    return HTUIAurigaDosidoNowPlayingAnimation::fromAlertImpersonatorToNowPlayingWithAurigaScreenController(deactivatingAlert_,
                                                                                                           aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaImpersonatedAppToAppWorkspaceTransaction::_newAnimationFromAppToLauncher(const std::shared_ptr<HTWorkspaceApplication>& fromApp)
{
    return std::make_shared<HTUIAurigaZoomDownAppToHomeAnimation>(fromApp, deactivatingAlert_, aurigaScreenController());
}

void HTAurigaImpersonatedAppToAppWorkspaceTransaction::_doCommit()
{
    // The base commit goes first. The try after it serves a change with no animation, or one
    // already finished, which would have no later finish callback to start the deactivation.
    HTAurigaAppToAppWorkspaceTransaction::_doCommit();
    _deactivateAlertIfPossible();
}

void HTAurigaImpersonatedAppToAppWorkspaceTransaction::_deactivateAlertIfPossible()
{
    auto animation = _animation();
    // Reached from the commit and again when the animation ends, so an existing child must stop a
    // second one. With an animation running, the commit's call returns here and the later one goes
    // through.
    if (deactivateAlertTransaction_ || !deactivatingAlert_ || (animation && !animation->isFinishedAnimating()))
        return;
    const auto& manager = aurigaScreenAlertManager();
    if (!manager)
        return;
    deactivateAlertTransaction_ = std::make_shared<HTAlertChangeTransaction>(manager, deactivatingAlert_, true);
    if (animation) {
        // The animation stays alive until the alert is gone.
        animation->addMilestone(kAnimationKeepAliveMilestone);
        // Weak, so the completion block does not itself own the animation. The block is set before
        // the child is added below, so even a deactivation that completes at once lifts the
        // milestone.
        std::weak_ptr<HTUIAnimationController> weakAnimation = animation;
        deactivateAlertTransaction_->setCompletionBlock([weakAnimation] {
            if (auto held = weakAnimation.lock())
                held->removeMilestone(kAnimationKeepAliveMilestone);
        });
    }
    addChildTransaction(deactivateAlertTransaction_);
}

void HTAurigaImpersonatedAppToAppWorkspaceTransaction::animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>&,
                                                                                            bool willAnimate)
{
    // The leaving side is an alert: only the incoming application's activation animates.
    if (!willAnimate)
        return;
    animatedActivation_ = true;
    if (const auto application = _toApplication())
        application->willAnimateActivationOnAurigaScreenController(aurigaScreenController());
    if (const auto& manager = aurigaScreenAlertManager())
        manager->applicationWillAnimateActivation();
}

void HTAurigaImpersonatedAppToAppWorkspaceTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&)
{
    // The child is added before the milestone is satisfied, so the alert's deactivation is already
    // part of the transaction when the wait for the animation ends.
    _deactivateAlertIfPossible();
    satisfyMilestone(kAnimationFinishedMilestone);
}

void HTAurigaImpersonatedAppToAppWorkspaceTransaction::mainScreenApplicationUpdateScenesTransactionCompleted(
    const std::shared_ptr<SHApplicationUpdateScenesTransaction>& update)
{
    if (update && update->isFailed())
        _handleFailureToLaunch();
    HTAurigaAppToAppWorkspaceTransaction::mainScreenApplicationUpdateScenesTransactionCompleted(update);
}

void HTAurigaImpersonatedAppToAppWorkspaceTransaction::_handleFailureToLaunch()
{
    // An animation still waiting to start is cut short and cleaned up; one already under way is
    // left to run.
    if (auto animation = _animation(); animation && animation->waitingToStart()) {
        animation->interrupt();
        _cleanUpAnimation();
    }
    // Looked at after the interruption, so a deactivation begun in the course of it fails too.
    if (deactivateAlertTransaction_ && !deactivateAlertTransaction_->isComplete())
        deactivateAlertTransaction_->failWithReason("App failed to launch");
}
