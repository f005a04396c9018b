/*
 * Works out the value of a keyframe animation at a fraction of its duration, then fits it to the
 * value lying under it. Key times come from the caller, from even spacing or from the distances
 * between values, and the segment around the fraction is blended in a straight line or held. The
 * cubic paced mode instead measures a smooth curve through samples, and falls back on straight
 * lines when its values cannot be summed.
 */
#include "compositing/LYKeyframeAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The sum of the values by the weights, for values that add and scale (numbers, points,
// rectangles, colours); nothing for other kinds or mixed ones.
std::optional<LYAnimationValue> weightedSum(const std::array<const LYAnimationValue*, 4>& values, const std::array<double, 4>& weights)
{
    // The four must share one kind, or the std::get calls below would throw.
    const std::size_t kind = values[0]->index();
    for (const LYAnimationValue* value : values)
        if (value->index() != kind)
            return std::nullopt;
    if (std::holds_alternative<double>(*values[0])) {
        double sum = 0;
        for (std::size_t i = 0; i < 4; ++i)
            sum += std::get<double>(*values[i]) * weights[i];
        return LYAnimationValue(sum);
    }
    if (std::holds_alternative<FNPoint>(*values[0])) {
        FNPoint sum{0, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            sum.x += std::get<FNPoint>(*values[i]).x * weights[i];
            sum.y += std::get<FNPoint>(*values[i]).y * weights[i];
        }
        return LYAnimationValue(sum);
    }
    if (std::holds_alternative<FNRect>(*values[0])) {
        double x = 0, y = 0, width = 0, height = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const FNRect& rect = std::get<FNRect>(*values[i]);
            x += rect.origin.x * weights[i];
            y += rect.origin.y * weights[i];
            width += rect.size.width * weights[i];
            height += rect.size.height * weights[i];
        }
        return LYAnimationValue(FNRect::make(x, y, width, height));
    }
    if (std::holds_alternative<GXColor>(*values[0])) {
        GXColor sum{0, 0, 0, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            const GXColor& color = std::get<GXColor>(*values[i]);
            sum.red += color.red * weights[i];
            sum.green += color.green * weights[i];
            sum.blue += color.blue * weights[i];
            sum.alpha += color.alpha * weights[i];
        }
        return LYAnimationValue(sum);
    }
    return std::nullopt;
}

// The point of the smooth curve through the values (a Catmull-Rom spline, its ends held by
// repeating the end values) at a place along segment i.
std::optional<LYAnimationValue> curvePoint(const std::vector<LYAnimationValue>& values, std::size_t i, double t)
{
    // The list must not be empty, or this wraps around. The neighbours past either end are clamped
    // to the end values, so the first and last segments need no case of their own.
    const std::size_t last = values.size() - 1;
    const std::array<const LYAnimationValue*, 4> points = {&values[i == 0 ? 0 : i - 1], &values[i], &values[std::min(i + 1, last)],
                                                          &values[std::min(i + 2, last)]};
    const double t2 = t * t, t3 = t2 * t;
    // The weights add up to 1. At t = 0 they are 0, 1, 0, 0 and at t = 1 they are 0, 0, 1, 0, so
    // the curve passes through the values themselves; at t = 0.5 they are -0.0625, 0.5625, 0.5625,
    // -0.0625.
    return weightedSum(points, {(-t3 + 2 * t2 - t) / 2, (3 * t3 - 5 * t2 + 2) / 2, (-3 * t3 + 4 * t2 + t) / 2, (t3 - t2) / 2});
}

// The curve's value at a fraction of its length: each segment measured through samples, the
// place found between the samples around it.
std::optional<LYAnimationValue> cubicPacedValue(const std::vector<LYAnimationValue>& values, double fraction)
{
    constexpr int kSamples = 32;
    struct Sample {
        std::size_t segment;
        double t;
        double length;
    };
    std::vector<Sample> samples{{0, 0, 0}};
    auto previous = curvePoint(values, 0, 0);
    if (!previous)
        return std::nullopt;
    double total = 0;
    for (std::size_t segment = 0; segment + 1 < values.size(); ++segment)
        for (int step = 1; step <= kSamples; ++step) {
            const double t = double(step) / kSamples;
            auto point = curvePoint(values, segment, t);
            // The first point proves just the first few values summable, so a value of another
            // kind further on shows up here.
            if (!point)
                return std::nullopt;
            // Adds up the straight distances between neighbouring samples, so the recorded lengths
            // never decrease and can be searched in order.
            total += LYAnimationValueDistance(*previous, *point);
            samples.push_back({segment, t, total});
            previous = std::move(point);
        }
    // No way was covered, as when all points are equal, so there is no length to divide by.
    if (total <= 0)
        return values.front();
    const double wanted = std::clamp(fraction, 0.0, 1.0) * total;
    std::size_t k = 1;
    // Stops at the first sample at or past the wanted length, or at the last one. Since k starts
    // at 1, there is a sample before it.
    while (k + 1 < samples.size() && samples[k].length < wanted)
        ++k;
    const Sample& before = samples[k - 1];
    const Sample& after = samples[k];
    const double span = after.length - before.length;
    const double share = span > 0 ? (wanted - before.length) / span : 1;
    // Samples either side of a segment's end: the end belongs to the later segment.
    const double startT = before.segment == after.segment ? before.t : 0;
    // Between samples at 3/32 and 4/32 of a segment, a share of 0.5 asks the curve for the point
    // at 3.5/32.
    return curvePoint(values, after.segment, startT + (after.t - startT) * share);
}

} // namespace

