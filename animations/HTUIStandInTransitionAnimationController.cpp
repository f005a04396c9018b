#include "animations/HTUIStandInTransitionAnimationController.h"

#include "groundwork/GWAnimationSettings.h"
#include "toolkit/PWView.h"

HTUIStandInTransitionAnimationController::HTUIStandInTransitionAnimationController(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<const GWAnimationSettings> settings)
    : HTUIBlockAnimationController(std::move(request), std::move(settings),
                                   [](const auto&, const auto&, std::function<void(bool)> completion) { completion(true); })
{
}
