#pragma once

#include "animations/HTUIStandInTransitionAnimationController.h"
#include "groundwork/GWAnimationSettings.h"

// The side switcher folding back before a swap that leaves it.
class HTDismissSideSwitcherAnimationController : public HTUIStandInTransitionAnimationController {
public:
    explicit HTDismissSideSwitcherAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
        : HTUIStandInTransitionAnimationController(std::move(request), GWAnimationSettings::settingsWithDuration(0.5))
    {
    }
};
