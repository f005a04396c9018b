#pragma once

#include "animations/HTUIAnimationControllerGroup.h"

// A group of stepped controllers: the step fraction and the finish-stepping commands go to
// every member, in order. Every member must be stepped.
class HTUISteppableAnimationControllerGroup : public HTUIAnimationControllerGroup {
public:
    explicit HTUISteppableAnimationControllerGroup(const std::vector<std::shared_ptr<HTUIAnimationController>>& animations = {});

    void addAnimation(const std::shared_ptr<HTUIAnimationController>& animation) override;

    // HTUIAnimationStepping
    bool isStepped() const override { return true; }
    float stepPercentage() const override { return percentage_; }
    // A fraction equal to the stored one (0 at first) is not passed on.
    void setStepPercentage(float percentage) override;
    void finishSteppingForwardToEnd() override;
    void finishSteppingBackwardToStart() override;

private:
    float percentage_ = 0;
};
