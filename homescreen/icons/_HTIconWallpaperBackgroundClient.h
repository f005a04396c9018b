#pragma once

#include "foundation/FNGeometry.h"

#include <memory>
#include <optional>

class GXImage;
class HTIconColorSettings;
class PWColor;

// A view whose background the wallpaper background provider keeps up to date: a rect of the
// blurred wallpaper, or the solid colour.
class _HTIconWallpaperBackgroundClient {
public:
    virtual ~_HTIconWallpaperBackgroundClient() = default;
    // The view's bounds in wallpaper coordinates.
    virtual FNRect wallpaperRelativeBounds() const = 0;
    virtual bool wantsBlur(const std::shared_ptr<HTIconColorSettings>& settings) const = 0;
    // A unit rect of the contents (nullopt: all of them), or no contents and the colour.
    virtual void setWallpaperBackgroundRectForContentsWithFallbackColor(const std::optional<FNRect>& rect,
                                                                        const std::shared_ptr<GXImage>& contents,
                                                                        const std::shared_ptr<PWColor>& color) = 0;
    virtual void setBlurring(bool blurring) = 0;
    virtual bool isBlurring() const = 0;
};
