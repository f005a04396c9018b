#pragma once

#include "hearthfoundation/HTFParallaxSettings.h"

// The home-screen wallpaper's parallax: it slides further than the content above it, so the
// content seems to float.
class HTFHomeScreenWallpaperParallaxSettings : public HTFParallaxSettings {
public:
    void setDefaultValues() override;
};

// The lock-screen wallpaper's parallax, like the home screen's.
class HTFLockScreenWallpaperParallaxSettings : public HTFParallaxSettings {
public:
    void setDefaultValues() override;
};
