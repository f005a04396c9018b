#include "animations/HTUISteppableAnimationControllerGroup.h"

#include "foundation/FNAssert.h"

#include <algorithm>

HTUISteppableAnimationControllerGroup::HTUISteppableAnimationControllerGroup(
    const std::vector<std::shared_ptr<HTUIAnimationController>>& animations)
    : HTUIAnimationControllerGroup(animations)
{
    const bool allStepped = std::all_of(animations.begin(), animations.end(),
                                        [](const auto& animation) { return !animation || animation->isStepped(); });
    if (!allStepped) {
        FNValue::Array descriptions;
        for (const auto& animation : animations)
            descriptions.push_back(FNValue(animation ? animation->description() : std::string("(null)")));
        FNRaiseInternalInconsistency(FNFormat(
            "Trying to create a steppable animation controller with animationControllers that aren't steppable: %@",
            FNValue(descriptions)));
    }
}

void HTUISteppableAnimationControllerGroup::addAnimation(const std::shared_ptr<HTUIAnimationController>& animation)
{
    if (animation && !animation->isStepped())
        FNRaiseInternalInconsistency(FNFormat("Trying to add an animation controller that isn't steppable: %@", animation));
    HTUIAnimationControllerGroup::addAnimation(animation);
}

void HTUISteppableAnimationControllerGroup::setStepPercentage(float percentage)
{
    if (percentage == percentage_)
        return;
    percentage_ = percentage;
    _forEachAnimation([percentage](const auto& animation) { animation->setStepPercentage(percentage); });
}

void HTUISteppableAnimationControllerGroup::finishSteppingForwardToEnd()
{
    _forEachAnimation([](const auto& animation) { animation->finishSteppingForwardToEnd(); });
}

void HTUISteppableAnimationControllerGroup::finishSteppingBackwardToStart()
{
    _forEachAnimation([](const auto& animation) { animation->finishSteppingBackwardToStart(); });
}
