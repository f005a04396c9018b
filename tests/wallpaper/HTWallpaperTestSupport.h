#pragma once

#include "compositing/GXContext.h"
#include "foundation/FNValue.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "wallpaper/HTWallpaperController.h"

#include <string>

// The demo devices' live wallpaper video: two seconds of 24 frames at half the screen's pixels.
inline constexpr const char* kDemoLiveWallpaperVideoPath = "/System/Library/Wallpaper/LiveDusk.mov";
inline constexpr double kDemoLiveWallpaperVideoDuration = 2.0;
inline constexpr int kDemoLiveWallpaperVideoFrameCount = 24;

// A picture of one colour (PNG bytes), as many pixels as the demo phone's screen has.
inline std::string wallpaperPicture(const GXColor& color, FNSize size = {750, 1334})
{
    GXContext context(size, 1, true);
    context.fill(color);
    FNData png = context.image()->pngData();
    return {png.begin(), png.end()};
}

// Gives the locations (an HTFWallpaperLocation mask) a new picture of one colour, the demo phone's
// size, through the configuration manager, as the user's choice of wallpaper does.
inline void setWallpaperPicture(HTWallpaperController& controller, const GXColor& color, int locations,
                                const std::string& name = "picture")
{
    GXContext picture({750, 1334}, 1, true);
    picture.fill(color);
    controller.wallpaperConfigurationManager()->setWallpaperImageWallpaperOptionsForVariants(
        picture.image(),
        HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
            name, 0, 1, false, FNRect::make(0, 0, 750, 1334), true, false, 0),
        locations);
}
