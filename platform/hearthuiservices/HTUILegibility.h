#pragma once

#include <memory>

class _PWLegibilitySettings;

// What a lock-screen element drawn over the wallpaper takes from it: the legibility settings
// (dark or light content and their colours) and how strongly to set itself off.
class HTUILegibility {
public:
    virtual ~HTUILegibility() = default;

    virtual std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const = 0;
    virtual double strength() const = 0;
    virtual void setStrength(double strength) = 0;
    virtual void updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings) = 0;
};
