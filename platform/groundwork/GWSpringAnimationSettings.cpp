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

// The motion x(t) of the unit mass per mass m: x'' + 2 beta x' + omega^2 x = 0, x(0) = 1, x'(0) = 0.
struct SpringMotion {
    double beta;  // damping / (2 mass)
    double omega; // sqrt(stiffness / mass)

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
            return (1 + omega * t) * std::exp(-omega * t);
        if (isUnderdamped()) {
            const double frequency = dampedFrequency();
            return std::exp(-beta * t) * (std::cos(frequency * t) + beta / frequency * std::sin(frequency * t));
        }
        const double slow = slowRoot();
        const double fast = fastRoot();
        return (fast * std::exp(slow * t) - slow * std::exp(fast * t)) / (fast - slow);
    }
    double velocityAt(double t) const
    {
        if (isCritical())
            return -omega * omega * t * std::exp(-omega * t);
        if (isUnderdamped()) {
            const double frequency = dampedFrequency();
            return -omega * omega / frequency * std::exp(-beta * t) * std::sin(frequency * t);
        }
        const double slow = slowRoot();
        const double fast = fastRoot();
        return slow * fast * (std::exp(slow * t) - std::exp(fast * t)) / (fast - slow);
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

} // namespace

GWSpringAnimationSettings::GWSpringAnimationSettings(double mass, double stiffness, double damping, double epsilon,
                                                     double delay, std::shared_ptr<LYMediaTimingFunction> timingFunction,
                                                     double timeScale)
    : GWAnimationSettings(settlingDuration(mass, stiffness, damping, epsilon, timeScale), delay, std::move(timingFunction)),
      mass_(mass), stiffness_(stiffness), damping_(damping), epsilon_(epsilon), timeScale_(timeScale)
{
    // A copy of the motion, not the settings: an animation may outlive them.
    pacing_ = std::make_shared<const LYAnimation::Pacing>([mass, stiffness, damping, end = duration()](double elapsed) {
        return elapsed >= 1.0 ? 1.0 : progressAtTime(mass, stiffness, damping, end, elapsed * end);
    });
}

std::shared_ptr<GWSpringAnimationSettings>
GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
    double mass, double stiffness, double damping, double epsilon, double delay,
    std::shared_ptr<LYMediaTimingFunction> timingFunction)
{
    return std::make_shared<GWSpringAnimationSettings>(mass, stiffness, damping, epsilon, delay, std::move(timingFunction));
}

double GWSpringAnimationSettings::settlingDurationForMassStiffnessDampingEpsilon(double mass, double stiffness,
                                                                                 double damping, double epsilon)
{
    return settlingDuration(mass, stiffness, damping, epsilon, 1);
}

double GWSpringAnimationSettings::settlingDuration(double mass, double stiffness, double damping, double epsilon,
                                                   double timeScale)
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
    if (epsilon >= 1)
        return 0;
    if (damping <= 0)
        return kInfinity;
    const SpringMotion motion{damping / (2 * mass), std::sqrt(stiffness / mass)};
    const auto displacement = [&](double t) { return motion.at(t); };
    // The velocity per second of the motion before it was slowed down.
    const auto velocity = [&](double t) { return motion.velocityAt(t) * timeScale; };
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
    return displacementAtTime(mass_, stiffness_, damping_, time);
}

double GWSpringAnimationSettings::progressAtTime(double time) const
{
    return progressAtTime(mass_, stiffness_, damping_, duration(), time);
}

double GWSpringAnimationSettings::displacementAtTime(double mass, double stiffness, double damping, double time)
{
    if (mass <= 0 || stiffness <= 0 || time <= 0)
        return time <= 0 ? 1 : 0;
    return SpringMotion{damping / (2 * mass), std::sqrt(stiffness / mass)}.at(time);
}

double GWSpringAnimationSettings::progressAtTime(double mass, double stiffness, double damping, double end, double time)
{
    if (time >= end || !std::isfinite(end))
        return time >= end ? 1 : 1 - displacementAtTime(mass, stiffness, damping, time);
    return (1 - displacementAtTime(mass, stiffness, damping, time)) / (1 - displacementAtTime(mass, stiffness, damping, end));
}

std::shared_ptr<GWAnimationSettings> GWSpringAnimationSettings::settingsSlowedDownByFactor(double factor) const
{
    return std::make_shared<GWSpringAnimationSettings>(mass_, stiffness_ / (factor * factor), damping_ / factor, epsilon_,
                                                       delay() * factor, timingFunction(), timeScale_ * factor);
}

bool GWSpringAnimationSettings::isEqual(const FNObject* other) const
{
    auto settings = dynamic_cast<const GWSpringAnimationSettings*>(other);
    return settings && GWAnimationSettings::isEqual(other) && GWFloatEqualToFloat(settings->mass_, mass_) &&
           GWFloatEqualToFloat(settings->stiffness_, stiffness_) && GWFloatEqualToFloat(settings->damping_, damping_) &&
           GWFloatEqualToFloat(settings->epsilon_, epsilon_) && GWFloatEqualToFloat(settings->timeScale_, timeScale_);
}

std::string GWSpringAnimationSettings::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendDouble(mass_, "mass").appendDouble(stiffness_, "stiffness").appendDouble(damping_, "damping");
    builder->appendDouble(epsilon_, "epsilon").appendDouble(duration(), "duration").appendDouble(delay(), "delay");
    builder->appendObject(timingFunction(), "timingFunction", true);
    return builder->build();
}
