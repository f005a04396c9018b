#include "workspace/HTWorkspaceStandInAnimation.h"

#include "groundwork/GWAnimationSettings.h"

HTWorkspaceStandInAnimation::HTWorkspaceStandInAnimation(std::string name, std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIStandInTransitionAnimationController(std::move(request), GWAnimationSettings::settingsWithDuration(0.4)),
      animationName_(std::move(name))
{
}

FNValue::Dictionary HTWorkspaceStandInAnimation::_customizedDescriptionProperties() const
{
    auto properties = HTUIStandInTransitionAnimationController::_customizedDescriptionProperties();
    properties["animation"] = animationName_;
    return properties;
}

std::string HTWorkspaceAnimationName(const std::shared_ptr<HTUIAnimationController>& controller)
{
    if (!controller)
        return {};
    if (auto standIn = std::dynamic_pointer_cast<HTWorkspaceStandInAnimation>(controller))
        return standIn->animationName();
    return controller->className();
}
