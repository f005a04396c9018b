#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class TNSModule;

// The wallpaper's tunables: the look of its medium blur (radius, saturation, grey tint). Part of
// the shell's settings tree, read at each use; whoever draws with them observes their keys to
// draw again when they are tuned.
class HTFWallpaperSettings : public _PWSettings {
public:
    HTFWallpaperSettings();

    void setDefaultValues() override;

    float mediumBlurRadius() const { return floatForKey("mediumBlurRadius"); }
    void setMediumBlurRadius(float radius) { setFloatForKey(radius, "mediumBlurRadius"); }
    float mediumSaturationDeltaFactor() const { return floatForKey("mediumSaturationDeltaFactor"); }
    void setMediumSaturationDeltaFactor(float factor) { setFloatForKey(factor, "mediumSaturationDeltaFactor"); }
    float mediumGrayscaleTintLevel() const { return floatForKey("mediumGrayscaleTintLevel"); }
    void setMediumGrayscaleTintLevel(float level) { setFloatForKey(level, "mediumGrayscaleTintLevel"); }
    float mediumGrayscaleTintAlpha() const { return floatForKey("mediumGrayscaleTintAlpha"); }
    void setMediumGrayscaleTintAlpha(float alpha) { setFloatForKey(alpha, "mediumGrayscaleTintAlpha"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
