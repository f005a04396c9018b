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

    double at(double t) const
    {
        if (isCritical())
            return (1 + omega * t) * std::exp(-omega * t);
        if (isUnderdamped()) {
            const double frequency = dampedFrequency();
            return std::exp(-beta * t) * (std::cos(frequency * t) + beta / frequency * std::sin(frequency * t));
        }
        // Overdamped: two decaying exponentials; the slow root without cancellation.
        const double root = std::sqrt(beta * beta - omega * omega);
        const double slow = -omega * omega / (beta + root);
        const double fast = -beta - root;
        return (fast * std::exp(slow * t) - slow * std::exp(fast * t)) / (fast - slow);
    }
};

// The end of the span [low, high] in which |x| stays above epsilon, given that it starts above
// and ends at or below it, and only crosses once.
double lastCrossing(const SpringMotion& motion, double epsilon, double low, double high)
{
    for (int step = 0; step < 200 && high - low > 1e-12 * high; ++step) {
        const double middle = (low + high) / 2;
        if (std::fabs(motion.at(middle)) > epsilon)
            low = middle;
        else
            high = middle;
    }
    return high;
}

} // namespace

GWSpringAnimationSettings::GWSpringAnimationSettings(double mass, double stiffness, double damping, double epsilon,
                                                     double delay, std::shared_ptr<LYMediaTimingFunction> timingFunction)
    : GWAnimationSettings(settlingDurationForMassStiffnessDampingEpsilon(mass, stiffness, damping, epsilon), delay,
                          std::move(timingFunction)),
      mass_(mass), stiffness_(stiffness), damping_(damping), epsilon_(epsilon)
{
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
    if (!std::isfinite(mass) || !std::isfinite(stiffness) || !std::isfinite(damping) || std::isnan(epsilon))
        return 0;
    if (mass <= 0 || stiffness <= 0)
        return 0;
    if (epsilon <= 0)
        epsilon = kDefaultEpsilon;
    if (epsilon >= 1)
        return 0;
    if (damping <= 0)
        return kInfinity;
    const SpringMotion motion{damping / (2 * mass), std::sqrt(stiffness / mass)};
    if (motion.isUnderdamped()) {
        // The extremes fall at multiples of half the damped period, each e^(-beta t) high; after
        // the last one above epsilon, |x| falls through epsilon once before the next.
        const double halfPeriod = std::numbers::pi / motion.dampedFrequency();
        double last = std::floor(std::log(1 / epsilon) / (motion.beta * halfPeriod));
        while (last > 0 && std::exp(-motion.beta * last * halfPeriod) <= epsilon)
            --last;
        while (std::exp(-motion.beta * (last + 1) * halfPeriod) > epsilon)
            ++last;
        return lastCrossing(motion, epsilon, last * halfPeriod, (last + 1) * halfPeriod);
    }
    // Without overshoot the mass only falls towards rest: bracket the crossing, then halve.
    double high = 1 / motion.omega;
    while (motion.at(high) > epsilon)
        high *= 2;
    return lastCrossing(motion, epsilon, 0, high);
}

double GWSpringAnimationSettings::displacementAtTime(double time) const
{
    if (mass_ <= 0 || stiffness_ <= 0 || time <= 0)
        return time <= 0 ? 1 : 0;
    return SpringMotion{damping_ / (2 * mass_), std::sqrt(stiffness_ / mass_)}.at(time);
}

std::shared_ptr<GWAnimationSettings> GWSpringAnimationSettings::settingsSlowedDownByFactor(double factor) const
{
    return settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
        mass_, stiffness_ / (factor * factor), damping_ / factor, epsilon_, delay() * factor, timingFunction());
}

bool GWSpringAnimationSettings::isEqual(const FNObject* other) const
{
    auto settings = dynamic_cast<const GWSpringAnimationSettings*>(other);
    return settings && GWAnimationSettings::isEqual(other) && GWFloatEqualToFloat(settings->mass_, mass_) &&
           GWFloatEqualToFloat(settings->stiffness_, stiffness_) && GWFloatEqualToFloat(settings->damping_, damping_) &&
           GWFloatEqualToFloat(settings->epsilon_, epsilon_);
}

std::string GWSpringAnimationSettings::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendDouble(mass_, "mass").appendDouble(stiffness_, "stiffness").appendDouble(damping_, "damping");
    builder->appendDouble(epsilon_, "epsilon").appendDouble(duration(), "duration").appendDouble(delay(), "delay");
    builder->appendObject(timingFunction(), "timingFunction", true);
    return builder->build();
}
