#include "settings/HTIconColorSettings.h"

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
