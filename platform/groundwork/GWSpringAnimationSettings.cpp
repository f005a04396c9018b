#include "groundwork/GWSpringAnimationSettings.h"

#include "compositing/LYMediaTimingFunction.h"
#include "groundwork/GWCommon.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The motion x(t) of the unit mass per mass m: x'' + 2 beta x' + omega^2 x = 0, x(0) = 1, x'(0) = v0.
struct SpringMotion {
    double beta;    // damping / (2 mass)
    double omega;   // sqrt(stiffness / mass)
    double v0 = 0;  // minus the initial velocity towards rest

    // Damping within a millionth of critical is treated as critical, where the other forms lose
    // their precision.
    bool isCritical() const { return std::fabs(beta - omega) <= 1e-6 * omega; }
    bool isUnderdamped() const { return beta < omega && !isCritical(); }
    double dampedFrequency() const { return std::sqrt(omega * omega - beta * beta); }
    // The overdamped roots, the slow one without cancellation.
    double slowRoot() const { return -omega * omega / (beta + std::sqrt(beta * beta - omega * omega)); }
    double fastRoot() const { return -beta - std::sqrt(beta * beta - omega * omega); }

    double at(double t) const
    {
        if (isCritical())
            return (1 + (omega + v0) * t) * std::exp(-omega * t);
        if (isUnderdamped()) {
            const double frequency = dampedFrequency();
            return std::exp(-beta * t) * (std::cos(frequency * t) + (beta + v0) / frequency * std::sin(frequency * t));
        }
        const double slow = slowRoot();
        const double fast = fastRoot();
        return ((fast - v0) * std::exp(slow * t) + (v0 - slow) * std::exp(fast * t)) / (fast - slow);
    }
    double velocityAt(double t) const
    {
        if (isCritical())
            return (v0 - omega * (omega + v0) * t) * std::exp(-omega * t);
        if (isUnderdamped()) {
            const double frequency = dampedFrequency();
            if (v0 == 0)
                return -omega * omega / frequency * std::exp(-beta * t) * std::sin(frequency * t);
            return std::exp(-beta * t) * (v0 * std::cos(frequency * t) - sineOfVelocity() * std::sin(frequency * t));
        }
        const double slow = slowRoot();
        const double fast = fastRoot();
        if (v0 == 0)
            return slow * fast * (std::exp(slow * t) - std::exp(fast * t)) / (fast - slow);
        return (slow * (fast - v0) * std::exp(slow * t) + fast * (v0 - slow) * std::exp(fast * t)) / (fast - slow);
    }
    // The underdamped velocity's sine part.
    double sineOfVelocity() const
    {
        const double frequency = dampedFrequency();
        return (beta * (beta + v0) + frequency * frequency) / frequency;
    }
    // A bound on |x(t)| (or on |x'(t)|) that falls from the span's start on.
    double envelope(double t, bool ofVelocity) const
    {
        if (isCritical()) {
            const double b = std::fabs(omega + v0);
            return (ofVelocity ? std::fabs(v0) + omega * b * t : 1 + b * t) * std::exp(-omega * t);
        }
        if (isUnderdamped()) {
            const double frequency = dampedFrequency();
            const double height = ofVelocity ? std::hypot(v0, sineOfVelocity()) : std::hypot(1.0, (beta + v0) / frequency);
            return height * std::exp(-beta * t);
        }
        const double slow = slowRoot();
        const double fast = fastRoot();
        const double c1 = std::fabs((fast - v0) / (fast - slow));
        const double c2 = std::fabs((v0 - slow) / (fast - slow));
        return (ofVelocity ? std::fabs(slow) * c1 + std::fabs(fast) * c2 : c1 + c2) * std::exp(slow * t);
    }
};

// The end of the span [low, high] in which |f| stays above epsilon, given that it starts above
// and ends at or below it, and only crosses once.
double lastCrossing(const std::function<double(double)>& f, double epsilon, double low, double high)
{
    for (int step = 0; step < 200 && high - low > 1e-12 * high; ++step) {
        const double middle = (low + high) / 2;
        if (std::fabs(f(middle)) > epsilon)
            low = middle;
        else
            high = middle;
    }
    return high;
}

// When a swinging quantity falls below epsilon for good. Its extremes fall at (phase + k pi) / frequency,
// each height e^(-beta t) high; after the last one above epsilon, |f| falls through epsilon once
// before its next zero, at (k + 1) pi / frequency.
double lastCrossingOfSwing(const std::function<double(double)>& f, double height, double phase,
                           const SpringMotion& motion, double epsilon)
{
    const double frequency = motion.dampedFrequency();
    const auto extremeAt = [&](double k) { return (phase + k * std::numbers::pi) / frequency; };
    const auto above = [&](double k) { return height * std::exp(-motion.beta * extremeAt(k)) > epsilon; };
    if (!above(0))
        return 0;
    double last = std::floor((std::log(height / epsilon) / motion.beta * frequency - phase) / std::numbers::pi);
    while (last > 0 && !above(last))
        --last;
    while (above(last + 1))
        ++last;
    return lastCrossing(f, epsilon, extremeAt(last), (last + 1) * std::numbers::pi / frequency);
}

