#include "hearthwallpaper/HTFWallpaperSettings.h"

std::shared_ptr<HTFWallpaperSettings> HTFWallpaperSettings::sharedSettings()
{
    static const auto settings = std::make_shared<HTFWallpaperSettings>();
    return settings;
}
