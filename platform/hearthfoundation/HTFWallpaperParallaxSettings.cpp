/*
 * Gives both wallpapers the ordinary parallax defaults with a longer slide.
 */
#include "hearthfoundation/HTFWallpaperParallaxSettings.h"

namespace {

constexpr float kWallpaperSlidePixels = 40.0f;

void setWallpaperSlide(HTFParallaxSettings& settings)
{
    settings.setSlidePixelsX(kWallpaperSlidePixels);
    settings.setSlidePixelsY(kWallpaperSlidePixels);
}

} // namespace

void HTFHomeScreenWallpaperParallaxSettings::setDefaultValues()
{
    // The base defaults must run first: they set both distances to 8 and would otherwise overwrite
    // the 40 set next.
    HTFParallaxSettings::setDefaultValues();
    setWallpaperSlide(*this);
}

void HTFLockScreenWallpaperParallaxSettings::setDefaultValues()
{
    HTFParallaxSettings::setDefaultValues();
    setWallpaperSlide(*this);
}
