#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class TNSModule;

// The tunables of the wallpaper-derived backgrounds of folder icons and close boxes: whether
// they may show the blurred wallpaper, and how the solid colour is made from the wallpaper's
// average colour (ceilings and boosts of saturation and brightness, tint and white opacities).
class HTIconColorSettings : public _PWSettings {
public:
    HTIconColorSettings();

    void setDefaultValues() override;

    bool blurryFolderIcons() const { return boolForKey("blurryFolderIcons"); }
    void setBlurryFolderIcons(bool flag) { setBoolForKey(flag, "blurryFolderIcons"); }
    bool blurryCloseBoxes() const { return boolForKey("blurryCloseBoxes"); }
    void setBlurryCloseBoxes(bool flag) { setBoolForKey(flag, "blurryCloseBoxes"); }
    // Editing adds no jiggle animation; a close box shows on every icon while editing.
    bool suppressJitter() const { return boolForKey("suppressJitter"); }
    void setSuppressJitter(bool flag) { setBoolForKey(flag, "suppressJitter"); }
    bool closeBoxesEverywhere() const { return boolForKey("closeBoxesEverywhere"); }
    void setCloseBoxesEverywhere(bool flag) { setBoolForKey(flag, "closeBoxesEverywhere"); }
    float maxSaturation() const { return floatForKey("maxSaturation"); }
    void setMaxSaturation(float value) { setFloatForKey(value, "maxSaturation"); }
    float maxSaturationBoost() const { return floatForKey("maxSaturationBoost"); }
    void setMaxSaturationBoost(float value) { setFloatForKey(value, "maxSaturationBoost"); }
    float maxBrightness() const { return floatForKey("maxBrightness"); }
    void setMaxBrightness(float value) { setFloatForKey(value, "maxBrightness"); }
    float maxBrightnessBoost() const { return floatForKey("maxBrightnessBoost"); }
    void setMaxBrightnessBoost(float value) { setFloatForKey(value, "maxBrightnessBoost"); }
    float colorAlpha() const { return floatForKey("colorAlpha"); }
    void setColorAlpha(float value) { setFloatForKey(value, "colorAlpha"); }
    float whiteAlpha() const { return floatForKey("whiteAlpha"); }
    void setWhiteAlpha(float value) { setFloatForKey(value, "whiteAlpha"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
