#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class _PWDynamicValueAnimation;

// The side switcher folding back into its application before a swap that leaves it, when the
// switcher was shown beside a pinned layout; anything else has nothing to fold and ends at once.
class HTDismissSideSwitcherAnimationController : public HTUIMainScreenAnimationController {
public:
    explicit HTDismissSideSwitcherAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTDismissSideSwitcherAnimationController() override;

protected:
    void _startAnimation() override;

private:
    std::shared_ptr<_PWDynamicValueAnimation> animation_;
    bool committed_ = false;
};
