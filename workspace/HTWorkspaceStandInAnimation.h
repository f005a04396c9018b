#pragma once

#include "animations/HTUIStandInTransitionAnimationController.h"

#include <memory>
#include <string>

// An alert or lock-screen transition's animation whose drawing is not built yet: it carries the
// name of the animation it stands for, so the choice can be seen in logs and asked by tests, and
// reaches its end as soon as it starts.
class HTWorkspaceStandInAnimation : public HTUIStandInTransitionAnimationController {
public:
    HTWorkspaceStandInAnimation(std::string name, std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::string& animationName() const { return animationName_; }

protected:
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    std::string animationName_;
};

// The name of the animation a controller stands for: the stand-in's own name, else its class.
std::string HTWorkspaceAnimationName(const std::shared_ptr<HTUIAnimationController>& controller);
