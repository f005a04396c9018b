#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The wallpaper's tunable constants: the medium blur's look and the app switcher's blurs. Shared
// by the process; values may be changed by prototyping, and are read at each use.
class HTFWallpaperSettings : public FNObject {
public:
    static std::shared_ptr<HTFWallpaperSettings> sharedSettings();

    float mediumBlurRadius = 12;
    float mediumSaturationDeltaFactor = 1.4f;
    float mediumGrayscaleTintLevel = 0.3f;
    float mediumGrayscaleTintAlpha = 0.4f;
    float deckSwitcherBackgroundBlurRadius = 18;
    float deckSwitcherBackgroundSaturationDeltaFactor = 1.6f;
    float deckSwitcherForegroundBlurRadius = 9;
    float deckSwitcherForegroundSaturationDeltaFactor = 1.2f;
};
