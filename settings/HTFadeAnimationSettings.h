#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/_PWSettings.h"

#include <memory>

class HTAnimationSettings;
class TNSModule;

// The timing of the screen's dim and undim: the backlight's fade and the springs with which the
// lock screen's date, overlay, content and wallpaper fade in and out, and the wallpaper's contents
// rectangle for each way.
class HTFadeAnimationSettings : public _PWSettings {
public:
    HTFadeAnimationSettings();

    void setDefaultValues() override;

    float backlightFadeDuration() const { return floatForKey("backlightFadeDuration"); }
    void setBacklightFadeDuration(float duration) { setFloatForKey(duration, "backlightFadeDuration"); }
    std::shared_ptr<HTAnimationSettings> dateInSettings() const;
    std::shared_ptr<HTAnimationSettings> overlayInSettings() const;
    std::shared_ptr<HTAnimationSettings> contentInSettings() const;
    std::shared_ptr<HTAnimationSettings> wallpaperInSettings() const;
    FNRect wallpaperInContentsRect() const { return rectForKey("wallpaperInContentsRect"); }
    void setWallpaperInContentsRect(const FNRect& rect) { setRectForKey(rect, "wallpaperInContentsRect"); }
    std::shared_ptr<HTAnimationSettings> dateOutSettings() const;
    std::shared_ptr<HTAnimationSettings> overlayOutSettings() const;
    std::shared_ptr<HTAnimationSettings> wallpaperOutSettings() const;
    FNRect wallpaperOutContentsRect() const { return rectForKey("wallpaperOutContentsRect"); }
    void setWallpaperOutContentsRect(const FNRect& rect) { setRectForKey(rect, "wallpaperOutContentsRect"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
