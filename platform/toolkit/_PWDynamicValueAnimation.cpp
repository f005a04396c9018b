/*
 * Moves one number to rest on a repeating timer, handing value and velocity to an applier at each
 * step. With a spring set, the value is read off an exact curve; otherwise pulls, friction and
 * boundaries are simulated step by step. Reaching rest or the time limit snaps to the target,
 * applies it, ends the timer and runs the completion. Set the spring or the active values before
 * running, since both record the value as it stands at that call.
 */
#include "toolkit/_PWDynamicValueAnimation.h"

#include "foundation/FNTimer.h"

#include <algorithm>
#include <cmath>

namespace {

// A pull of 1 would close the whole distance's worth of speed in one step: in per-second terms
// its acceleration is the pull times the distance times the steps per second squared.
constexpr double kDynamicValuePullScale = 60.0 * 60.0;

// Standing exactly on the boundary is allowed. Callers filter out pulls first, as they would be
// tested like a lower boundary.
bool dynamicValueIsAllowed(const _PWDynamicAnimationActiveValue& boundary, double value)
{
    return boundary.type == _PWDynamicAnimationActiveValue::UpperBoundary ? value <= boundary.value
                                                                          : value >= boundary.value;
}

} // namespace

_PWDynamicValueAnimation::_PWDynamicValueAnimation(double initialValue, double initialVelocity, double unitSize)
    : value_(initialValue), velocity_(initialVelocity), unitSize_(unitSize > 0 ? unitSize : 1)
{
}

_PWDynamicValueAnimation::~_PWDynamicValueAnimation()
{
    if (timer_)
        timer_->invalidate();
}

// A share per second: friction 0.8 alone leaves 0.2 of the speed after one second. The
// deceleration factor below works per step instead, so 0.5 halves the speed at each one.
void _PWDynamicValueAnimation::setFriction(double friction) { friction_ = std::clamp(friction, 0.0, 1.0); }

void _PWDynamicValueAnimation::setDecelerationFactor(double factor) { decelerationFactor_ = std::clamp(factor, 0.0, 1.0); }

// Records on which side of each boundary the value starts. At 120 with an upper boundary of 100 it
// starts outside, so it may travel back instead of being snapped at once.
void _PWDynamicValueAnimation::setActiveValues(std::vector<_PWDynamicAnimationActiveValue> values)
{
    activeValues_ = std::move(values);
    inside_.assign(activeValues_.size(), false);
    for (std::size_t i = 0; i < activeValues_.size(); ++i)
        inside_[i] = activeValues_[i].type == _PWDynamicAnimationActiveValue::Pull
            || dynamicValueIsAllowed(activeValues_[i], value_);
}

void _PWDynamicValueAnimation::matchSpringWithMassStiffnessDampingTarget(double mass, double stiffness, double damping,
                                                                        double target)
{
    spring_ = Spring{mass > 0 ? mass : 1, stiffness > 0 ? stiffness : 1, std::max(damping, 0.0), target, value_, velocity_};
}

// Displacement from the target of a damped oscillator. With mass 1 and stiffness 100, damping 10
// gives ratio 0.5 (it swings), 20 gives 1 (critical) and 40 gives 2 (it creeps in).
double _PWDynamicValueAnimation::springDisplacementAt(double time) const
{
    const Spring& spring = *spring_;
    const double x0 = spring.startValue - spring.target;
    const double v0 = spring.startVelocity;
    const double natural = std::sqrt(spring.stiffness / spring.mass);
    const double ratio = spring.damping / (2 * std::sqrt(spring.stiffness * spring.mass));
    if (ratio < 1) {
        const double damped = natural * std::sqrt(1 - ratio * ratio);
        return std::exp(-ratio * natural * time)
            * (x0 * std::cos(damped * time) + (v0 + ratio * natural * x0) / damped * std::sin(damped * time));
    }
    // Needs its own formula: at ratio 1 both other branches would divide by zero.
    if (ratio == 1)
        return (x0 + (v0 + natural * x0) * time) * std::exp(-natural * time);
    const double root = std::sqrt(ratio * ratio - 1);
    const double slow = -natural * (ratio - root);
    const double fast = -natural * (ratio + root);
    // Splits the start between the two decays so that position and velocity at time 0 equal x0 and
    // v0.
    const double slowShare = (v0 - fast * x0) / (slow - fast);
    return slowShare * std::exp(slow * time) + (x0 - slowShare) * std::exp(fast * time);
}

void _PWDynamicValueAnimation::stepSpring()
{
    elapsed_ += kStepInterval;
    const double displacement = springDisplacementAt(elapsed_);
    constexpr double kSpringVelocityProbe = 1e-4;
    velocity_ = (springDisplacementAt(elapsed_ + kSpringVelocityProbe) - displacement) / kSpringVelocityProbe;
    value_ = spring_->target + displacement;
    // Both must be small, as a swinging spring passes the target at speed.
    const bool settled = std::fabs(displacement) < 0.001 * unitSize_ && std::fabs(velocity_) < 0.01 * unitSize_;
    if (settled || elapsed_ >= kMaximumDuration) {
        value_ = spring_->target;
        velocity_ = 0;
    }
    if (applier_)
        applier_(value_, velocity_);
    if (value_ == spring_->target && velocity_ == 0)
        finish();
}

