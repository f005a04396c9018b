/*
 * Hands the configuration's wallpaper image to the base view at construction and keeps the
 * options; a null configuration gives a null picture instead of being dereferenced.
 */
#include "hearthwallpaper/HTFStaticWallpaperView.h"

#include "hearthwallpaper/HTFWallpaperConfiguration.h"

HTFStaticWallpaperView::HTFStaticWallpaperView(const FNRect& frame,
                                               const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                                               int variant, unsigned options)
    : HTFWallpaperView(frame, variant), options_(options)
{
    setConfiguration(configuration, configuration ? configuration->wallpaperImage() : nullptr);
}
