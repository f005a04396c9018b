/*
 * Turns a backdrop style into the blur and grey tint to paint. The style picks base values, a
 * near-white wallpaper may weaken the tint, and the caller's overrides are applied last, so they
 * win over both.
 */
#include "hearthwallpaper/HTFWallpaperBackdropParameters.h"

HTFWallpaperBackdropParameters HTFWallpaperBackdropParametersMake(int backdropStyle, int stackingLevel, int nearWhite)
{
    HTFWallpaperBackdropParameters parameters;
    parameters.backdropStyle = backdropStyle;
    parameters.stackingLevel = stackingLevel;
    parameters.nearWhite = nearWhite;
    return parameters;
}

HTFBackdropOutputSettings HTFBackdropOutputSettingsForWallpaperBackdropParameters(const HTFWallpaperBackdropParameters& p)
{
    HTFBackdropOutputSettings out;
    auto set = [&](double radius, double saturation, double level, double alpha) {
        out.blurs = true;
        out.blurRadius = radius;
        out.saturationDeltaFactor = saturation;
        out.grayscaleTintLevel = level;
        out.grayscaleTintAlpha = alpha;
    };
    switch (p.backdropStyle) {
    case 5: // plain blur
        set(20, 1, 0, 0);
        break;
    case 2010: // ultra light
        set(30, 1.8, 0.97, 0.8);
        break;
    case 2070: // semi light
        set(30, 1.8, 0.8, 0.4);
        break;
    case 2071: // flat semi light
        set(30, 1.0, 0.8, 0.6);
        break;
    case 2020: // light, lighter behind and denser in front
        set(20, 1.8, 0.9, p.stackingLevel < 0 ? 0.3 : (p.stackingLevel > 0 ? 0.7 : 0.5));
        break;
    case 2030: // dark
        set(20, 1.8, 0.11, 0.73);
        break;
    // Any other style returns with blurs still false, before the overrides are looked at, so an
    // override cannot switch a blur on.
    default:
        return out;
    }
    // A near-white wallpaper under a light tint washes out: let the tint stay lighter.
    if (p.nearWhite && out.grayscaleTintLevel > 0.5)
        out.grayscaleTintAlpha *= 0.5;
    if (p.blurRadius > 0)
        out.blurRadius = p.blurRadius;
    if (p.saturationDeltaFactor > 0)
        out.saturationDeltaFactor = p.saturationDeltaFactor;
    // Zero means no override. The level is taken only along with an alpha, so a level of 0, black,
    // can still be asked for.
    if (p.grayscaleTintAlpha > 0) {
        out.grayscaleTintLevel = p.grayscaleTintLevel;
        out.grayscaleTintAlpha = p.grayscaleTintAlpha;
    }
    return out;
}
