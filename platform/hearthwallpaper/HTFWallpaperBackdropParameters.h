#pragma once

#include "compositing/GXImage.h"

#include <optional>

// The toolkit's stacking levels of backdrop settings.
inline constexpr int _PWBackdropViewSettingsStackingLevelDefault = 0;
inline constexpr int _PWBackdropViewSettingsStackingLevelLow = -1;
inline constexpr int _PWBackdropViewSettingsStackingLevelHigh = 1;

// Which blurred picture of a wallpaper is wanted: a backdrop style of the toolkit, its stacking
// level, whether the wallpaper's colour is near white, and optional overrides of the blur.
struct HTFWallpaperBackdropParameters {
    int backdropStyle = 0;
    int stackingLevel = 0;
    int nearWhite = 0;
    float blurRadius = 0;
    float saturationDeltaFactor = 0;
    float grayscaleTintLevel = 0;
    float grayscaleTintAlpha = 0;
    bool operator==(const HTFWallpaperBackdropParameters&) const = default;
};
HTFWallpaperBackdropParameters HTFWallpaperBackdropParametersMake(int backdropStyle, int stackingLevel, int nearWhite);

// What a backdrop style paints: a blur of a radius (points) and saturation, then a grey tint of a
// white level and alpha and a colour tint of an alpha. Style -2 paints nothing.
struct HTFBackdropOutputSettings {
    bool blurs = false;
    double blurRadius = 0;
    double saturationDeltaFactor = 1;
    double grayscaleTintLevel = 0;
    double grayscaleTintAlpha = 0;
    std::optional<GXColor> colorTint;
    double colorTintAlpha = 0;
    bool operator==(const HTFBackdropOutputSettings&) const = default;
};
HTFBackdropOutputSettings HTFBackdropOutputSettingsForWallpaperBackdropParameters(const HTFWallpaperBackdropParameters& parameters);
