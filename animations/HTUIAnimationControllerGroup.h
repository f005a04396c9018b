#pragma once

#include "animations/HTUIAnimationController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Runs several animation controllers as one: to its owner an ordinary controller that begins
// every member as its own child once its own start dependencies are complete, and finishes when
// every member has finished animating (whether it succeeded, failed or was cancelled). Only the
// group activates the layer transaction.
class HTUIAnimationControllerGroup : public HTUIAnimationController {
public:
    explicit HTUIAnimationControllerGroup(const std::vector<std::shared_ptr<HTUIAnimationController>>& animations = {});

    // Only before the group began; nil is ignored.
    virtual void addAnimation(const std::shared_ptr<HTUIAnimationController>& animation);
    const std::vector<std::shared_ptr<HTUIAnimationController>>& animations() const { return animations_; }
    void _forEachAnimation(const std::function<void(const std::shared_ptr<HTUIAnimationController>&)>& block) const;

    // Waiting while any member waits.
    bool waitingToStart() const override;

    // HTUIAnimationControllerObserver
    void animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>& controller,
                                               bool willAnimate) override;
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;

protected:
    // "<Class:0x…> - (members…)": a group reads as what it holds.
    std::optional<std::string> _ownDescription() const override;
    bool _willAnimate() override;
    void _startAnimation() override;

private:
    std::vector<std::shared_ptr<HTUIAnimationController>> animations_;
    bool finished_ = false;
};
