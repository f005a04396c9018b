#pragma once

#include "hearthuiservices/HTUILegibility.h"
#include "toolkit/_PWLegibilityLabel.h"

#include <memory>

// A legibility label made from the settings and strength alone, its text (plain or styled) set
// afterwards: the text keeps the settings' primary colour and its halo follows the strength,
// across every change of settings. Main thread.
class HTUILegibilityLabel : public _PWLegibilityLabel, public HTUILegibility {
public:
    HTUILegibilityLabel(std::shared_ptr<_PWLegibilitySettings> settings, double strength);

    // HTUILegibility
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override { return settings(); }
    double strength() const override { return _PWLegibilityLabel::strength(); }
    void setStrength(double strength) override { _PWLegibilityLabel::setStrength(strength); }
    void updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override { setSettings(settings); }
};
