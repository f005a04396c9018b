#pragma once

#include "settings/HTIconAnimationSettings.h"

// The fade that replaces the icon zooms while reduce motion is on.
class HTReducedMotionFadeSettings : public HTIconAnimationSettings {
public:
    void setDefaultValues() override;
};
