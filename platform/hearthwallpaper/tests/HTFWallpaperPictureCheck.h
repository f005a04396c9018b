#pragma once

#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"
#include "toolkit/PWScreen.h"

#include <string>

// Where the check finds the picture it is given (on the device in use).
inline constexpr const char* kHTFWallpaperPictureCheckPath = "/home/Library/Hearth/HomeBackground.jpg";

// What must hold of any picture found where the user's home-screen wallpaper is kept: it shows
// within the bound of a few screens' pixels and stays where it is, or it is set aside whole and
// another wallpaper shows. Empty when all holds.
inline std::string HTFWallpaperPictureFailure(const FNData& picture)
{
    auto manager = std::make_shared<HTFWallpaperConfigurationManager>();
    auto configuration = manager->wallpaperConfigurationForVariant(HTFWallpaperVariantHomeScreen);
    if (!configuration)
        return "no wallpaper at all";
    auto files = FNFileManager::defaultManager();
    const std::string path = kHTFWallpaperPictureCheckPath;
    if (auto image = configuration->wallpaperImage(); image && FNDataWithContentsOfFile(path) == picture) {
        const auto screen = PWScreen::mainScreen();
        const double screenPixels = screen->bounds().size.width * screen->bounds().size.height * screen->scale() *
                                    screen->scale();
        if (double(image->pixelWidth()) * image->pixelHeight() > 4 * screenPixels)
            return "a picture larger than four screens was decoded whole";
        return "";
    }
    if (files->fileExistsAtPath(path))
        return "a picture that does not show was left in place";
    if (FNDataWithContentsOfFile(path + ".unreadable") != picture)
        return "a picture that does not show was not set aside whole";
    return "";
}
