/*
 * Maps wallpaper variants to location bits and names, reads the logging switch and posts the
 * external change notification. The functions keep no state of their own, and a variant other than
 * the two known ones gets a neutral answer instead of an error.
 */
#include "hearthwallpaper/HTFWallpaperCommon.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"

int HTFWallpaperLocationForVariant(int variant)
{
    switch (variant) {
    case HTFWallpaperVariantLockScreen:
        return HTFWallpaperLocationLockScreen;
    case HTFWallpaperVariantHomeScreen:
        return HTFWallpaperLocationHomeScreen;
    default:
        // No bit at all, so an unknown variant matches no mask.
        return 0;
    }
}

void HTFWallpaperEnumerateVariantsForLocations(int locations, const std::function<void(int variant)>& block)
{
    // The order of this list is the order of the calls: 3 calls the block with lock, then home, 2
    // with home only, and 0 or 4 not at all.
    for (int variant : {HTFWallpaperVariantLockScreen, HTFWallpaperVariantHomeScreen})
        if (locations & HTFWallpaperLocationForVariant(variant))
            block(variant);
}

std::string HTFStringForWallpaperVariant(int variant)
{
    switch (variant) {
    case HTFWallpaperVariantLockScreen:
        return "lock";
    case HTFWallpaperVariantHomeScreen:
        return "home";
    default:
        return "unknown";
    }
}

std::string HTFWallpaperLoggableNameForVariant(int variant)
{
    switch (variant) {
    case HTFWallpaperVariantLockScreen:
        return "LockScreen";
    case HTFWallpaperVariantHomeScreen:
        return "HomeScreen";
    default:
        return "Unknown";
    }
}

bool HTFWallpaperLoggingEnabled()
{
    // Read from the defaults on each call; nothing is cached here.
    return FNUserDefaults::globalDomain()->boolForKey("HTFWallpaperLogging");
}

void _HTFWallpaperPostExternalChangeNotificationBecauseIAmHearth()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTFWallpaperDidChangeExternallyNotification);
}
