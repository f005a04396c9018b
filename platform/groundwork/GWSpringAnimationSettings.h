#pragma once

#include "groundwork/GWAnimationSettings.h"

// A spring animation: a mass on a damped spring let go one unit from where it comes to rest, at
// rest or already moving towards it (a finger's throw carried on). Its duration is the settling time, after which the mass's distance from rest stays within
// epsilon, and with the default tolerance its speed (units per second) too; the animated value
// moves with the mass and arrives as it settles.
class GWSpringAnimationSettings : public GWAnimationSettings {
public:
    // The tolerance of a spring given none (0): half a unit, and half a unit per second, taking
    // the unit as a pixel; motion below that is more than a screen shows.
    static constexpr double kDefaultEpsilon = 0.5;

    // timeScale: how many times slower than its spring's own the motion runs (slowed-down
    // animations), so that slowing down only stretches the time. initialVelocity: the speed the
    // mass is let go with towards rest, in units (the whole distance) per second.
    GWSpringAnimationSettings(double mass, double stiffness, double damping, double epsilon, double delay,
                              std::shared_ptr<LYMediaTimingFunction> timingFunction, double timeScale = 1,
                              double initialVelocity = 0);

    static std::shared_ptr<GWSpringAnimationSettings>
    settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(double mass, double stiffness, double damping,
                                                               double epsilon, double delay,
                                                               std::shared_ptr<LYMediaTimingFunction> timingFunction);
    static std::shared_ptr<GWSpringAnimationSettings>
    settingsWithMassStiffnessDampingEpsilonInitialVelocityDelayTimingFunction(double mass, double stiffness, double damping,
                                                                              double epsilon, double initialVelocity, double delay,
                                                                              std::shared_ptr<LYMediaTimingFunction> timingFunction);

    // The settling time from the exact motion of the spring: 0 for a spring that cannot move
    // (no mass or no stiffness) or a tolerance of the whole distance, infinity for one that never
    // comes to rest (no damping, or negative).
    static double settlingDurationForMassStiffnessDampingEpsilon(double mass, double stiffness, double damping,
                                                                 double epsilon, double initialVelocity = 0);
    // Where the mass is at a time, as the fraction of the distance still to go (1 at the start).
    double displacementAtTime(double time) const;
    // How far the animated value has come at a time: the mass's motion, scaled to arrive at 1 when
    // it settles rather than jump there.
    double progressAtTime(double time) const;

    double mass() const { return mass_; }
    double stiffness() const { return stiffness_; }
    double damping() const { return damping_; }
    double epsilon() const { return epsilon_; }
    double initialVelocity() const { return initialVelocity_; }
    bool isSpringAnimation() const override { return true; }
    // The motion over the settling time, from the fraction of it elapsed.
    const std::shared_ptr<const LYAnimation::Pacing>& pacing() const override { return pacing_; }

    // Time scaled by the factor: the same mass with stiffness divided by its square and damping
    // by it, so the settling time grows by exactly the factor.
    std::shared_ptr<GWAnimationSettings> settingsSlowedDownByFactor(double factor) const override;

    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

private:
    const double mass_;
    const double stiffness_;
    const double damping_;
    const double epsilon_;
    const double timeScale_;
    const double initialVelocity_;
    // Made with the settings, so that animating with them makes no callable.
    std::shared_ptr<const LYAnimation::Pacing> pacing_;

    static double settlingDuration(double mass, double stiffness, double damping, double epsilon, double timeScale,
                                   double initialVelocity);
    static double displacementAtTime(double mass, double stiffness, double damping, double initialVelocity, double time);
    static double progressAtTime(double mass, double stiffness, double damping, double initialVelocity, double end,
                                 double time);
};
