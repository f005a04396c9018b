/*
 * Solves the damped spring equation in closed form and uses the result in place of linear
 * progress. A fraction of the duration becomes seconds, the seconds a share of the change, and the
 * basic animation blends its values by that share.
 */
#include "compositing/LYSpringAnimation.h"

#include <cmath>

double LYSpringAnimation::springFractionAtTime(double t) const
{
    if (t <= 0)
        return 0;
    // The displacement from the end, x(0) = -1, x'(0) = initial velocity, of m x'' + c x' + k x = 0.
    const double omega0 = std::sqrt(stiffness_ / mass_);
    // The damping ratio picks the solution: below 1 it oscillates, at 1 it is critical, above 1 it
    // creeps in. Mass 1, stiffness 100 and damping 10 give omega0 10 and zeta 0.5; from rest, the
    // share peaks at about 1.163 after 0.363 s.
    const double zeta = damping_ / (2 * std::sqrt(stiffness_ * mass_));
    const double x0 = -1;
    const double v0 = initialVelocity_;
    double x;
    if (zeta < 1) {
        const double omegaD = omega0 * std::sqrt(1 - zeta * zeta);
        const double a = x0;
        const double b = (v0 + zeta * omega0 * x0) / omegaD;
        x = std::exp(-zeta * omega0 * t) * (a * std::cos(omegaD * t) + b * std::sin(omegaD * t));
    } else if (zeta == 1) {
        x = std::exp(-omega0 * t) * (x0 + (v0 + omega0 * x0) * t);
    } else {
        const double root = omega0 * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega0 + root;
        const double r2 = -zeta * omega0 - root;
        const double c2 = (v0 - r1 * x0) / (r2 - r1);
        const double c1 = x0 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1 + x;
}

double LYSpringAnimation::durationForEpsilon(double epsilon) const
{
    if (!(epsilon > 0))
        return 0;
    constexpr double kStep = 0.001;
    constexpr double kLongest = 60.0;
    double lastOutside = 0;
    // Scans the whole minute, because an oscillating spring can enter the epsilon band and leave
    // it again. An undamped spring never settles and gets roughly the full minute.
    for (double t = kStep; t <= kLongest; t += kStep)
        if (std::fabs(1 - springFractionAtTime(t)) > epsilon)
            lastOutside = t;
    // The first point of the grid from which on it stays inside.
    return lastOutside + kStep;
}

LYAnimationValue LYSpringAnimation::valueAtFractionOver(double fraction, const LYAnimationValue& under) const
{
    // Past the end the spring has settled on the end value.
    const double spring = fraction >= 1 ? 1 : springFractionAtTime(fraction * duration());
    return LYBasicAnimation::valueAtFractionOver(spring, under);
}

std::shared_ptr<LYAnimation> LYSpringAnimation::copy() const
{
    auto other = std::make_shared<LYSpringAnimation>(keyPath());
    copyTimingInto(*other);
    other->setFromValue(fromValue());
    other->setToValue(toValue());
    // A spring parameter added to the class must be copied here too, or copies would run with its
    // default.
    other->mass_ = mass_;
    other->stiffness_ = stiffness_;
    other->damping_ = damping_;
    other->initialVelocity_ = initialVelocity_;
    return other;
}
