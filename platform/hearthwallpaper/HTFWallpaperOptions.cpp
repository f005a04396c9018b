/*
 * Builds a wallpaper's display options in one call and compares them field by field. The factory
 * writes straight into the private members of a fresh object; as the class has no setters, showing
 * a picture differently means building another object.
 */
#include "hearthwallpaper/HTFWallpaperOptions.h"

#include "foundation/FNFormat.h"

std::shared_ptr<HTFWallpaperOptions>
HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
    const std::string& name, double parallaxFactor, double zoomScale, bool supportsCropping, const FNRect& cropRect,
    bool portrait, bool hasVideo, double stillTimeInVideo)
{
    auto options = std::make_shared<HTFWallpaperOptions>();
    options->name_ = name;
    options->parallaxFactor_ = parallaxFactor;
    options->zoomScale_ = zoomScale;
    options->supportsCropping_ = supportsCropping;
    options->cropRect_ = cropRect;
    options->portrait_ = portrait;
    options->hasVideo_ = hasVideo;
    options->stillTimeInVideo_ = stillTimeInVideo;
    return options;
}

// The cast yields null for a null argument as well as for an object of another type, so both
// compare unequal before a field is read. The doubles must match exactly: zoom scales of 1.0 and
// 1.0001 make different options.
bool HTFWallpaperOptions::isEqual(const FNObject* other) const
{
    const auto* o = dynamic_cast<const HTFWallpaperOptions*>(other);
    return o && o->name_ == name_ && o->parallaxFactor_ == parallaxFactor_ && o->zoomScale_ == zoomScale_ &&
           o->supportsCropping_ == supportsCropping_ && o->cropRect_ == cropRect_ && o->portrait_ == portrait_ &&
           o->hasVideo_ == hasVideo_ && o->stillTimeInVideo_ == stillTimeInVideo_;
}

std::string HTFWallpaperOptions::description() const
{
    return FNFormat("<HTFWallpaperOptions %p; name = %@; parallaxFactor = %.2f>", static_cast<const void*>(this), name_,
                    parallaxFactor_);
}
