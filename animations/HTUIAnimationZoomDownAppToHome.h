#pragma once

#include "animations/HTUIStandInTransitionAnimationController.h"
#include "groundwork/GWAnimationSettings.h"

// The return from an application to its icon on the home screen.
class HTUIAnimationZoomDownAppToHome : public HTUIStandInTransitionAnimationController {
public:
    explicit HTUIAnimationZoomDownAppToHome(std::shared_ptr<HTWorkspaceTransitionRequest> request)
        : HTUIStandInTransitionAnimationController(std::move(request), GWAnimationSettings::settingsWithDuration(0.5))
    {
    }
};
