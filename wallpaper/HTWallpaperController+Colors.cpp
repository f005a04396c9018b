/*
 * Answers colour and contrast questions by passing them to the wallpaper view of the variant.
 * Colour requests fall back step by step, from a rectangle to the whole wallpaper to none.
 * Contrast requests fall back to a fixed value instead, and which value depends on the method.
 */
#include "wallpaper/HTWallpaperController.h"

#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWLegibilitySettings.h"

std::shared_ptr<_PWLegibilitySettings> HTWallpaperController::legibilitySettingsForVariant(int variant) const
{
    auto view = _wallpaperViewForVariant(variant);
    return view ? view->legibilitySettings() : nullptr;
}

std::shared_ptr<PWColor> HTWallpaperController::averageColorForVariant(int variant) const
{
    auto settings = legibilitySettingsForVariant(variant);
    // The average is the content colour of the legibility settings, so it is null without a view
    // or without settings.
    return settings ? settings->contentColor() : nullptr;
}

std::shared_ptr<PWColor> HTWallpaperController::averageColorInRectForVariant(const std::optional<FNRect>& rect,
                                                                             int variant) const
{
    return averageColorInRectForVariantWithSmudgeRadius(rect, variant, 0);
}

std::shared_ptr<PWColor> HTWallpaperController::averageColorInRectForVariantWithSmudgeRadius(
    const std::optional<FNRect>& rect, int variant, double radius) const
{
    // An absent or empty rectangle, a missing view and a view with no answer all fall through to
    // the whole wallpaper's average.
    if (rect && !rect->isEmpty())
        if (auto view = _wallpaperViewForVariant(variant))
            if (auto color = view->averageColorInRectWithSmudgeRadius(*rect, radius))
                return color;
    return averageColorForVariant(variant);
}

float HTWallpaperController::contrastForVariant(int variant) const
{
    auto view = _wallpaperViewForVariant(variant);
    // Callers must tell this marker apart from a measured contrast.
    return view ? view->contrast() : HTFWallpaperViewUnknownContrast;
}

float HTWallpaperController::contrastInRectForVariant(const FNRect& rect, int variant) const
{
    auto view = _wallpaperViewForVariant(variant);
    return view ? view->contrastInRect(rect) : HTFWallpaperViewUnknownContrast;
}

float HTWallpaperController::contrastInRectContrastWithinBoxesContrastBetweenBoxesForVariant(
    const std::optional<FNRect>& rect, float* within, float* between, int variant) const
{
    // Returns 0 here, not the unknown marker, and leaves within and between untouched, so callers
    // should initialise both.
    if (!rect || rect->isEmpty())
        return 0;
    auto view = _wallpaperViewForVariant(variant);
    return view ? view->contrastInRectContrastWithinBoxesContrastBetweenBoxes(*rect, within, between) : 0;
}
