#include "hearthwallpaper/HTFWallpaperSettings.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTFWallpaperSettings> HTFWallpaperSettings::sharedSettings()
{
    static FNProcessWide<HTFWallpaperSettings> settings;
    return settings.get();
}
