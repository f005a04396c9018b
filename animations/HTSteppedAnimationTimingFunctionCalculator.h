#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GWAnimationSettings;
class LYMediaTimingFunction;
class _HTSteppedAnimationTimingFunction;

// Named timing curves, each confined to its part of a transition, evaluated at one common
// fraction: for values that code computes itself from the fraction of a stepped transition.
class HTSteppedAnimationTimingFunctionCalculator : public FNObject {
public:
    // Replaces an earlier curve of the name.
    void addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(std::shared_ptr<LYMediaTimingFunction> function,
                                                                  const std::string& name, float start, float end);
    // Settings whose delay and duration are fractions of the whole transition: the curve runs from
    // the delay to the duration.
    void addTimingFunctionWithNameFromNormalizedAnimationSettings(const std::string& name,
                                                                  const std::shared_ptr<const GWAnimationSettings>& settings);
    std::vector<std::string> timingFunctionNames() const;

    float percentComplete() const { return percentComplete_; }
    // Kept in 0...1.
    void setPercentComplete(float percentage);
    // 0 for a name without a curve.
    float valueForFunctionWithName(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<_HTSteppedAnimationTimingFunction>> functionsByName_;
    float percentComplete_ = 0;
};
