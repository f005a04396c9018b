/*
 * Keeps a table of named timing curves and evaluates any of them at one stored fraction. Callers
 * register curves, move the fraction with setPercentComplete and then read values by name, so a
 * read reflects the latest fraction set.
 */
#include "animations/HTSteppedAnimationTimingFunctionCalculator.h"

#include "animations/_HTSteppedAnimationTimingFunction.h"
#include "groundwork/GWAnimationSettings.h"

#include <algorithm>

void HTSteppedAnimationTimingFunctionCalculator::addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(
    std::shared_ptr<LYMediaTimingFunction> function, const std::string& name, float start, float end)
{
    functionsByName_[name] =
        _HTSteppedAnimationTimingFunction::timingFunctionWithTimingFunctionConstrainedToIntervalBetweenAnd(std::move(function),
                                                                                                            start, end);
}

void HTSteppedAnimationTimingFunctionCalculator::addTimingFunctionWithNameFromNormalizedAnimationSettings(
    const std::string& name, const std::shared_ptr<const GWAnimationSettings>& settings)
{
    // Null settings leave the table as it was, including an earlier curve of the same name.
    if (!settings)
        return;
    // The duration serves as the end point, not a length: delay 0.2 and duration 0.6 give an
    // interval from 0.2 to 0.6.
    addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(settings->timingFunction(), name,
                                                             static_cast<float>(settings->delay()),
                                                             static_cast<float>(settings->duration()));
}

std::vector<std::string> HTSteppedAnimationTimingFunctionCalculator::timingFunctionNames() const
{
    std::vector<std::string> names;
    // The map is ordered by key, so names come out sorted, not in the order they were added.
    for (const auto& [name, function] : functionsByName_)
        names.push_back(name);
    return names;
}

void HTSteppedAnimationTimingFunctionCalculator::setPercentComplete(float percentage)
{
    percentComplete_ = std::clamp(percentage, 0.0f, 1.0f);
}

float HTSteppedAnimationTimingFunctionCalculator::valueForFunctionWithName(const std::string& name) const
{
    const auto found = functionsByName_.find(name);
    // The curve receives the fraction of the whole transition; its own interval was fixed when it
    // was added.
    return found == functionsByName_.end() ? 0.0f : found->second->valueAtPercentage(percentComplete_);
}
