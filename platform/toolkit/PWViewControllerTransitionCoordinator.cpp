/*
 * Holds the blocks queued for a transition, runs the animations on request and the completions
 * once at the end, after which it takes no more.
 */
#include "toolkit/PWViewControllerTransitionCoordinator.h"

#include <utility>

PWViewControllerTransitionCoordinator::PWViewControllerTransitionCoordinator(bool animated, double transitionDuration)
    : animated_(animated), transitionDuration_(transitionDuration)
{
}

bool PWViewControllerTransitionCoordinator::animateAlongsideTransitionCompletion(Block animation, Block completion)
{
    if (completed_)
        return false;
    if (animation)
        animations_.push_back(std::move(animation));
    if (completion)
        completions_.push_back(std::move(completion));
    return true;
}

void PWViewControllerTransitionCoordinator::_runAlongsideAnimations()
{
    auto self = std::static_pointer_cast<PWViewControllerTransitionCoordinator>(shared_from_this());
    while (!animations_.empty()) {
        // Swapped out first, because a block may queue another: pushing into the vector being
        // walked would invalidate its iterators. The newcomer runs in the next pass.
        auto batch = std::exchange(animations_, {});
        for (const Block& animation : batch)
            animation(self);
    }
}

void PWViewControllerTransitionCoordinator::_completeTransition(bool didComplete)
{
    if (completed_)
        return;
    // The flags are set before the completions run, so those read the final outcome and can queue
    // nothing more.
    completed_ = true;
    cancelled_ = !didComplete;
    animations_.clear();
    auto self = std::static_pointer_cast<PWViewControllerTransitionCoordinator>(shared_from_this());
    for (const Block& completion : std::exchange(completions_, {}))
        completion(self);
}
