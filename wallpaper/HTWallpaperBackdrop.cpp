/*
 * Maps wallpaper style numbers to the parameters of a blurred backdrop, and supplies the colour
 * and rotation helpers that go with them. A style picks a backdrop style and a stacking level from
 * a table, some styles add values from the prototype settings, and the average colour sets the
 * near-white flag. Toolkit colours are reduced to plain components first, so the near-white test
 * works for RGB and grey colours alike.
 */
#include "wallpaper/HTWallpaperBackdrop.h"

#include "hearthwallpaper/HTFWallpaperSettings.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <numbers>

HTFWallpaperBackdropParameters HTWallpaperBackdropParametersForStyle(int style, const std::shared_ptr<PWColor>& averageColor)
{
    HTFWallpaperBackdropParameters p = HTFWallpaperBackdropParametersMake(0, 0, 0);
    const auto root = HTPrototypeController::sharedInstance()->rootSettings();
    // Sets the two fields that every listed style needs; other fields keep what they had from the
    // zeroed start unless a case assigns them.
    auto set = [&](int backdropStyle, int level) {
        p.backdropStyle = backdropStyle;
        p.stackingLevel = level;
    };
    switch (style) {
    case 0: case 1: case 2:
        set(-2, _PWBackdropViewSettingsStackingLevelDefault);
        break;
    case 3:
        set(5, _PWBackdropViewSettingsStackingLevelDefault);
        break;
    case 4: case 9: case 15:
        set(2010, _PWBackdropViewSettingsStackingLevelDefault);
        break;
    case 5: case 10: case 16:
        set(2070, _PWBackdropViewSettingsStackingLevelDefault);
        break;
    case 6: case 11: case 17:
        set(2071, _PWBackdropViewSettingsStackingLevelDefault);
        break;
    case 7: case 12: case 18:
        set(2020, _PWBackdropViewSettingsStackingLevelDefault);
        break;
    case 8: case 14: case 19:
        set(2030, _PWBackdropViewSettingsStackingLevelDefault);
        break;
    // Shares backdrop 2030 with styles 8, 14 and 19 but also takes blur, saturation and tint from
    // the settings, which is why it stands apart.
    case 13:
        set(2030, _PWBackdropViewSettingsStackingLevelDefault);
        p.blurRadius = root->wallpaperSettings()->mediumBlurRadius();
        p.saturationDeltaFactor = root->wallpaperSettings()->mediumSaturationDeltaFactor();
        p.grayscaleTintLevel = root->wallpaperSettings()->mediumGrayscaleTintLevel();
        p.grayscaleTintAlpha = root->wallpaperSettings()->mediumGrayscaleTintAlpha();
        break;
    // The next four groups share backdrop 2020 with style 7 and differ in stacking level or in the
    // settings they read.
    case 20: case 21: case 22:
        set(2020, _PWBackdropViewSettingsStackingLevelLow);
        break;
    case 23: case 24: case 25:
        set(2020, _PWBackdropViewSettingsStackingLevelHigh);
        break;
    // Same backdrop and level as 20 to 22, with blur and saturation from the app switcher's
    // background settings; 29 to 31 use the foreground ones.
    case 26: case 27: case 28:
        set(2020, _PWBackdropViewSettingsStackingLevelLow);
        p.blurRadius = root->appSwitcherSettings()->deckSwitcherBackgroundBlurRadius();
        p.saturationDeltaFactor = root->appSwitcherSettings()->deckSwitcherBackgroundSaturationDeltaFactor();
        break;
    case 29: case 30: case 31:
        set(2020, _PWBackdropViewSettingsStackingLevelLow);
        p.blurRadius = root->appSwitcherSettings()->deckSwitcherForegroundBlurRadius();
        p.saturationDeltaFactor = root->appSwitcherSettings()->deckSwitcherForegroundSaturationDeltaFactor();
        break;
    // An unknown style keeps the zeroed parameters, though the near-white flag below is still set.
    default:
        break;
    }
    p.nearWhite = HTColorIsNearWhite(averageColor) ? 1 : 0;
    return p;
}

GXColor HTGXColorFromColor(const std::shared_ptr<PWColor>& color)
{
    double r = 0, g = 0, b = 0, a = 0;
    if (!color)
        return {0, 0, 0, 0};
    if (color->getRedGreenBlueAlpha(&r, &g, &b, &a))
        return {r, g, b, a};
    // A colour that cannot answer in RGB is read as grey: r receives the white level and is
    // repeated for all three components.
    color->getWhiteAlpha(&r, &a);
    return {r, r, r, a};
}

bool HTColorIsNearWhite(const std::shared_ptr<PWColor>& color)
{
    if (!color)
        return false;
    const GXColor c = HTGXColorFromColor(color);
    const double maximum = std::max({c.red, c.green, c.blue});
    const double minimum = std::min({c.red, c.green, c.blue});
    // Black has no maximum to divide by and counts as unsaturated. Components 0.96, 0.97 and 1
    // give 0.04 and pass both limits; an even 0.9 has saturation 0 but is too dark. Alpha plays no
    // part.
    const double saturation = maximum > 0 ? (maximum - minimum) / maximum : 0;
    return saturation < 0.05 && maximum > 0.95;
}

FNAffineTransform HTWallpaperRotationTransformForOrientation(int orientation)
{
    // In floating point the cosine of π/2 is about 6e-17 and not 0, so the raw quarter and half
    // turns carry small residues in their matrices. Each is passed through PWIntegralTransform;
    // the identity needs no such step.
    switch (orientation) {
    case 2:
        return PWIntegralTransform(FNAffineTransform::rotation(std::numbers::pi));
    case 3:
        return PWIntegralTransform(FNAffineTransform::rotation(std::numbers::pi / 2));
    case 4:
        return PWIntegralTransform(FNAffineTransform::rotation(-std::numbers::pi / 2));
    default:
        return FNAffineTransform::identity();
    }
}
