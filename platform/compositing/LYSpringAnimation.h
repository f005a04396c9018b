#pragma once

#include "compositing/LYBasicAnimation.h"

// A basic animation moved by a damped spring instead of straight along its pace: at each moment
// the spring of the given mass, stiffness and damping, let go from the start value with the
// initial velocity (in changes per second), has covered a share of the change that may pass 1
// before it settles. The timing function still paces the time the spring runs on.
class LYSpringAnimation : public LYBasicAnimation {
public:
    using LYBasicAnimation::LYBasicAnimation;
    static std::shared_ptr<LYSpringAnimation> animationWithKeyPath(const std::string& keyPath)
    {
        return std::make_shared<LYSpringAnimation>(keyPath);
    }

    double mass() const { return mass_; }
    void setMass(double mass) { mass_ = mass > 0 ? mass : 1; }
    double stiffness() const { return stiffness_; }
    void setStiffness(double stiffness) { stiffness_ = stiffness > 0 ? stiffness : 100; }
    double damping() const { return damping_; }
    void setDamping(double damping) { damping_ = damping >= 0 ? damping : 10; }
    double initialVelocity() const { return initialVelocity_; }
    void setInitialVelocity(double velocity) { initialVelocity_ = velocity; }

    // The share of the change covered after the given seconds.
    double springFractionAtTime(double seconds) const;
    // How long the spring takes until it stays within epsilon of the end, found on a millisecond
    // grid and bounded by a minute.
    double durationForEpsilon(double epsilon) const;

    // LYAnimation
    LYAnimationValue valueAtFractionOver(double fraction, const LYAnimationValue& under) const override;
    std::shared_ptr<LYAnimation> copy() const override;

private:
    double mass_ = 1;
    double stiffness_ = 100;
    double damping_ = 10;
    double initialVelocity_ = 0;
};
