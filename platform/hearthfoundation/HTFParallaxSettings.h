#pragma once

#include "toolkit/_PWSettings.h"

// Tunables of one parallax motion: whether it slides, its direction along each axis (1 or -1)
// and how far it slides, in pixels, along each.
class HTFParallaxSettings : public _PWSettings {
public:
    HTFParallaxSettings();

    void setDefaultValues() override;

    bool slideEnabled() const { return boolForKey("slideEnabled"); }
    void setSlideEnabled(bool flag) { setBoolForKey(flag, "slideEnabled"); }
    float slideDirectionX() const { return floatForKey("slideDirectionX"); }
    void setSlideDirectionX(float value) { setFloatForKey(value, "slideDirectionX"); }
    float slideDirectionY() const { return floatForKey("slideDirectionY"); }
    void setSlideDirectionY(float value) { setFloatForKey(value, "slideDirectionY"); }
    float slidePixelsX() const { return floatForKey("slidePixelsX"); }
    void setSlidePixelsX(float value) { setFloatForKey(value, "slidePixelsX"); }
    float slidePixelsY() const { return floatForKey("slidePixelsY"); }
    void setSlidePixelsY(float value) { setFloatForKey(value, "slidePixelsY"); }
};

class PWView;

// Gives the view two tilt motion effects (horizontal and vertical) sliding it by half the
// settings' distances in their directions, times the factor, replacing the effects it had.
void HTFApplyParallaxSettingsToView(const HTFParallaxSettings& settings, PWView& view, double factor = 1);
