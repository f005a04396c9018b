#include "gestures/HTTouchTemplateGestureRecognizer.h"

#include <vector>

int HTTouchTemplateGestureRecognizer::projectedCompletionTypeForInterval(double) const
{
    return projectedCompletionType_;
}

void HTTouchTemplateGestureRecognizer::addTargetAction(const std::shared_ptr<FNObject>& target, Action action)
{
    if (target && action)
        targets_[target.get()] = {target, std::move(action)};
}

void HTTouchTemplateGestureRecognizer::removeTarget(const FNObject* target)
{
    targets_.erase(target);
}

void HTTouchTemplateGestureRecognizer::scriptMotion(double cumulativePercentage, int projectedCompletionType)
{
    cumulativePercentage_ = cumulativePercentage;
    projectedCompletionType_ = projectedCompletionType;
}

void HTTouchTemplateGestureRecognizer::scriptState(int state)
{
    state_ = state;
    auto self = std::static_pointer_cast<HTTouchTemplateGestureRecognizer>(shared_from_this());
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
