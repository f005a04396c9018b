#pragma once

#include "animations/HTDosidoAnimator.h"
#include "animations/HTUIStandInTransitionAnimationController.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWAnimationSettings.h"

// The swap of the leaving application for the arriving one, forwards (2) or back (1), with the
// leaving application shown live when it still has something to show.
class HTUIAnimationDosidoTransitionController : public HTUIStandInTransitionAnimationController {
public:
    HTUIAnimationDosidoTransitionController(std::shared_ptr<HTWorkspaceTransitionRequest> request, int direction = 2,
                                            bool fromAppWantsLiveContent = false)
        : HTUIStandInTransitionAnimationController(std::move(request),
                                                   GWAnimationSettings::settingsWithDuration(HTDosidoAnimator::defaultDuration())),
          direction_(direction), fromAppWantsLiveContent_(fromAppWantsLiveContent)
    {
    }

    int direction() const { return direction_; }
    bool fromAppWantsLiveContent() const { return fromAppWantsLiveContent_; }

    std::string description() const override
    {
        return FNFormat("%@ direction %d%s", HTUIStandInTransitionAnimationController::description(), direction_,
                        fromAppWantsLiveContent_ ? " live" : "");
    }

private:
    const int direction_;
    const bool fromAppWantsLiveContent_;
};
