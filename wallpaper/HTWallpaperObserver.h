#pragma once

#include <memory>

class _PWLegibilitySettings;

// Told around changes of one variant's wallpaper; every operation is optional.
class HTWallpaperObserver {
public:
    virtual ~HTWallpaperObserver() = default;
    virtual void wallpaperWillChangeForVariant(int) {}
    virtual void wallpaperDidChangeForVariant(int) {}
    virtual void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>&, int) {}
    virtual void wallpaperGeometryDidChangeForVariant(int) {}
};
