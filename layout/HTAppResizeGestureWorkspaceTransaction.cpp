#include "layout/HTAppResizeGestureWorkspaceTransaction.h"

#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "toolkit/PWGestureRecognizer.h"

namespace {

constexpr const char* kGestureCompleted = "HTResizeGestureCompletedMilestone";

} // namespace

HTAppResizeGestureWorkspaceTransaction::HTAppResizeGestureWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request,
    const std::shared_ptr<HTMainDisplaySceneLayoutViewController>& layoutViewController)
    : HTSystemGestureWorkspaceTransaction(std::move(request)), layoutViewController_(layoutViewController)
{
}

void HTAppResizeGestureWorkspaceTransaction::_begin()
{
    addMilestone(kGestureCompleted);
    HTSystemGestureWorkspaceTransaction::_begin();
    // The finger may already be up when the workspace gets to the drag.
    if (const auto& recognizer = gestureRecognizer())
        systemGestureStateChanged(recognizer);
}

void HTAppResizeGestureWorkspaceTransaction::systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (!isWaitingForMilestone(kGestureCompleted))
        return;
    switch (recognizer->state()) {
    case PWGestureRecognizerState::Ended:
        finishWithCompletionType(1);
        break;
    case PWGestureRecognizerState::Cancelled:
    case PWGestureRecognizerState::Failed:
    case PWGestureRecognizerState::Possible:
        finishWithCompletionType(-1);
        break;
    default:
        break;
    }
}

void HTAppResizeGestureWorkspaceTransaction::_finishWithCompletionType(int)
{
    removeMilestone(kGestureCompleted);
}
