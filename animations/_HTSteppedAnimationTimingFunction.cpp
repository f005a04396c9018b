/*
 * Maps a transition's overall percentage to the output of a curve that runs inside a sub-interval.
 * The constructor fixes that interval once, and valueAtPercentage rescales a percentage into it
 * before asking the curve.
 */
#include "animations/_HTSteppedAnimationTimingFunction.h"

#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNAssert.h"

#include <algorithm>

_HTSteppedAnimationTimingFunction::_HTSteppedAnimationTimingFunction(std::shared_ptr<LYMediaTimingFunction> function,
                                                                     float start, float end)
    : timingFunction_(std::move(function))
{
    // Written as a negation so that a NaN bound is refused along with equal or reversed ones.
    if (!(start < end))
        FNRaiseInternalInconsistency(FNFormat("Invalid timing interval for function (%f, %f)", start, end));
    constrainedRange_.start = std::clamp(start, 0.0f, 1.0f);
    // The end is clamped but the start taken as given, as callers pass intervals inside 0...1.
    constrainedRange_.duration = std::clamp(end, 0.0f, 1.0f) - start;
}

float _HTSteppedAnimationTimingFunction::valueAtPercentage(float percentage) const
{
    const float start = constrainedRange_.start;
    const float duration = constrainedRange_.duration;
    double input;
    // With an interval of 0.25 to 0.75, 0.5 gives (0.5 - 0.25) / 0.5 = 0.5, while 0.1 gives 0 and
    // 0.9 gives 1.
    if (percentage < start)
        input = 0;
    else if (percentage > start + duration)
        input = 1;
    else
        input = duration > 0 ? (std::clamp(percentage, 0.0f, 1.0f) - start) / duration : 1.0;
    // Without a curve, progress is linear.
    if (!timingFunction_)
        return static_cast<float>(input);
    return static_cast<float>(timingFunction_->_solveForInput(input));
}
