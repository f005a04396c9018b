#pragma once

#include "animations/HTUIBlockAnimationController.h"

#include <memory>

class PWView;

// Base of the transition animations whose drawing is not built yet (launch and home zooms, the
// app-to-app swap, the boot and switcher transitions): chosen and composed like the real ones,
// with their settings, it reaches its end state as soon as it starts and reports success.
class HTUIStandInTransitionAnimationController : public HTUIBlockAnimationController {
public:
    HTUIStandInTransitionAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                             std::shared_ptr<const GWAnimationSettings> settings);

    // The view it moves when a split layout leaves it only part of the screen.
    const std::shared_ptr<PWView>& animatableWrapperView() const { return animatableWrapperView_; }
    void setAnimatableWrapperView(std::shared_ptr<PWView> view) { animatableWrapperView_ = std::move(view); }

    // Nothing moves on screen before it starts or after it ended.
    bool isReasonableMomentToInterrupt() const override { return !animating(); }

private:
    std::shared_ptr<PWView> animatableWrapperView_;
};
