#pragma once

#include "toolkit/_PWSettings.h"

// The physical constants of a bounce (the lock screen's camera and slide-to-unlock bounces, the
// notification centre's), with the range of finger velocities that get a push and how much.
class HTBounceSettings : public _PWSettings {
public:
    HTBounceSettings();

    void setDefaultValues() override;

    float gravity() const { return floatForKey("gravity"); }
    void setGravity(float value) { setFloatForKey(value, "gravity"); }
    float elasticity() const { return floatForKey("elasticity"); }
    void setElasticity(float value) { setFloatForKey(value, "elasticity"); }
    float velocity() const { return floatForKey("velocity"); }
    void setVelocity(float value) { setFloatForKey(value, "velocity"); }
    float friction() const { return floatForKey("friction"); }
    void setFriction(float value) { setFloatForKey(value, "friction"); }
    float resistance() const { return floatForKey("resistance"); }
    void setResistance(float value) { setFloatForKey(value, "resistance"); }
    float multiplier() const { return floatForKey("multiplier"); }
    void setMultiplier(float value) { setFloatForKey(value, "multiplier"); }
    float minVelocityToAssist() const { return floatForKey("minVelocityToAssist"); }
    void setMinVelocityToAssist(float value) { setFloatForKey(value, "minVelocityToAssist"); }
    float maxVelocityToAssist() const { return floatForKey("maxVelocityToAssist"); }
    void setMaxVelocityToAssist(float value) { setFloatForKey(value, "maxVelocityToAssist"); }
    float maxVelocityAssistance() const { return floatForKey("maxVelocityAssistance"); }
    void setMaxVelocityAssistance(float value) { setFloatForKey(value, "maxVelocityAssistance"); }
};
