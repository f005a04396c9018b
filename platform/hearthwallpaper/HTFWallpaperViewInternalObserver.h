#pragma once

#include <memory>

class HTFWallpaperView;

// What a wallpaper view tells its owner: its blurred pictures are stale, its geometry changed,
// its zoom changed, its wish to be rasterized changed.
class HTFWallpaperViewInternalObserver {
public:
    virtual ~HTFWallpaperViewInternalObserver() = default;
    virtual void wallpaperViewDidInvalidateBlurs(const std::shared_ptr<HTFWallpaperView>&) {}
    virtual void wallpaperViewDidInvalidateGeometry(const std::shared_ptr<HTFWallpaperView>&) {}
    virtual void wallpaperViewDidChangeZoomFactor(const std::shared_ptr<HTFWallpaperView>&, double) {}
    virtual void wallpaperViewDidChangeWantsRasterization(const std::shared_ptr<HTFWallpaperView>&) {}
};
