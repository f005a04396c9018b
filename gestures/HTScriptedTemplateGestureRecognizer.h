#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>

// What the interactive switch reads of a multi-finger system gesture: its state (1 began,
// 2 changed, 3 ended, 4 cancelled, 5 failed), the motion so far as a share of the animation
// distance, and where the motion is heading. The switch is not yet fed by the touch-driven
// recognizers, so whoever drives the gesture scripts it: every state change is told to the targets, in the order they were added. Main thread.
class HTScriptedTemplateGestureRecognizer : public FNObject {
public:
    using Action = std::function<void(const std::shared_ptr<HTScriptedTemplateGestureRecognizer>& recognizer)>;

    int state() const { return state_; }
    // 0 before the gesture begins.
    double cumulativePercentage() const { return cumulativePercentage_; }
    // 1 when the motion projected over the interval completes the gesture, else -1.
    int projectedCompletionTypeForInterval(double interval) const;

    // One action per target object; the target is held weakly.
    void addTargetAction(const std::shared_ptr<FNObject>& target, Action action);
    void removeTarget(const FNObject* target);

    // Scripting the gesture: the motion first, then the state, which tells the targets.
    void scriptMotion(double cumulativePercentage, int projectedCompletionType);
    void scriptState(int state);

private:
    int state_ = 0;
    double cumulativePercentage_ = 0;
    int projectedCompletionType_ = -1;
    std::map<const FNObject*, std::pair<std::weak_ptr<FNObject>, Action>> targets_;
};