// Gives one time per value, which keyframeValueAtFraction relies on when it indexes both lists
// together.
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
        // Numbers 0, 30 and 40 get the times 0, 0.75 and 1. When nothing moves the times are
        // spread evenly, which also avoids dividing by 0.
        for (std::size_t i = 0; i < n; ++i)
            times[i] = total > 0 ? times[i] / total : static_cast<double>(i) / static_cast<double>(n - 1);
        return times;
    }
    // Given times are taken as they stand, so they must already be in rising order for the segment
    // search.
    if (keyTimes_.size() == n && calculationMode_ != kLYAnimationPaced)
        return keyTimes_;
    // Discrete values share the duration evenly; linear ones meet at even times.
    const bool discrete = calculationMode_ == kLYAnimationDiscrete;
    // Three discrete values start at 0, 1/3 and 2/3, so that the last is held as long as the
    // others; three linear ones sit at 0, 0.5 and 1. A single value divides by 1, not 0.
    const double steps = static_cast<double>(discrete ? n : (n > 1 ? n - 1 : 1));
    for (std::size_t i = 0; i < n; ++i)
        times.push_back(static_cast<double>(i) / steps);
    return times;
}

std::optional<LYKeyframeAnimation::Value> LYKeyframeAnimation::keyframeValueAtFraction(double fraction) const
{
    if (values_.empty())
        return std::nullopt;
    const std::size_t n = values_.size();
    // Along the smooth path at an even speed, where the values add up; else along straight lines.
    if (calculationMode_ == kLYAnimationCubicPaced && n > 1) {
        // The ends are returned exactly, and a fraction outside 0...1 stays on them.
        if (fraction <= 0)
            return values_.front();
        if (fraction >= 1)
            return values_.back();
        // Nothing comes back for values that do not add up, such as transforms; they go on below
        // with times paced by distance.
        if (auto value = cubicPacedValue(values_, fraction))
            return value;
    }
    const std::vector<double> times = effectiveKeyTimes();
    if (n == 1 || fraction <= times.front())
        return values_.front();
    if (fraction >= times.back() && (calculationMode_ != kLYAnimationDiscrete || fraction >= 1))
        return values_.back();
    std::size_t segment = 0;
    // Finds the last segment that has begun. With times 0, 0.5, 0.5, 1, a fraction of 0.5 lands on
    // the third value: equal times make a jump.
    while (segment + 1 < n && times[segment + 1] <= fraction)
        ++segment;
    if (calculationMode_ == kLYAnimationDiscrete || segment + 1 >= n)
        return values_[segment];
    const double span = times[segment + 1] - times[segment];
    // With times 0, 0.25 and 1, a fraction of 0.4375 is 0.1875 into a segment 0.75 long, so 0.25
    // of the way.
    const double local = span > 0 ? (fraction - times[segment]) / span : 1;
    return LYAnimationValueMix(values_[segment], values_[segment + 1], local);
}

LYAnimationValue LYKeyframeAnimation::valueAtFractionOver(double fraction, const LYAnimationValue& under) const
{
    const auto value = keyframeValueAtFraction(fraction);
    if (!value)
        return under;
    // Over a transform, a number counts as an angle if the value function says so. Any other
    // mismatch leaves the transform under it alone.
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
    // Meshes and outlines have no sum, so an additive animation of them leaves the value under as
    // it is.
    return additive_ ? LYAnimationValueAdding(under, *value) : *value;
}

std::shared_ptr<LYAnimation> LYKeyframeAnimation::copy() const
{
    auto other = std::make_shared<LYKeyframeAnimation>(keyPath_);
    // Timing kept by the base class is copied by its own helper; the fields below are this class's
    // and must grow with it.
    copyTimingInto(*other);
    other->values_ = values_;
    other->keyTimes_ = keyTimes_;
    other->calculationMode_ = calculationMode_;
    other->valueFunction_ = valueFunction_;
    other->additive_ = additive_;
    return other;
}
