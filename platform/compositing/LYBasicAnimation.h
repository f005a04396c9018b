#pragma once

#include "compositing/LYAnimation.h"

#include <optional>
#include <string>

// Moves one numeric property of a layer from a value to a value; a missing end stands for the
// model's value, so an animation made after a model change runs from the old value to the new.
class LYBasicAnimation : public LYAnimation {
public:
    explicit LYBasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    static std::shared_ptr<LYBasicAnimation> animationWithKeyPath(const std::string& keyPath)
    {
        return std::make_shared<LYBasicAnimation>(keyPath);
    }

    const std::optional<double>& fromValue() const { return fromValue_; }
    void setFromValue(std::optional<double> value) { fromValue_ = value; }
    const std::optional<double>& toValue() const { return toValue_; }
    void setToValue(std::optional<double> value) { toValue_ = value; }

    // LYAnimation
    std::string keyPath() const override { return keyPath_; }
    double valueAtFraction(double fraction, double modelValue) const override;
    std::shared_ptr<LYAnimation> copy() const override;

private:
    const std::string keyPath_;
    std::optional<double> fromValue_;
    std::optional<double> toValue_;
};
