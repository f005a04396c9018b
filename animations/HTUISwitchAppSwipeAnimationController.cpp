#include "animations/HTUISwitchAppSwipeAnimationController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNQueue.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

HTUISwitchAppSwipeAnimationController::HTUISwitchAppSwipeAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIAnimationController(request), request_(request)
{
}

std::shared_ptr<HTWorkspaceApplicationTransitionContext> HTUISwitchAppSwipeAnimationController::_startingContext() const
{
    auto request = request_.lock();
    return request ? request->applicationContext() : nullptr;
}

void HTUISwitchAppSwipeAnimationController::startAnimatingInDirectionWithContext(
    int direction, std::shared_ptr<HTWorkspaceApplicationTransitionContext> context)
{
    FN_ASSERT(!finishing_, "can't start animating once finishing");
    currentDirection_ = direction;
    targetContext_ = std::move(context);
    stepPercentage_ = 0;
}

void HTUISwitchAppSwipeAnimationController::setStepPercentage(float percentage)
{
    stepPercentage_ = std::clamp(percentage, 0.0f, 1.0f);
}

void HTUISwitchAppSwipeAnimationController::finishSteppingForwardToEnd()
{
    // Nothing on that side: back where it started.
    _finishTowards(targetContext_ ? targetContext_ : _startingContext());
}

void HTUISwitchAppSwipeAnimationController::finishSteppingBackwardToStart()
{
    _finishTowards(_startingContext());
}

void HTUISwitchAppSwipeAnimationController::_finishTowards(std::shared_ptr<HTWorkspaceApplicationTransitionContext> ending)
{
    FN_ASSERT(!finishing_, "can't complete multiple times");
    finishing_ = true;
    _addAuditHistory(ending == targetContext_ && ending ? "finishSteppingForwardToEnd" : "finishSteppingBackwardToStart");
    std::weak_ptr<HTUISwitchAppSwipeAnimationController> weakSelf =
        std::static_pointer_cast<HTUISwitchAppSwipeAnimationController>(shared_from_this());
    FNQueue::main()->async([weakSelf, ending] {
        auto self = weakSelf.lock();
        if (!self || self->isComplete() || self->isFinishedAnimating())
            return;
        self->stepPercentage_ = ending == self->targetContext_ && ending ? 1.0f : 0.0f;
        self->endingContext_ = ending;
        self->_noteAnimationDidFinish();
    });
}

void HTUISwitchAppSwipeAnimationController::_startAnimation()
{
    _noteAnimationDidCommitWithSettings(true, nullptr);
}