// When a quantity that only falls once past its peak (at peak) falls below epsilon for good.
double lastCrossingAfterPeak(const std::function<double(double)>& f, double peak, const SpringMotion& motion,
                             double epsilon)
{
    if (std::fabs(f(peak)) <= epsilon)
        return 0;
    double high = peak + 1 / motion.omega;
    while (std::fabs(f(high)) > epsilon)
        high *= 2;
    return lastCrossing(f, epsilon, peak, high);
}

// When a motion let go already moving falls within epsilon for good: its swings no longer fall at
// known times, so the motion is walked back on a grid finer than a swing from where its envelope
// is within epsilon.
double lastCrossingOfMovingStart(const std::function<double(double)>& f, const SpringMotion& motion, bool ofVelocity,
                                 double epsilon)
{
    double far = 1 / motion.omega;
    for (int step = 0; step < 200 && motion.envelope(far, ofVelocity) > epsilon; ++step)
        far *= 2;
    const double swing = motion.isUnderdamped() ? std::numbers::pi / motion.dampedFrequency() : 1 / motion.omega;
    constexpr double kMostSteps = 1 << 20;
    const double step = std::max({far / kMostSteps, std::min(far / 64, swing / 32), 1e-12});
    for (auto k = static_cast<long>(std::ceil(far / step)); k >= 0; --k) {
        const double t = std::min(far, k * step);
        if (std::fabs(f(t)) > epsilon)
            return t >= far ? far : lastCrossing(f, epsilon, t, std::min(far, t + step));
    }
    return 0;
}

// A velocity that is not a number lets the mass go at rest.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

GWSpringAnimationSettings::GWSpringAnimationSettings(double mass, double stiffness, double damping, double epsilon,
                                                     double delay, std::shared_ptr<LYMediaTimingFunction> timingFunction,
                                                     double timeScale, double initialVelocity)
    : GWAnimationSettings(settlingDuration(mass, stiffness, damping, epsilon, timeScale, finiteOrZero(initialVelocity)), delay,
                          std::move(timingFunction)),
      mass_(mass), stiffness_(stiffness), damping_(damping), epsilon_(epsilon), timeScale_(timeScale),
      initialVelocity_(finiteOrZero(initialVelocity))
{
    // A copy of the motion, not the settings: an animation may outlive them.
    pacing_ = std::make_shared<const LYAnimation::Pacing>(
        [mass, stiffness, damping, velocity = initialVelocity_, end = duration()](double elapsed) {
            return elapsed >= 1.0 ? 1.0 : progressAtTime(mass, stiffness, damping, velocity, end, elapsed * end);
        });
}

std::shared_ptr<GWSpringAnimationSettings>
GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
    double mass, double stiffness, double damping, double epsilon, double delay,
    std::shared_ptr<LYMediaTimingFunction> timingFunction)
{
    return std::make_shared<GWSpringAnimationSettings>(mass, stiffness, damping, epsilon, delay, std::move(timingFunction));
}

std::shared_ptr<GWSpringAnimationSettings>
GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonInitialVelocityDelayTimingFunction(
    double mass, double stiffness, double damping, double epsilon, double initialVelocity, double delay,
    std::shared_ptr<LYMediaTimingFunction> timingFunction)
{
    return std::make_shared<GWSpringAnimationSettings>(mass, stiffness, damping, epsilon, delay, std::move(timingFunction), 1,
                                                       initialVelocity);
}

double GWSpringAnimationSettings::settlingDurationForMassStiffnessDampingEpsilon(double mass, double stiffness,
                                                                                 double damping, double epsilon,
                                                                                 double initialVelocity)
{
    return settlingDuration(mass, stiffness, damping, epsilon, 1, finiteOrZero(initialVelocity));
}

