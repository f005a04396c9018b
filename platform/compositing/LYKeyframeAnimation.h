#pragma once

#include "compositing/LYAnimation.h"

#include <optional>
#include <string>
#include <vector>

// How a keyframe animation goes from value to value: straight lines between them ("linear"),
// holding each until the next key time ("discrete"), or at an even speed over the whole path
// with the key times ignored ("paced").
inline constexpr const char* kLYAnimationLinear = "linear";
inline constexpr const char* kLYAnimationDiscrete = "discrete";
inline constexpr const char* kLYAnimationPaced = "paced";
// Paced along a smooth path through the values (numbers, points, rectangles and colours; other
// values along straight lines).
inline constexpr const char* kLYAnimationCubicPaced = "cubicPaced";
// Turns number values into a turn about the z axis, for a "transform" key path.
inline constexpr const char* kLYValueFunctionRotateZ = "rotateZ";

// Moves a layer property (a number, the "position" point, the "bounds" or the "transform") through a list of
// values at key times (fractions of the duration; evenly spread when none are given, or when
// their count does not match the values). An additive animation adds its value to what lies
// under it (the model's, or the animations added before it): numbers, points and rectangles are
// summed, transforms applied before the one under them.
class LYKeyframeAnimation : public LYAnimation {
public:
    using Value = LYAnimationValue;

    explicit LYKeyframeAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    static std::shared_ptr<LYKeyframeAnimation> animationWithKeyPath(const std::string& keyPath)
    {
        return std::make_shared<LYKeyframeAnimation>(keyPath);
    }

    const std::vector<Value>& values() const { return values_; }
    void setValues(std::vector<Value> values) { values_ = std::move(values); }
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> keyTimes) { keyTimes_ = std::move(keyTimes); }
    const std::string& calculationMode() const { return calculationMode_; }
    void setCalculationMode(std::string mode) { calculationMode_ = std::move(mode); }
    bool isAdditive() const { return additive_; }
    void setAdditive(bool additive) { additive_ = additive; }
    // Empty for none.
    const std::string& valueFunction() const { return valueFunction_; }
    void setValueFunction(std::string function) { valueFunction_ = std::move(function); }

    // The value the keyframes give at a fraction of the duration, before anything is added;
    // nothing without values.
    std::optional<Value> keyframeValueAtFraction(double fraction) const;

    // LYAnimation
    const std::string& keyPath() const override { return keyPath_; }
    LYAnimationValue valueAtFractionOver(double fraction, const LYAnimationValue& under) const override;
    std::shared_ptr<LYAnimation> copy() const override;

private:
    std::vector<double> effectiveKeyTimes() const;

    const std::string keyPath_;
    std::vector<Value> values_;
    std::vector<double> keyTimes_;
    std::string calculationMode_ = kLYAnimationLinear;
    std::string valueFunction_;
    bool additive_ = false;
};
