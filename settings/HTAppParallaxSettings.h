#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class HTFHomeScreenWallpaperParallaxSettings;
class HTFLockScreenWallpaperParallaxSettings;
class HTFParallaxSettings;
class TNSModule;

// The parallax groups of the shell: the home-screen and lock-screen wallpapers', the icon lists'
// and the icon badges' (also the close boxes').
class HTAppParallaxSettings : public _PWSettings {
public:
    HTAppParallaxSettings();

    // The icon lists float one visual altitude above their superview; the Y distance follows X.
    void setDefaultValues() override;

    std::shared_ptr<HTFHomeScreenWallpaperParallaxSettings> homescreenWallpaperSettings() const;
    std::shared_ptr<HTFLockScreenWallpaperParallaxSettings> lockscreenWallpaperSettings() const;
    std::shared_ptr<HTFParallaxSettings> iconSettings() const;
    std::shared_ptr<HTFParallaxSettings> iconBadgeSettings() const;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
