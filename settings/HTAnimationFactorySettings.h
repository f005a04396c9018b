#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class TNSModule;

// The global slow-down of every animation, as a factor and as a switch that agrees with it: on is
// a factor of 4, off 1, and any factor above 1 reads as on. Values from an archive are taken as
// they were archived.
class HTAnimationFactorySettings : public _PWSettings {
public:
    HTAnimationFactorySettings();

    void setDefaultValues() override;

    bool slowAnimations() const { return valueForKey("slowAnimations").boolValue(); }
    void setSlowAnimations(bool slow) { setValueForKey(slow, "slowAnimations"); }
    float slowDownFactor() const { return floatForKey("slowDownFactor"); }
    void setSlowDownFactor(float factor) { setValueForKey(factor, "slowDownFactor"); }

    // "slowAnimations" reads from the factor.
    FNValue valueForKey(const std::string& key) const override;
    // Outside an archive's values, the switch sets the factor and the factor sets the switch.
    void setValueForKey(const FNValue& value, const std::string& key) override;
    void applyArchiveValueForKey(const FNValue& value, const std::string& key) override;

    static std::shared_ptr<TNSModule> settingsControllerModule();

private:
    bool isArchiveValue_ = false;
};
