#pragma once

#include "animations/HTUIAnimationController.h"

#include <functional>
#include <memory>

class HTWorkspaceTransitionRequest;

// An animation controller bound to the workspace transition request it animates, with an
// optional transition block that draws the transition from one fraction to another: run once
// from 0 to 1 at the commit, or with the finger while stepped.
class HTUIWorkspaceAnimationController : public HTUIAnimationController {
public:
    using TransitionAnimation = std::function<void(double from, double to,
                                                   const std::shared_ptr<const GWAnimationSettings>& settings,
                                                   bool interactive)>;

    explicit HTUIWorkspaceAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    std::shared_ptr<HTWorkspaceTransitionRequest> workspaceTransitionRequest() const;
    const TransitionAnimation& transitionAnimation() const { return transitionAnimation_; }
    void setTransitionAnimation(TransitionAnimation block) { transitionAnimation_ = std::move(block); }

    void _noteAnimationDidCommitWithSettings(bool committed, const std::shared_ptr<const GWAnimationSettings>& settings) override;

protected:
    void _setInteractiveApplicationTransitionAnimationPercentage(double percentage) override;
    void _animateInteractiveApplicationTransitionFromPercentageToPercentageWithSettings(
        double from, double to, const std::shared_ptr<const GWAnimationSettings>& settings) override;

private:
    TransitionAnimation transitionAnimation_;
};
