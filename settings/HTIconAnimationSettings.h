#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class HTAnimationSettings;
class TNSModule;

// The tunable timing of an icon animator: the one animation that drives the icons.
class HTIconAnimationSettings : public _PWSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    HTIconAnimationSettings();

    void setDefaultValues() override;

    std::shared_ptr<HTAnimationSettings> centralAnimationSettings() const;
};

// Applies the values that the icon springs share: a custom curve through the zoom's control points.
void HTSetIconSpring(HTAnimationSettings& settings, float mass, float stiffness, float damping);