// Returns a pull only when it is positive and the sole active value, the case that step can solve
// exactly.
const _PWDynamicAnimationActiveValue* _PWDynamicValueAnimation::freePull() const
{
    const _PWDynamicAnimationActiveValue* pull = nullptr;
    for (const auto& active : activeValues_) {
        if (active.type != _PWDynamicAnimationActiveValue::Pull)
            return nullptr;
        if (pull || active.boundaryPull <= 0)
            return nullptr;
        pull = &active;
    }
    return pull;
}

// The first pull wins, then the first boundary. With neither, it is the current value, so only the
// speed or the time limit ends the run.
double _PWDynamicValueAnimation::restingValue() const
{
    for (const auto& active : activeValues_)
        if (active.type == _PWDynamicAnimationActiveValue::Pull)
            return active.value;
    return activeValues_.empty() ? value_ : activeValues_.front().value;
}

void _PWDynamicValueAnimation::runWithApplierCompletion(Applier applier, Completion completion)
{
    // Drops an earlier run's completion uncalled. Value and velocity are kept, so a simulated run
    // goes on from where the last one stood.
    stop();
    applier_ = std::move(applier);
    completion_ = std::move(completion);
    elapsed_ = 0;
    // The timer holds the animation weakly, so its owner must keep it alive for the run to
    // continue.
    std::weak_ptr<_PWDynamicValueAnimation> weak = std::static_pointer_cast<_PWDynamicValueAnimation>(shared_from_this());
    timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kStepInterval, true, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->step();
    });
}

void _PWDynamicValueAnimation::stop()
{
    if (timer_)
        timer_->invalidate();
    timer_ = nullptr;
    completion_ = nullptr;
}

void _PWDynamicValueAnimation::step()
{
    auto keep = shared_from_this();
    if (spring_) {
        stepSpring();
        return;
    }
    const double dt = kStepInterval;
    elapsed_ += dt;
    const double previous = value_;
    if (const _PWDynamicAnimationActiveValue* pull = freePull()) {
        // Nothing catches the value at the pull's place: it closes in on it, critically damped,
        // instead of swinging about it.
        const double omega = std::sqrt(pull->boundaryPull * kDynamicValuePullScale);
        // Exact solution over one step, so a strong pull cannot overshoot through a coarse step. A
        // pull of 0.25 gives omega = sqrt(0.25 * 3600) = 30 per second.
        const double x = value_ - pull->value;
        const double decay = std::exp(-omega * dt);
        const double carried = velocity_ + omega * x;
        value_ = pull->value + (x + carried * dt) * decay;
        velocity_ = (velocity_ - omega * carried * dt) * decay;
        velocity_ *= std::pow(1 - friction_, dt) * decelerationFactor_;
    } else {
        // Pulls add up: one of 0.01 at distance 100 contributes 0.01 * 3600 * 100 = 3600 per
        // second squared.
        double acceleration = 0;
        for (const auto& active : activeValues_)
            if (active.type == _PWDynamicAnimationActiveValue::Pull)
                acceleration += active.boundaryPull * kDynamicValuePullScale * (active.value - value_);
        velocity_ += acceleration * dt;
        velocity_ *= std::pow(1 - friction_, dt) * decelerationFactor_;
        value_ += velocity_ * dt;
    }
    bool caught = false;
    for (std::size_t i = 0; i < activeValues_.size(); ++i) {
        const auto& boundary = activeValues_[i];
        if (boundary.type == _PWDynamicAnimationActiveValue::Pull)
            continue;
        // Going from 120 to 90 past 100 gives 20 * -10, which is negative, so it crossed. A value
        // that began the step on the boundary does not count as crossing.
        const bool crossed = (previous - boundary.value) * (value_ - boundary.value) <= 0 && previous != boundary.value;
        if (!inside_[i]) {
            // Coming back from beyond: caught where it reaches the boundary.
            if (crossed || dynamicValueIsAllowed(boundary, value_)) {
                inside_[i] = true;
                value_ = boundary.value;
                velocity_ = 0;
                caught = true;
            }
        } else if (!dynamicValueIsAllowed(boundary, value_)) {
            // A value already inside is held at the edge: 98 moving to 104 under an upper boundary
            // of 100 ends at 100.
            value_ = boundary.value;
            velocity_ = 0;
            caught = true;
        }
    }
    const double target = restingValue();
    const bool settled = std::fabs(value_ - target) < 0.1 * unitSize_ && std::fabs(velocity_) < unitSize_;
    // A catch ends the run at once only if it happened at the target; caught elsewhere, the value
    // can still be pulled on.
    if (settled || (caught && value_ == target) || elapsed_ >= kMaximumDuration) {
        value_ = target;
        velocity_ = 0;
        if (applier_)
            applier_(value_, velocity_);
        finish();
        return;
    }
    if (applier_)
        applier_(value_, velocity_);
}

void _PWDynamicValueAnimation::finish()
{
    if (timer_)
        timer_->invalidate();
    timer_ = nullptr;
    // Taken out before the call, so a completion may start a new run without its own completion
    // being wiped.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion)
        completion();
}
