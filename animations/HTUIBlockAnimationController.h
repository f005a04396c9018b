#pragma once

#include "animations/HTUIWorkspaceAnimationController.h"

#include <functional>
#include <memory>

// A controller that runs a caller's animation block with its settings; the block reports the
// end through its completion (NO ends the animation as failed). The block is dropped once it
// ran, or at completion if it never did.
class HTUIBlockAnimationController : public HTUIWorkspaceAnimationController {
public:
    using AnimationBlock = std::function<void(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                              const std::shared_ptr<const GWAnimationSettings>& settings,
                                              std::function<void(bool finished)> completion)>;

    // The block is required; settings of duration 0 stand in for none.
    HTUIBlockAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                 std::shared_ptr<const GWAnimationSettings> settings, AnimationBlock block);

    const std::shared_ptr<const GWAnimationSettings>& animationSettings() const { return animationSettings_; }

protected:
    void _startAnimation() override;
    void _didComplete() override;

private:
    std::shared_ptr<const GWAnimationSettings> animationSettings_;
    AnimationBlock animationBlock_;
};
