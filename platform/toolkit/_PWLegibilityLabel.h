#pragma once

#include "toolkit/PWLabel.h"

#include <memory>
#include <optional>
#include <string>

class _PWLegibilitySettings;

// How strongly a legibility treatment sets content off from what lies behind it.
inline constexpr double _PWLegibilityStrengthAutomatic = -1;
inline constexpr double _PWLegibilityStrengthMedium = 0.25;
inline constexpr double _PWLegibilityStrengthHigh = 0.5;

// A label drawn for legibility over a background: its text in the settings' primary colour over
// a halo of the settings' shadow colour, as strong as the strength asks (automatic: medium).
// Main thread.
class _PWLegibilityLabel : public PWLabel {
public:
    _PWLegibilityLabel(std::shared_ptr<_PWLegibilitySettings> settings, double strength, std::optional<std::string> string,
                       std::shared_ptr<PWFont> font);

    const std::shared_ptr<_PWLegibilitySettings>& settings() const { return settings_; }
    void setSettings(std::shared_ptr<_PWLegibilitySettings> settings);
    double strength() const { return strength_; }
    void setStrength(double strength);
    const std::optional<std::string>& string() const { return text(); }
    void setString(std::optional<std::string> string) { setText(std::move(string)); }
    // With its image hidden the label draws only its shadow, under a label that shows the text.
    bool hidesImage() const { return hidesImage_; }
    void setHidesImage(bool hides);

private:
    void updateShadow();

    std::shared_ptr<_PWLegibilitySettings> settings_;
    double strength_;
    bool hidesImage_ = false;
};
