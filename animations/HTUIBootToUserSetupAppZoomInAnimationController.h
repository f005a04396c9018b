#pragma once

#include "animations/HTUIStandInTransitionAnimationController.h"
#include "groundwork/GWAnimationSettings.h"

// The first showing of the setup application after the device starts.
class HTUIBootToUserSetupAppZoomInAnimationController : public HTUIStandInTransitionAnimationController {
public:
    explicit HTUIBootToUserSetupAppZoomInAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
        : HTUIStandInTransitionAnimationController(std::move(request), GWAnimationSettings::settingsWithDuration(0.5))
    {
    }
};
