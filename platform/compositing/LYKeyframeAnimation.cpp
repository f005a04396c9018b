#include "compositing/LYKeyframeAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

using Value = LYKeyframeAnimation::Value;

Value mixValues(const Value& from, const Value& to, double f)
{
    if (const auto* a = std::get_if<double>(&from); a && std::holds_alternative<double>(to))
        return *a + (std::get<double>(to) - *a) * f;
    if (const auto* a = std::get_if<FNPoint>(&from); a && std::holds_alternative<FNPoint>(to)) {
        const FNPoint b = std::get<FNPoint>(to);
        return FNPoint{a->x + (b.x - a->x) * f, a->y + (b.y - a->y) * f};
    }
    if (const auto* a = std::get_if<LYTransform3D>(&from); a && std::holds_alternative<LYTransform3D>(to))
        return a->interpolating(std::get<LYTransform3D>(to), f);
    // Values of different kinds do not blend: the first holds until the next is reached.
    return f < 1 ? from : to;
}

double distanceBetween(const Value& from, const Value& to)
{
    if (const auto* a = std::get_if<double>(&from); a && std::holds_alternative<double>(to))
        return std::fabs(std::get<double>(to) - *a);
    if (const auto* a = std::get_if<FNPoint>(&from); a && std::holds_alternative<FNPoint>(to))
        return std::hypot(std::get<FNPoint>(to).x - a->x, std::get<FNPoint>(to).y - a->y);
    return 1;
}

} // namespace

std::vector<double> LYKeyframeAnimation::effectiveKeyTimes() const
{
    const std::size_t n = values_.size();
    std::vector<double> times;
    if (calculationMode_ == kLYAnimationPaced && n > 1) {
        // Key times in proportion to the way covered.
        double total = 0;
        times.push_back(0);
        for (std::size_t i = 1; i < n; ++i) {
            total += distanceBetween(values_[i - 1], values_[i]);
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

std::optional<Value> LYKeyframeAnimation::keyframeValueAtFraction(double fraction) const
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
    return mixValues(values_[segment], values_[segment + 1], local);
}

double LYKeyframeAnimation::valueAtFraction(double fraction, double modelValue) const
{
    const auto value = keyframeValueAtFraction(fraction);
    const double* number = value ? std::get_if<double>(&*value) : nullptr;
    if (!number)
        return modelValue;
    return additive_ ? modelValue + *number : *number;
}

FNPoint LYKeyframeAnimation::pointAtFraction(double fraction, FNPoint modelValue) const
{
    const auto value = keyframeValueAtFraction(fraction);
    const FNPoint* point = value ? std::get_if<FNPoint>(&*value) : nullptr;
    if (!point)
        return modelValue;
    return additive_ ? FNPoint{modelValue.x + point->x, modelValue.y + point->y} : *point;
}

LYTransform3D LYKeyframeAnimation::transformAtFraction(double fraction, const LYTransform3D& modelValue) const
{
    const auto value = keyframeValueAtFraction(fraction);
    if (!value)
        return modelValue;
    LYTransform3D transform;
    if (const auto* number = std::get_if<double>(&*value); number && valueFunction_ == kLYValueFunctionRotateZ)
        transform = LYTransform3D::rotationZ(*number);
    else if (const auto* matrix = std::get_if<LYTransform3D>(&*value))
        transform = *matrix;
    else
        return modelValue;
    return additive_ ? transform.concatenating(modelValue) : transform;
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
