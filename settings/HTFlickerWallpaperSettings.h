#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class TNSModule;

// How a live wallpaper and the lock screen's scrolling give way to each other, and whether the
// lock screen fades its views while the wallpaper plays.
class HTFlickerWallpaperSettings : public _PWSettings {
public:
    HTFlickerWallpaperSettings();

    void setDefaultValues() override;

    bool knollCancelsScroll() const { return boolForKey("knollCancelsScroll"); }
    void setKnollCancelsScroll(bool value) { setBoolForKey(value, "knollCancelsScroll"); }
    bool scrollCancelsKnoll() const { return boolForKey("scrollCancelsKnoll"); }
    void setScrollCancelsKnoll(bool value) { setBoolForKey(value, "scrollCancelsKnoll"); }
    bool flickerLoopFadesOutUI() const { return boolForKey("flickerLoopFadesOutUI"); }
    void setFlickerLoopFadesOutUI(bool value) { setBoolForKey(value, "flickerLoopFadesOutUI"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
