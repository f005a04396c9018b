/*
 * Declares four float tunables, sets their defaults and describes the panel that edits them. The
 * key strings tie these together: the constructor declares them, the accessors read and write by
 * them, and the sliders use them as key paths, so a renamed key has to change in all of these
 * places.
 */
#include "hearthwallpaper/HTFWallpaperSettings.h"

#include "tunables/TNSButtonRow.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSRestoreDefaultSettingsRowAction.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSliderRow.h"

HTFWallpaperSettings::HTFWallpaperSettings()
{
    // Declared as floats to match the floatForKey and setFloatForKey calls behind the accessors.
    for (const char* key :
         {"mediumBlurRadius", "mediumSaturationDeltaFactor", "mediumGrayscaleTintLevel", "mediumGrayscaleTintAlpha"})
        declareKey(key, _PWSettingsKeyType::Float);
}

void HTFWallpaperSettings::setDefaultValues()
{
    setMediumBlurRadius(12);
    setMediumSaturationDeltaFactor(1.4f);
    setMediumGrayscaleTintLevel(0.3f);
    setMediumGrayscaleTintAlpha(0.4f);
}

std::shared_ptr<TNSModule> HTFWallpaperSettings::settingsControllerModule()
{
    // The sliders share a lower bound of 0 and differ in the upper one. The defaults lie inside
    // these ranges: radius 12 of 60, saturation 1.4 of 3, tint level 0.3 and alpha 0.4 of 1.
    const auto slider = [](const char* title, const char* key, double maximum) -> std::shared_ptr<TNSRow> {
        return TNSSliderRow::rowWithTitleValueKeyPath(title, key)->minValueMaxValue(0, maximum);
    };
    auto medium = TNSSection::sectionWithRowsTitle({slider("Blur Radius", "mediumBlurRadius", 60),
                                                    slider("Saturation", "mediumSaturationDeltaFactor", 3),
                                                    slider("Grayscale Tint Level", "mediumGrayscaleTintLevel", 1),
                                                    slider("Grayscale Tint Alpha", "mediumGrayscaleTintAlpha", 1)},
                                                   "Medium Blur");
    auto restore = TNSSection::sectionWithRowsTitle({TNSButtonRow::rowWithTitleAction(
        "Restore Defaults", TNSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath({}))});
    return TNSModule::moduleWithTitleContents("Wallpaper", {TNSModule::section(medium), TNSModule::section(restore)});
}