double GWSpringAnimationSettings::settlingDuration(double mass, double stiffness, double damping, double epsilon,
                                                   double timeScale, double initialVelocity)
{
    if (!std::isfinite(mass) || !std::isfinite(stiffness) || !std::isfinite(damping) || std::isnan(epsilon) ||
        !std::isfinite(timeScale) || timeScale <= 0)
        return 0;
    if (mass <= 0 || stiffness <= 0)
        return 0;
    // A tuned tolerance bounds the distance from rest only; the default one the speed too.
    const bool boundsSpeed = epsilon <= 0;
    if (boundsSpeed)
        epsilon = kDefaultEpsilon;
    if (epsilon >= 1 && initialVelocity == 0)
        return 0;
    if (damping <= 0)
        return kInfinity;
    const SpringMotion motion{damping / (2 * mass), std::sqrt(stiffness / mass), -initialVelocity};
    const auto displacement = [&](double t) { return motion.at(t); };
    // The velocity per second of the motion before it was slowed down.
    const auto velocity = [&](double t) { return motion.velocityAt(t) * timeScale; };
    if (initialVelocity != 0) {
        const double settled = lastCrossingOfMovingStart(displacement, motion, false, epsilon);
        if (!boundsSpeed)
            return settled;
        const auto ownVelocity = [&](double t) { return motion.velocityAt(t); };
        return std::max(settled, lastCrossingOfMovingStart(ownVelocity, motion, true, epsilon / timeScale));
    }
    if (motion.isUnderdamped()) {
        const double frequency = motion.dampedFrequency();
        const double settled = lastCrossingOfSwing(displacement, 1, 0, motion, epsilon);
        if (!boundsSpeed)
            return settled;
        return std::max(settled, lastCrossingOfSwing(velocity, motion.omega * timeScale,
                                                     std::atan2(frequency, motion.beta), motion, epsilon));
    }
    // Without overshoot the mass only falls towards rest, and its speed only falls past its peak.
    const double settled = lastCrossingAfterPeak(displacement, 0, motion, epsilon);
    if (!boundsSpeed)
        return settled;
    const double speedPeak = motion.isCritical()
                                 ? 1 / motion.omega
                                 : std::log(motion.fastRoot() / motion.slowRoot()) / (motion.slowRoot() - motion.fastRoot());
    return std::max(settled, lastCrossingAfterPeak(velocity, speedPeak, motion, epsilon));
}

double GWSpringAnimationSettings::displacementAtTime(double time) const
{
    return displacementAtTime(mass_, stiffness_, damping_, initialVelocity_, time);
}

double GWSpringAnimationSettings::progressAtTime(double time) const
{
    return progressAtTime(mass_, stiffness_, damping_, initialVelocity_, duration(), time);
}

double GWSpringAnimationSettings::displacementAtTime(double mass, double stiffness, double damping, double initialVelocity,
                                                     double time)
{
    if (mass <= 0 || stiffness <= 0 || time <= 0)
        return time <= 0 ? 1 : 0;
    return SpringMotion{damping / (2 * mass), std::sqrt(stiffness / mass), -initialVelocity}.at(time);
}

double GWSpringAnimationSettings::progressAtTime(double mass, double stiffness, double damping, double initialVelocity,
                                                 double end, double time)
{
    const auto displacement = [&](double t) { return displacementAtTime(mass, stiffness, damping, initialVelocity, t); };
    if (time >= end || !std::isfinite(end))
        return time >= end ? 1 : 1 - displacement(time);
    const double arrival = 1 - displacement(end);
    return arrival == 0 ? 1 : (1 - displacement(time)) / arrival;
}

std::shared_ptr<GWAnimationSettings> GWSpringAnimationSettings::settingsSlowedDownByFactor(double factor) const
{
    // The same motion stretched in time: it is let go proportionally slower.
    return std::make_shared<GWSpringAnimationSettings>(mass_, stiffness_ / (factor * factor), damping_ / factor, epsilon_,
                                                       delay() * factor, timingFunction(), timeScale_ * factor,
                                                       initialVelocity_ / factor);
}

bool GWSpringAnimationSettings::isEqual(const FNObject* other) const
{
    auto settings = dynamic_cast<const GWSpringAnimationSettings*>(other);
    return settings && GWAnimationSettings::isEqual(other) && GWFloatEqualToFloat(settings->mass_, mass_) &&
           GWFloatEqualToFloat(settings->stiffness_, stiffness_) && GWFloatEqualToFloat(settings->damping_, damping_) &&
           GWFloatEqualToFloat(settings->epsilon_, epsilon_) && GWFloatEqualToFloat(settings->timeScale_, timeScale_) &&
           GWFloatEqualToFloat(settings->initialVelocity_, initialVelocity_);
}

std::string GWSpringAnimationSettings::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendDouble(mass_, "mass").appendDouble(stiffness_, "stiffness").appendDouble(damping_, "damping");
    builder->appendDouble(epsilon_, "epsilon").appendDouble(duration(), "duration").appendDouble(delay(), "delay");
    if (initialVelocity_ != 0)
        builder->appendDouble(initialVelocity_, "initialVelocity");
    builder->appendObject(timingFunction(), "timingFunction", true);
    return builder->build();
}
