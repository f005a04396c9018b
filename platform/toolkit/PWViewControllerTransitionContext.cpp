#include "toolkit/PWViewControllerTransitionContext.h"

#include "foundation/FNAssert.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"

PWViewControllerTransitionContext::PWViewControllerTransitionContext(
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animator, bool animated)
    : animator_(std::move(animator)), animated_(animated)
{
    FN_PARAMETER_ASSERT(animator_ != nullptr);
}

const std::shared_ptr<PWViewControllerTransitionCoordinator>& PWViewControllerTransitionContext::_transitionCoordinator()
{
    // Made on first use: the duration is the animator's answer for this context.
    if (!coordinator_)
        coordinator_ = std::make_shared<PWViewControllerTransitionCoordinator>(
            animated_, animator_->transitionDuration(
                           std::static_pointer_cast<PWViewControllerTransitionContext>(shared_from_this())));
    return coordinator_;
}

void PWViewControllerTransitionContext::__runAlongsideAnimations()
{
    _transitionCoordinator()->_runAlongsideAnimations();
}

void PWViewControllerTransitionContext::completeTransition(bool didComplete)
{
    _transitionCoordinator()->_completeTransition(didComplete);
}

bool PWViewControllerTransitionContext::transitionWasCancelled() const
{
    return coordinator_ && coordinator_->isCancelled();
}
