#pragma once

#include "compositing/GXContext.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"

#include <cmath>
#include <string>

// Where the check finds the options it is given (on the device in use), beside a picture of its own.
inline constexpr const char* kHTFWallpaperOptionsCheckPath = "/home/Library/Hearth/LockBackgroundOptions.plist";

// What must hold of any file found where the lock screen's wallpaper options are kept: the picture
// shows either way; options that are used stay where they are and are within the bounds the shell
// writes, else the file is set aside whole. Empty when all holds.
inline std::string HTFWallpaperOptionsFailure(const FNData& stored)
{
    GXContext context({4, 4}, 1, true);
    context.fill({0.2, 0.4, 0.6, 1});
    if (!FNDataWriteToFile(context.image()->pngData(), "/home/Library/Hearth/LockBackground.png"))
        return "the picture beside the options could not be written";
    auto manager = std::make_shared<HTFWallpaperConfigurationManager>();
    auto configuration = manager->wallpaperConfigurationForVariant(HTFWallpaperVariantLockScreen);
    if (!configuration || !configuration->wallpaperImage())
        return "the picture beside the options does not show";
    const auto& options = configuration->wallpaperOptions();
    const std::string path = kHTFWallpaperOptionsCheckPath;
    if (FNFileManager::defaultManager()->fileExistsAtPath(path)) {
        if (FNDataWithContentsOfFile(path) != stored)
            return "the options file was changed";
        const FNRect crop = options->cropRect();
        if (!std::isfinite(options->parallaxFactor()) || !(options->zoomScale() > 0) || options->name().size() > 256 ||
            (options->supportsCropping() && !(crop.origin.x >= 0 && crop.origin.y >= 0 && crop.size.width > 0 &&
                                              crop.size.height > 0 && crop.origin.x + crop.size.width <= 1 &&
                                              crop.origin.y + crop.size.height <= 1)))
            return "options out of bounds were used";
        return "";
    }
    if (FNDataWithContentsOfFile(path + ".unreadable") != stored)
        return "options that were not used were not set aside whole";
    return "";
}
