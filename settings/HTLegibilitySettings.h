#pragma once

#include "toolkit/_PWSettings.h"

// The tunable strengths of the shadows that keep text readable over the wallpaper: icon labels
// and folder titles, a dark shadow under light text (style 1) and a light one under dark text
// (style 2).
class HTLegibilitySettings : public _PWSettings {
public:
    HTLegibilitySettings();

    void setDefaultValues() override;

    float iconLabelDarkShadowStrength() const { return floatForKey("iconLabelDarkShadowStrength"); }
    void setIconLabelDarkShadowStrength(float value) { setFloatForKey(value, "iconLabelDarkShadowStrength"); }
    float iconLabelLightShadowStrength() const { return floatForKey("iconLabelLightShadowStrength"); }
    void setIconLabelLightShadowStrength(float value) { setFloatForKey(value, "iconLabelLightShadowStrength"); }
    float folderTitleDarkShadowStrength() const { return floatForKey("folderTitleDarkShadowStrength"); }
    void setFolderTitleDarkShadowStrength(float value) { setFloatForKey(value, "folderTitleDarkShadowStrength"); }
    float folderTitleLightShadowStrength() const { return floatForKey("folderTitleLightShadowStrength"); }
    void setFolderTitleLightShadowStrength(float value) { setFloatForKey(value, "folderTitleLightShadowStrength"); }

    // The strength for a legibility style: dark for 1, light for 2, none for any other.
    float iconLabelStrengthForStyle(int style) const;
    float folderTitleStrengthForStyle(int style) const;

private:
    float strengthForStyle(int style, const char* darkKey, const char* lightKey) const;
};
