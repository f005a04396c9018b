#include "gestures/HTScriptedTemplateGestureRecognizer.h"

#include <vector>

int HTScriptedTemplateGestureRecognizer::projectedCompletionTypeForInterval(double) const
{
    return projectedCompletionType_;
}

void HTScriptedTemplateGestureRecognizer::addTargetAction(const std::shared_ptr<FNObject>& target, Action action)
{
    if (target && action)
        targets_[target.get()] = {target, std::move(action)};
}

void HTScriptedTemplateGestureRecognizer::removeTarget(const FNObject* target)
{
    targets_.erase(target);
}

void HTScriptedTemplateGestureRecognizer::scriptMotion(double cumulativePercentage, int projectedCompletionType)
{
    cumulativePercentage_ = cumulativePercentage;
    projectedCompletionType_ = projectedCompletionType;
}

void HTScriptedTemplateGestureRecognizer::scriptState(int state)
{
    state_ = state;
    auto self = std::static_pointer_cast<HTScriptedTemplateGestureRecognizer>(shared_from_this());
    std::vector<Action> actions;
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.first.expired()) {
            it = targets_.erase(it);
            continue;
        }
        actions.push_back(it->second.second);
        ++it;
    }
    for (const auto& action : actions)
        action(self);
}
