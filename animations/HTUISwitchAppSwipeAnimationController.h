#pragma once

#include "animations/HTUIAnimationController.h"

#include <memory>

class HTWorkspaceApplicationTransitionContext;
class HTWorkspaceTransitionRequest;

// Directions of the swipe between applications.
enum HTUISwitchAppSwipeDirection : int {
    HTUISwitchAppSwipeDirectionNone = 0,
    HTUISwitchAppSwipeDirectionRight = 1,
    HTUISwitchAppSwipeDirectionLeft = 2,
};

// The steppable animation of a swipe between applications: the finger steps it towards the
// application on one side, and at the end it runs on to that application or back to the one it
// started from. It draws nothing yet: it keeps the direction, the target and the step, and comes
// to rest on the next main-queue turn after it is told to finish, where the ending context is the
// target when finished forward (the start when there is no target) and the start when finished
// backward. Main thread.
class HTUISwitchAppSwipeAnimationController : public HTUIAnimationController {
public:
    // The request's application context is the start.
    explicit HTUISwitchAppSwipeAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    int currentDirection() const { return currentDirection_; }
    // Restarts the animation towards the context (none: nothing on that side).
    void startAnimatingInDirectionWithContext(int direction, std::shared_ptr<HTWorkspaceApplicationTransitionContext> context);
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& targetTransitionContext() const { return targetContext_; }
    // Where the animation came to rest; none before.
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& endingTransitionContext() const { return endingContext_; }

    // HTUIAnimationStepping: always stepped, 0 to 1.
    bool isStepped() const override { return true; }
    float stepPercentage() const override { return stepPercentage_; }
    void setStepPercentage(float percentage) override;
    void finishSteppingForwardToEnd() override;
    void finishSteppingBackwardToStart() override;

protected:
    // Runs until it is finished.
    void _startAnimation() override;

private:
    void _finishTowards(std::shared_ptr<HTWorkspaceApplicationTransitionContext> ending);
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> _startingContext() const;

    int currentDirection_ = HTUISwitchAppSwipeDirectionNone;
    float stepPercentage_ = 0;
    bool finishing_ = false;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> targetContext_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> endingContext_;
    std::weak_ptr<HTWorkspaceTransitionRequest> request_;
};
