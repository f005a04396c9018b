#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FNTimer;

// The size of one unit of a value animated as a translation: a point.
inline constexpr double PWDynamicAnimationUnitSizeTranslation = 1.0;

// What acts on an animated value at a place: a pull towards it (type 0), an upper boundary the
// value may not rise past (type 1) or a lower one it may not fall past (type 2).
struct _PWDynamicAnimationActiveValue {
    enum Type : int { Pull = 0, UpperBoundary = 1, LowerBoundary = 2 };

    double value = 0;
    int type = Pull;
    // For a pull: the share of the distance to the value that becomes speed in each step.
    double boundaryPull = 0;
};

// One number carried on the main run loop's clock, 60 steps a second, from an initial value and
// velocity under the pulls and boundaries given, until it rests. A value that starts beyond a
// boundary is caught there when it comes back to it. A lone pull with no boundary decays to its
// place (critically damped, the pull setting its stiffness) rather than swinging about it, so
// a value let go towards it slows down as it arrives. Main thread only.
class _PWDynamicValueAnimation : public FNObject {
public:
    static constexpr double kStepInterval = 1.0 / 60;
    // A value still moving after this long is put where it was going and the animation ends.
    static constexpr double kMaximumDuration = 3.0;

    using Applier = std::function<void(double value, double velocity)>;
    using Completion = std::function<void()>;

    _PWDynamicValueAnimation(double initialValue, double initialVelocity, double unitSize);
    ~_PWDynamicValueAnimation() override;

    double value() const { return value_; }
    double velocity() const { return velocity_; }
    double unitSize() const { return unitSize_; }
    // The share of its speed the value loses each second (0 none, 1 all).
    double friction() const { return friction_; }
    void setFriction(double friction);
    // The share of its speed the value keeps each step (1, the default, keeps all of it).
    double decelerationFactor() const { return decelerationFactor_; }
    void setDecelerationFactor(double factor);
    const std::vector<_PWDynamicAnimationActiveValue>& activeValues() const { return activeValues_; }
    void setActiveValues(std::vector<_PWDynamicAnimationActiveValue> values);
    // Instead of pulls and boundaries, the value follows a spring of that mass, stiffness and
    // damping towards the target, exactly (not step by step), from its initial value and
    // velocity; it rests once within a thousandth of a unit of the target.
    void matchSpringWithMassStiffnessDampingTarget(double mass, double stiffness, double damping, double target);
    bool matchesSpring() const { return spring_.has_value(); }

    // Starts stepping: the applier hears every step, the completion the rest (once).
    void runWithApplierCompletion(Applier applier, Completion completion);
    // Stops where it is; the completion does not run.
    void stop();
    bool isRunning() const { return timer_ != nullptr; }

private:
    void step();
    void finish();
    // Where the value goes: the pull's place, or else a boundary's.
    double restingValue() const;
    // The one pull when nothing else acts on the value.
    const _PWDynamicAnimationActiveValue* freePull() const;
    void stepSpring();
    // How far from the target the spring is after the time.
    double springDisplacementAt(double time) const;

    struct Spring {
        double mass, stiffness, damping, target, startValue, startVelocity;
    };

    double value_;
    double velocity_;
    const double unitSize_;
    double friction_ = 0;
    double decelerationFactor_ = 1;
    double elapsed_ = 0;
    std::vector<_PWDynamicAnimationActiveValue> activeValues_;
    std::optional<Spring> spring_;
    // Per boundary: the value has been on its allowed side.
    std::vector<bool> inside_;
    Applier applier_;
    Completion completion_;
    std::shared_ptr<FNTimer> timer_;
};
