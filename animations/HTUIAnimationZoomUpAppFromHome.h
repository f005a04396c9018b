#pragma once

#include "animations/HTUIStandInTransitionAnimationController.h"
#include "groundwork/GWAnimationSettings.h"

// The launch of an application from its icon on the home screen.
class HTUIAnimationZoomUpAppFromHome : public HTUIStandInTransitionAnimationController {
public:
    explicit HTUIAnimationZoomUpAppFromHome(std::shared_ptr<HTWorkspaceTransitionRequest> request)
        : HTUIStandInTransitionAnimationController(std::move(request), GWAnimationSettings::settingsWithDuration(0.5))
    {
    }
};
