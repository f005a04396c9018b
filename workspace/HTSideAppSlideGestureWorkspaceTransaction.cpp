/*
 * Carries one side-application swipe from first touch to a settled layout. Beginning opens a
 * layout state transition, which either gives way to an activation child transaction once the
 * threshold is passed, or is ended as failed when the gesture stops short. Milestones order the
 * rest: one keeps this transaction open while the finger is down, one keeps the child from
 * finishing before the finger lifts, and a third keeps this transaction open until an unwanted
 * side application has been handed to a cleanup child.
 */
#include "workspace/HTSideAppSlideGestureWorkspaceTransaction.h"

#include "foundation/FNAssert.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "layout/HTSceneLayoutViewController.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

constexpr const char* kGestureCompleted = "HTSideAppGestureCompletedMilestone";
constexpr const char* kAnimationFinished = "animationFinished";
constexpr const char* kWaitingToCleanup = "HTWaitingToCleanupSideAppAfterAppLaunchTransactionMilestone";

} // namespace

void HTSideAppSlideGestureWorkspaceTransaction::_begin()
{
    waitingForGestureToComplete_ = true;
    // Goes in before the base class begins, so the transaction already has something to wait for
    // while the finger is down.
    addMilestone(kGestureCompleted);
    if (const auto& controller = layoutController()) {
        controller->_beginLayoutStateTransitionWithContext(transitionRequest()->applicationContext());
        // Static content while the finger moves.
        if (auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(controller->sideLayoutElementController()))
            container->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeStaticContent, 0, nullptr, nullptr);
    }
    HTSystemGestureWorkspaceTransaction::_begin();
}

void HTSideAppSlideGestureWorkspaceTransaction::notePassedSideAppActivationThreshold()
{
    if (activatedSideApp_)
        return;
    // Set before the attempt and never reset: if the workspace returns no transaction, a later
    // call still does not try again.
    activatedSideApp_ = true;
    _activateSideApp();
}

void HTSideAppSlideGestureWorkspaceTransaction::_activateSideApp()
{
    const auto& request = transitionRequest();
    // The transition opened in _begin ends here, before the activation transaction is created and
    // brings its own layout change.
    if (const auto& controller = layoutController())
        controller->_endLayoutStateTransitionForContext(request->applicationContext());
    request->applicationContext()->setAnimationDisabled(true);
    activateSideAppTransaction_ = request->workspace()->transactionForTransitionRequest(request);
    if (!activateSideAppTransaction_)
        return;
    activateSideAppTransaction_->addObserver(std::dynamic_pointer_cast<GWTransactionObserver>(shared_from_this()));
    // The hold must be in place before the child is added, or an activation that finishes quickly
    // could complete under the moving finger.
    activateSideAppTransaction_->addMilestone(kAnimationFinished);
    addChildTransaction(activateSideAppTransaction_);
}

void HTSideAppSlideGestureWorkspaceTransaction::_finishWithCompletionType(int completionType)
{
    if (!waitingForGestureToComplete_)
        FNRaiseInternalInconsistency("Invalid parameter not satisfying: _waitingForGestureToComplete");
    // Type 1 means the gesture succeeded; any other value abandons it. With -1 and no activation,
    // there is nothing to remove, so the layout transition is only ended as failed.
    if (completionType != 1 && !activatedSideApp_) {
        if (const auto& controller = layoutController())
            controller->_endLayoutStateTransitionForFailedTransactionWithContext(transitionRequest()->applicationContext());
        waitingForGestureToComplete_ = false;
        removeMilestone(kGestureCompleted);
        return;
    }
    // Must precede satisfyMilestone below: releasing the child may complete it within that call,
    // and _childTransactionDidComplete cleans up only if it finds this milestone.
    if (completionType != 1)
        addMilestone(kWaitingToCleanup);
    else if (!activatedSideApp_)
        notePassedSideAppActivationThreshold();
    if (activateSideAppTransaction_)
        activateSideAppTransaction_->satisfyMilestone(kAnimationFinished);
    waitingForGestureToComplete_ = false;
    removeMilestone(kGestureCompleted);
}

void HTSideAppSlideGestureWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    HTSystemGestureWorkspaceTransaction::_childTransactionDidComplete(child);
    if (child == activateSideAppTransaction_ && isWaitingForMilestone(kWaitingToCleanup)) {
        // The cleanup child is added before the milestone goes, so the transaction is not left
        // with nothing to wait for between the two steps.
        _cleanupSideApp();
        removeMilestone(kWaitingToCleanup);
    }
}

void HTSideAppSlideGestureWorkspaceTransaction::_cleanupSideApp()
{
    auto workspace = transitionRequest()->workspace();
    auto request = workspace->createRequestWithOptions(0);
    request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
        // Only the side role is set in the new request; the deactivating entity there takes the
        // side application out.
        context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        context.setAnimationDisabled(true);
    });
    addChildTransaction(std::make_shared<HTSceneLayoutWorkspaceTransaction>(request));
}

void HTSideAppSlideGestureWorkspaceTransaction::_didComplete()
{
    // Undoes the static content chosen in _begin, for whichever side container is present now;
    // without one there is nothing to restore.
    if (const auto& controller = layoutController())
        if (auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(controller->sideLayoutElementController()))
            container->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, 0,
                                                                           HTAppView::defaultDisplayModeAnimationFactory(), nullptr);
    HTSystemGestureWorkspaceTransaction::_didComplete();
}
