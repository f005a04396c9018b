#pragma once

#include "animations/HTUIStandInTransitionAnimationController.h"
#include "groundwork/GWAnimationSettings.h"

#include "foundation/FNValue.h"

#include <string>

// The main switcher going away into the item it activates.
class HTUIDismissSwitcherAnimationController : public HTUIStandInTransitionAnimationController {
public:
    HTUIDismissSwitcherAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request, FNValue activatingDisplayItem,
                                           bool interactive)
        : HTUIStandInTransitionAnimationController(std::move(request), GWAnimationSettings::settingsWithDuration(0.5)),
          activatingDisplayItem_(std::move(activatingDisplayItem)), interactive_(interactive)
    {
    }

    const FNValue& activatingDisplayItem() const { return activatingDisplayItem_; }
    bool isInteractive() const { return interactive_; }

private:
    const FNValue activatingDisplayItem_;
    const bool interactive_;
};
