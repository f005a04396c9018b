/*
 * Carries one view-controller transition from set-up to its end, joining the animator, a
 * coordinator made when first needed, and the owner's end handler. Queued blocks live in the
 * coordinator, while this object keeps the progress and the cancelled and completed flags.
 * Completion passes through the coordinator first and reaches the owner last.
 */
#include "toolkit/PWViewControllerTransitionContext.h"

#include "foundation/FNAssert.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"

#include <algorithm>
#include <utility>

PWViewControllerTransitionContext::PWViewControllerTransitionContext(
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animator, bool animated)
    : animator_(std::move(animator)), animated_(animated)
{
    FN_PARAMETER_ASSERT(animator_ != nullptr);
}

const std::shared_ptr<PWViewControllerTransitionCoordinator>& PWViewControllerTransitionContext::_transitionCoordinator()
{
    // Made on first use: the duration is the animator's answer for this context.
    if (!coordinator_) {
        // coordinator_ is still null while the animator is asked, so transitionDuration must not
        // ask this context for its coordinator, or the two would call each other without end.
        coordinator_ = std::make_shared<PWViewControllerTransitionCoordinator>(
            animated_, animator_->transitionDuration(
                           std::static_pointer_cast<PWViewControllerTransitionContext>(shared_from_this())));
        coordinator_->_setContainerView(containerView());
    }
    return coordinator_;
}

void PWViewControllerTransitionContext::__runAlongsideAnimations()
{
    _transitionCoordinator()->_runAlongsideAnimations();
}

void PWViewControllerTransitionContext::completeTransition(bool didComplete)
{
    if (completed_)
        return;
    // Set before any callback, so a completion or end handler that calls completeTransition again
    // returns at once.
    completed_ = true;
    // Held: the owner's end may drop the last other reference.
    auto self = shared_from_this();
    _transitionCoordinator()->_completeTransition(didComplete);
    if (auto didEnd = std::exchange(didEnd_, nullptr))
        didEnd(didComplete);
}

bool PWViewControllerTransitionContext::transitionWasCancelled() const
{
    // cancelled_ reports a cancellation while the transition still runs; the coordinator adds one
    // known only at the end, from completeTransition(false).
    return cancelled_ || (coordinator_ && coordinator_->isCancelled());
}

std::shared_ptr<PWViewController> PWViewControllerTransitionContext::viewControllerForKey(const std::string& key) const
{
    if (key == PWTransitionContextFromViewControllerKey)
        return from_.lock();
    if (key == PWTransitionContextToViewControllerKey)
        return to_.lock();
    return nullptr;
}

void PWViewControllerTransitionContext::updateInteractiveTransition(double percentComplete)
{
    // A driver may overshoot: 1.3 is kept as 1 and -0.2 as 0.
    percentComplete_ = std::clamp(percentComplete, 0.0, 1.0);
}

void PWViewControllerTransitionContext::finishInteractiveTransition()
{
    // A cancellation stands: the driver completes the transition as cancelled.
    percentComplete_ = 1;
}

void PWViewControllerTransitionContext::cancelInteractiveTransition()
{
    cancelled_ = true;
}

void PWViewControllerTransitionContext::_setContainerView(const std::shared_ptr<PWView>& view)
{
    containerView_ = view;
    // A coordinator made earlier took the container of that moment, so it is handed the new one.
    if (coordinator_)
        coordinator_->_setContainerView(view);
}

void PWViewControllerTransitionContext::_setViewControllers(const std::shared_ptr<PWViewController>& from,
                                                             const std::shared_ptr<PWViewController>& to)
{
    from_ = from;
    to_ = to;
}
