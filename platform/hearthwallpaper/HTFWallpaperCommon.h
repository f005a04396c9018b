#pragma once

#include <functional>
#include <string>

// Wallpaper variants (0 lock screen, 1 home screen) and the location bits that stand for them
// (1 and 2; 3 is both).
inline constexpr int HTFWallpaperVariantLockScreen = 0;
inline constexpr int HTFWallpaperVariantHomeScreen = 1;
inline constexpr int HTFWallpaperLocationLockScreen = 1;
inline constexpr int HTFWallpaperLocationHomeScreen = 2;
inline constexpr int HTFWallpaperLocationBoth = 3;

// The bit of a variant (0 for any other value).
int HTFWallpaperLocationForVariant(int variant);
// Calls the block once per variant whose bit is set, lock screen first.
void HTFWallpaperEnumerateVariantsForLocations(int locations, const std::function<void(int variant)>& block);
// "lock" / "home" ("unknown" otherwise), and the longer names used in logs.
std::string HTFStringForWallpaperVariant(int variant);
std::string HTFWallpaperLoggableNameForVariant(int variant);

// The contrast answered when a view has nothing to measure.
inline constexpr float HTFWallpaperViewUnknownContrast = -1.0f;

// Whether the wallpaper's own log lines are written (the defaults key "HTFWallpaperLogging" of the
// global domain).
bool HTFWallpaperLoggingEnabled();

// Posted (default centre) after the shell changed the wallpaper, for those outside the shell's
// wallpaper controller that show it.
inline constexpr const char* HTFWallpaperDidChangeExternallyNotification = "HTFWallpaperDidChangeExternallyNotification";
void _HTFWallpaperPostExternalChangeNotificationBecauseIAmHearth();
