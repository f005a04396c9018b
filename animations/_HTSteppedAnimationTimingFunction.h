#pragma once

#include "foundation/FNObject.h"

#include <memory>

class LYMediaTimingFunction;

// The part of a transition (fractions 0...1) over which a curve runs.
struct HTNormalizedTransitionInterval {
    float start = 0;
    float duration = 0;
};

// A timing curve confined to a sub-interval of a transition: before the interval it answers its
// start value, after it its end value, in between the curve at the fraction of the interval.
class _HTSteppedAnimationTimingFunction : public FNObject {
public:
    // start must be below end.
    _HTSteppedAnimationTimingFunction(std::shared_ptr<LYMediaTimingFunction> function, float start, float end);
    static std::shared_ptr<_HTSteppedAnimationTimingFunction>
    timingFunctionWithTimingFunctionConstrainedToIntervalBetweenAnd(std::shared_ptr<LYMediaTimingFunction> function,
                                                                    float start, float end)
    {
        return std::make_shared<_HTSteppedAnimationTimingFunction>(std::move(function), start, end);
    }

    float valueAtPercentage(float percentage) const;
    const std::shared_ptr<LYMediaTimingFunction>& timingFunction() const { return timingFunction_; }
    HTNormalizedTransitionInterval constrainedRange() const { return constrainedRange_; }

private:
    const std::shared_ptr<LYMediaTimingFunction> timingFunction_;
    HTNormalizedTransitionInterval constrainedRange_;
};
