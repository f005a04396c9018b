#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "workspace/HTMainWorkspaceTransaction.h"

#include <memory>

class HTUIAnimationController;
class HTUIPresentSwitcherAnimationController;

// Shows the switcher without a finger driving it: it records where the switcher was entered from,
// moves the main display's layout to the switcher in front, plays the present animation, and then
// lets a to-apps child settle the applications' scenes. The orientation holds still meanwhile.
class HTSwitcherActivateNoninteractivelyTransaction : public HTMainWorkspaceTransaction, public HTUIAnimationControllerObserver {
public:
    explicit HTSwitcherActivateNoninteractivelyTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<HTUIPresentSwitcherAnimationController>& animationController() const { return animationController_; }

    // HTUIAnimationControllerObserver
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;

protected:
    void _begin() override;
    void _willComplete() override;

private:
    void _setupAnimation();
    void _beginAnimation();
    void _addToAppsChild();
    void _lockOrientation();
    void _releaseOrientationLock();

    std::shared_ptr<HTUIPresentSwitcherAnimationController> animationController_;
    bool addedToAppsChild_ = false;
};
