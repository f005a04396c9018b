#include "settings/HTIconColorSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSSwitchRow.h"

HTIconColorSettings::HTIconColorSettings()
{
    declareKey("blurryFolderIcons", _PWSettingsKeyType::Bool);
    declareKey("blurryCloseBoxes", _PWSettingsKeyType::Bool);
    declareKey("suppressJitter", _PWSettingsKeyType::Bool);
    declareKey("closeBoxesEverywhere", _PWSettingsKeyType::Bool);
    for (const char* key : {"maxSaturation", "maxSaturationBoost", "maxBrightness", "maxBrightnessBoost", "colorAlpha",
                            "whiteAlpha"})
        declareKey(key, _PWSettingsKeyType::Float);
}

void HTIconColorSettings::setDefaultValues()
{
    setBlurryFolderIcons(true);
    setBlurryCloseBoxes(true);
    setSuppressJitter(false);
    setCloseBoxesEverywhere(false);
    setMaxSaturation(0.75f);
    setMaxSaturationBoost(0.15f);
    setMaxBrightness(1.0f);
    setMaxBrightnessBoost(0.75f);
    setColorAlpha(0.5f);
    setWhiteAlpha(0.6f);
}

std::shared_ptr<TNSModule> HTIconColorSettings::settingsControllerModule()
{
    auto toggle = [](const char* title, const char* key) { return TNSSwitchRow::rowWithTitleValueKeyPath(title, key); };
    auto tint = [](const char* title, const char* key) { return TNSSliderRow::rowWithTitleValueKeyPath(title, key); };
    return TNSModule::moduleWithTitleContents(
        "Icon Colors",
        {HTSettingsRows::section("Use Blurs (wallpaper permitting)",
                                 {toggle("Blur Folder Icons", "blurryFolderIcons"), toggle("Blur Close-Boxes", "blurryCloseBoxes")}),
         HTSettingsRows::section("Adaptive Tint", {tint("Max Saturation Boost", "maxSaturationBoost"),
                                                   tint("Max Saturation", "maxSaturation"),
                                                   tint("Max Brightness Boost", "maxBrightnessBoost"),
                                                   tint("Max Brightness", "maxBrightness"), tint("Color Alpha", "colorAlpha"),
                                                   tint("White Alpha", "whiteAlpha")}),
         HTSettingsRows::section("Close-Box Debug", {toggle("Suppress Icon Jitter", "suppressJitter"),
                                                     toggle("Close-Boxes Everywhere", "closeBoxesEverywhere")}),
         HTSettingsRows::restoreDefaultsSection()});
}
