#pragma once

#include "groundwork/GWTransactionObserver.h"

#include <memory>

class HTUIAnimationController;

// What the observers of an animation controller hear beyond its transaction's begin and
// completion; every operation is optional.
class HTUIAnimationControllerObserver : public GWTransactionObserver {
public:
    // Whether the controller will really animate, told once at its begin.
    virtual void animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>& controller,
                                                       bool willAnimate)
    {
        (void)controller;
        (void)willAnimate;
    }
    // The animation ended (succeeded, failed or was cancelled); told exactly once, before cleanup.
    virtual void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller)
    {
        (void)controller;
    }
    virtual void animationControllerDidRevealApplication(const std::shared_ptr<HTUIAnimationController>& controller)
    {
        (void)controller;
    }
};
