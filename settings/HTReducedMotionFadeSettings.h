#pragma once

#include "settings/HTIconAnimationSettings.h"

#include <memory>

class TNSModule;

// The fade that replaces the icon zooms while reduce motion is on.
class HTReducedMotionFadeSettings : public HTIconAnimationSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    void setDefaultValues() override;
};
