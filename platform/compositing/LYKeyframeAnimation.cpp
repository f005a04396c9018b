#include "compositing/LYKeyframeAnimation.h"

#include <algorithm>
#include <cmath>

std::vector<double> LYKeyframeAnimation::effectiveKeyTimes() const
{
    const std::size_t n = values_.size();
    std::vector<double> times;
    if ((calculationMode_ == kLYAnimationPaced || calculationMode_ == kLYAnimationCubicPaced) && n > 1) {
        // Key times in proportion to the way covered.
        double total = 0;
        times.push_back(0);
        for (std::size_t i = 1; i < n; ++i) {
            total += LYAnimationValueDistance(values_[i - 1], values_[i]);
            times.push_back(total);
        }
        for (std::size_t i = 0; i < n; ++i)
            times[i] = total > 0 ? times[i] / total : static_cast<double>(i) / static_cast<double>(n - 1);
        return times;
    }
    if (keyTimes_.size() == n && calculationMode_ != kLYAnimationPaced)
        return keyTimes_;
    // Discrete values share the duration evenly; linear ones meet at even times.
    const bool discrete = calculationMode_ == kLYAnimationDiscrete;
    const double steps = static_cast<double>(discrete ? n : (n > 1 ? n - 1 : 1));
    for (std::size_t i = 0; i < n; ++i)
        times.push_back(static_cast<double>(i) / steps);
    return times;
}

std::optional<LYKeyframeAnimation::Value> LYKeyframeAnimation::keyframeValueAtFraction(double fraction) const
{
    if (values_.empty())
        return std::nullopt;
    const std::vector<double> times = effectiveKeyTimes();
    const std::size_t n = values_.size();
    if (n == 1 || fraction <= times.front())
        return values_.front();
    if (fraction >= times.back() && (calculationMode_ != kLYAnimationDiscrete || fraction >= 1))
        return values_.back();
    std::size_t segment = 0;
    while (segment + 1 < n && times[segment + 1] <= fraction)
        ++segment;
    if (calculationMode_ == kLYAnimationDiscrete || segment + 1 >= n)
        return values_[segment];
    const double span = times[segment + 1] - times[segment];
    const double local = span > 0 ? (fraction - times[segment]) / span : 1;
    return LYAnimationValueMix(values_[segment], values_[segment + 1], local);
}

LYAnimationValue LYKeyframeAnimation::valueAtFractionOver(double fraction, const LYAnimationValue& under) const
{
    const auto value = keyframeValueAtFraction(fraction);
    if (!value)
        return under;
    if (const auto* below = std::get_if<LYTransform3D>(&under)) {
        LYTransform3D transform;
        if (const auto* number = std::get_if<double>(&*value); number && valueFunction_ == kLYValueFunctionRotateZ)
            transform = LYTransform3D::rotationZ(*number);
        else if (const auto* matrix = std::get_if<LYTransform3D>(&*value))
            transform = *matrix;
        else
            return under;
        return additive_ ? transform.concatenating(*below) : transform;
    }
    if (value->index() != under.index())
        return under;
    return additive_ ? LYAnimationValueAdding(under, *value) : *value;
}

std::shared_ptr<LYAnimation> LYKeyframeAnimation::copy() const
{
    auto other = std::make_shared<LYKeyframeAnimation>(keyPath_);
    copyTimingInto(*other);
    other->values_ = values_;
    other->keyTimes_ = keyTimes_;
    other->calculationMode_ = calculationMode_;
    other->valueFunction_ = valueFunction_;
    other->additive_ = additive_;
    return other;
}
