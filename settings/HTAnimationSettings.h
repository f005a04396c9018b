#pragma once

#include "settings/HTAnimationCurveSettings.h"

#include <memory>
#include <string>

class GWAnimationSettings;

// One animation of the tunable-parameter tree, basic (duration, delay, curve) or a spring (mass,
// stiffness, damping, epsilon, delay, curve), and the platform's animation settings made from it.
// Those are built once and kept until a row of the settings screen is edited: other changes of
// the keys leave them as they were.
class HTAnimationSettings : public HTAnimationCurveSettings {
public:
    static constexpr std::int64_t kBasicAnimation = 0;
    static constexpr std::int64_t kSpringAnimation = 1;

    HTAnimationSettings();

    void setDefaultValues() override;

    std::int64_t animationType() const { return integerForKey("animationType"); }
    void setAnimationType(std::int64_t type) { setIntegerForKey(type, "animationType"); }
    double duration() const { return doubleForKey("duration"); }
    void setDuration(double duration) { setDoubleForKey(duration, "duration"); }
    double delay() const { return doubleForKey("delay"); }
    void setDelay(double delay) { setDoubleForKey(delay, "delay"); }
    float mass() const { return floatForKey("mass"); }
    void setMass(float mass) { setFloatForKey(mass, "mass"); }
    float stiffness() const { return floatForKey("stiffness"); }
    void setStiffness(float stiffness) { setFloatForKey(stiffness, "stiffness"); }
    float damping() const { return floatForKey("damping"); }
    void setDamping(float damping) { setFloatForKey(damping, "damping"); }
    float epsilon() const { return floatForKey("epsilon"); }
    void setEpsilon(float epsilon) { setFloatForKey(epsilon, "epsilon"); }
    // The spring's settling time as the screen last computed it (0 until a spring row is edited).
    double calculatedDuration() const { return doubleForKey("calculatedDuration"); }
    void setCalculatedDuration(double duration) { setDoubleForKey(duration, "calculatedDuration"); }

    // A separate object with the same values, so one animation can differ without changing the tree.
    std::shared_ptr<HTAnimationSettings> copy() const;

    // The platform's settings for these values, built on the first request and kept.
    std::shared_ptr<::GWAnimationSettings> GWAnimationSettings() const;
    void _invalidate() override;

    static std::shared_ptr<TNSModule> settingsControllerModule();
    static std::shared_ptr<TNSModule> _moduleWithSectionTitle(const std::string& title);
    // One section of rows under the title, the delay row only when asked for.
    static std::shared_ptr<TNSModule> _moduleWithSectionTitleDelay(const std::string& title, bool includeDelay);

private:
    // After a spring row's edit: the settling time of the new values, on the main queue's next turn.
    void _recomputeCalculatedDuration();

    mutable std::shared_ptr<::GWAnimationSettings> exportedSettings_;
};
