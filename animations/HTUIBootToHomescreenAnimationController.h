#pragma once

#include "animations/HTUIStandInTransitionAnimationController.h"
#include "groundwork/GWAnimationSettings.h"

// The first showing of the home screen after the device starts.
class HTUIBootToHomescreenAnimationController : public HTUIStandInTransitionAnimationController {
public:
    explicit HTUIBootToHomescreenAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
        : HTUIStandInTransitionAnimationController(std::move(request), GWAnimationSettings::settingsWithDuration(0.5))
    {
    }
};
