#pragma once

#include "foundation/FNObject.h"

#include <memory>

class PWViewControllerTransitionContext;
class PWViewControllerTransitionCoordinator;

// Runs the animations of a view-controller transition within its context.
class PWViewControllerAnimatedTransitioning {
public:
    virtual ~PWViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>& context) = 0;
    // Ends by telling the context completeTransition.
    virtual void animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context) = 0;
};

// One view-controller transition: its animator, and the coordinator the controllers taking part
// queue their alongside animations and completions with.
class PWViewControllerTransitionContext : public FNObject {
public:
    // The coordinator takes its duration from the animator.
    PWViewControllerTransitionContext(std::shared_ptr<PWViewControllerAnimatedTransitioning> animator, bool animated);

    const std::shared_ptr<PWViewControllerAnimatedTransitioning>& animator() const { return animator_; }
    bool isAnimated() const { return animated_; }
    const std::shared_ptr<PWViewControllerTransitionCoordinator>& _transitionCoordinator();
    // Runs the animations queued alongside the transition, each once.
    void __runAlongsideAnimations();
    // Ends the transition: the queued completions run once, told whether it completed.
    void completeTransition(bool didComplete);
    bool transitionWasCancelled() const;

private:
    const std::shared_ptr<PWViewControllerAnimatedTransitioning> animator_;
    const bool animated_;
    std::shared_ptr<PWViewControllerTransitionCoordinator> coordinator_;
};
