#pragma once

#include "animations/HTUIStandInTransitionAnimationController.h"
#include "groundwork/GWAnimationSettings.h"

// The login window's first showing after a shared device left a user session.
class HTUIBootToLoginWindowAnimationController : public HTUIStandInTransitionAnimationController {
public:
    explicit HTUIBootToLoginWindowAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
        : HTUIStandInTransitionAnimationController(std::move(request), GWAnimationSettings::settingsWithDuration(0.5))
    {
    }
};
