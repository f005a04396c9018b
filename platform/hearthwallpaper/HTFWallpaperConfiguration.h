#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <optional>
#include <string>

class GXImage;
class HTFWallpaperOptions;

// Wallpaper types: 0 and 1 still images, 2 procedural, 3 live video (a still with a video).
inline constexpr int HTFWallpaperTypeStill = 0;
inline constexpr int HTFWallpaperTypeStillCropped = 1;
inline constexpr int HTFWallpaperTypeProcedural = 2;
inline constexpr int HTFWallpaperTypeVideo = 3;

// One variant's wallpaper as stored: its type, its picture (or the procedural wallpaper's
// identifier and options), the video of a live wallpaper, and its options. Immutable; two
// configurations are equal when they would show the same thing.
class HTFWallpaperConfiguration : public FNObject {
public:
    HTFWallpaperConfiguration(int type, std::shared_ptr<GXImage> image, std::shared_ptr<HTFWallpaperOptions> options);

    int wallpaperType() const { return type_; }
    const std::shared_ptr<GXImage>& wallpaperImage() const { return image_; }
    const std::optional<std::string>& videoURL() const { return videoURL_; }
    const std::optional<std::string>& proceduralWallpaper() const { return proceduralWallpaper_; }
    const FNValue& proceduralWallpaperOptions() const { return proceduralWallpaperOptions_; }
    const std::shared_ptr<HTFWallpaperOptions>& wallpaperOptions() const { return options_; }
    // A small PNG of the picture, made on first use; nothing without a picture.
    std::optional<FNData> wallpaperThumbnailImageData() const;

    static std::shared_ptr<HTFWallpaperConfiguration> proceduralConfiguration(const std::string& identifier,
                                                                               FNValue options);
    static std::shared_ptr<HTFWallpaperConfiguration>
    videoConfiguration(std::shared_ptr<GXImage> still, const std::string& videoURL,
                       std::shared_ptr<HTFWallpaperOptions> options);

    // The same picture, options and type; ignoringVideo compares live wallpapers by their stills.
    bool isEquivalent(const HTFWallpaperConfiguration& other, bool ignoringVideo = false) const;
    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

private:
    int type_;
    std::shared_ptr<GXImage> image_;
    std::shared_ptr<HTFWallpaperOptions> options_;
    std::optional<std::string> videoURL_;
    std::optional<std::string> proceduralWallpaper_;
    FNValue proceduralWallpaperOptions_;
    mutable std::optional<FNData> thumbnail_;
};
