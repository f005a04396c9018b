#pragma once

#include "compositing/LYAnimation.h"

#include <optional>
#include <string>
#include <string_view>

// Moves one property of a layer (a number, the position, the bounds or the transform) from a value
// to a value; a missing end stands for the value under it (the model's), so an animation made
// after a model change runs from the old value to the new. Ends of another kind than the property
// leave it as it is.
class LYBasicAnimation : public LYAnimation {
public:
    explicit LYBasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    // With the other animation's timing, from one value to another.
    LYBasicAnimation(std::string_view keyPath, const LYAnimation& timing, const LYAnimationValue& from,
                     const LYAnimationValue& to)
        : keyPath_(keyPath), fromValue_(from), toValue_(to)
    {
        timing.copyTimingInto(*this);
    }
    static std::shared_ptr<LYBasicAnimation> animationWithKeyPath(const std::string& keyPath)
    {
        return std::make_shared<LYBasicAnimation>(keyPath);
    }

    const std::optional<LYAnimationValue>& fromValue() const { return fromValue_; }
    void setFromValue(std::optional<LYAnimationValue> value) { fromValue_ = std::move(value); }
    const std::optional<LYAnimationValue>& toValue() const { return toValue_; }
    void setToValue(std::optional<LYAnimationValue> value) { toValue_ = std::move(value); }

    // LYAnimation
    const std::string& keyPath() const override { return keyPath_; }
    LYAnimationValue valueAtFractionOver(double fraction, const LYAnimationValue& under) const override;
    std::shared_ptr<LYAnimation> copy() const override;

private:
    const std::string keyPath_;
    std::optional<LYAnimationValue> fromValue_;
    std::optional<LYAnimationValue> toValue_;
};
