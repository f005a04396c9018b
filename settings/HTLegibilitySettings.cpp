#include "settings/HTLegibilitySettings.h"

HTLegibilitySettings::HTLegibilitySettings()
{
    for (const char* key : {"iconLabelDarkShadowStrength", "iconLabelLightShadowStrength",
                            "folderTitleDarkShadowStrength", "folderTitleLightShadowStrength"})
        declareKey(key, _PWSettingsKeyType::Float);
}

void HTLegibilitySettings::setDefaultValues()
{
    setIconLabelDarkShadowStrength(0.3f);
    setIconLabelLightShadowStrength(0);
    setFolderTitleDarkShadowStrength(0.25f);
    setFolderTitleLightShadowStrength(0.25f);
}

float HTLegibilitySettings::strengthForStyle(int style, const char* darkKey, const char* lightKey) const
{
    if (style == 1)
        return floatForKey(darkKey);
    return style == 2 ? floatForKey(lightKey) : 0.0f;
}

float HTLegibilitySettings::iconLabelStrengthForStyle(int style) const
{
    return strengthForStyle(style, "iconLabelDarkShadowStrength", "iconLabelLightShadowStrength");
}

float HTLegibilitySettings::folderTitleStrengthForStyle(int style) const
{
    return strengthForStyle(style, "folderTitleDarkShadowStrength", "folderTitleLightShadowStrength");
}
