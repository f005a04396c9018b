/*
 * Describes one wallpaper by its type, picture, options and, depending on the type, a procedural
 * identifier or video URL. The two factory functions build on the constructor and then fill in the
 * fields it does not take. Equality goes through isEquivalent(), which can also treat a video as
 * its still picture.
 */
#include "hearthwallpaper/HTFWallpaperConfiguration.h"

#include "compositing/GXContext.h"
#include "foundation/FNFormat.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"

HTFWallpaperConfiguration::HTFWallpaperConfiguration(int type, std::shared_ptr<GXImage> image,
                                                     std::shared_ptr<HTFWallpaperOptions> options)
    : type_(type), image_(std::move(image)), options_(std::move(options))
{
    // Keeps options_ non-null after construction, which isEquivalent() relies on when it
    // dereferences it.
    if (!options_)
        options_ = std::make_shared<HTFWallpaperOptions>();
}

std::shared_ptr<HTFWallpaperConfiguration> HTFWallpaperConfiguration::proceduralConfiguration(const std::string& identifier,
                                                                                           FNValue options)
{
    auto configuration = std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeProcedural, nullptr, nullptr);
    configuration->proceduralWallpaper_ = identifier;
    configuration->proceduralWallpaperOptions_ = std::move(options);
    return configuration;
}

std::shared_ptr<HTFWallpaperConfiguration>
HTFWallpaperConfiguration::videoConfiguration(std::shared_ptr<GXImage> still, const std::string& videoURL,
                                              std::shared_ptr<HTFWallpaperOptions> options)
{
    auto configuration =
        std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeVideo, std::move(still), std::move(options));
    configuration->videoURL_ = videoURL;
    return configuration;
}

std::optional<FNData> HTFWallpaperConfiguration::wallpaperThumbnailImageData() const
{
    if (!image_)
        return std::nullopt;
    // Made on the first call and kept for later ones. Each side is an eighth at the same scale:
    // 320 by 568 points becomes 40 by 71.
    if (!thumbnail_) {
        const double factor = 8;
        GXContext context({image_->size().width / factor, image_->size().height / factor}, image_->scale());
        context.drawImage(*image_, {{0, 0}, context.size()}, GXBlendMode::Copy);
        thumbnail_ = context.image()->pngData();
    }
    return thumbnail_;
}

bool HTFWallpaperConfiguration::isEquivalent(const HTFWallpaperConfiguration& other, bool ignoringVideo) const
{
    // A cropped still is compared as type 0, and a video as a still when video is ignored, so
    // those differences alone do not make two configurations unequal.
    auto kind = [&](int type) { return ignoringVideo && type == HTFWallpaperTypeVideo ? HTFWallpaperTypeStill : type; };
    if (kind(type_ == HTFWallpaperTypeStillCropped ? 0 : type_) !=
        kind(other.type_ == HTFWallpaperTypeStillCropped ? 0 : other.type_))
        return false;
    // Pictures are compared by pointer, not by pixels: two separately loaded copies of the same
    // picture count as different.
    if (image_ != other.image_ || proceduralWallpaper_ != other.proceduralWallpaper_)
        return false;
    if (!ignoringVideo && videoURL_ != other.videoURL_)
        return false;
    return options_->isEqual(other.options_.get());
}

bool HTFWallpaperConfiguration::isEqual(const FNObject* other) const
{
    // The cast gives nullptr for a null or an object of another class, and both count as unequal.
    // Video is not ignored here, so the URLs must match too.
    const auto* configuration = dynamic_cast<const HTFWallpaperConfiguration*>(other);
    return configuration && isEquivalent(*configuration);
}

std::string HTFWallpaperConfiguration::description() const
{
    return FNFormat("<HTFWallpaperConfiguration %p; type = %d; image = %@; options = %@>",
                    static_cast<const void*>(this), type_, image_, options_);
}
