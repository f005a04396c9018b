#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// How a wallpaper picture is shown: its name (a number for the built-in wallpapers), parallax,
// zoom and cropping, and for live wallpapers the still moment of the video. Immutable.
class HTFWallpaperOptions : public FNObject {
public:
    static std::shared_ptr<HTFWallpaperOptions>
    optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
        const std::string& name, double parallaxFactor, double zoomScale, bool supportsCropping, const FNRect& cropRect,
        bool portrait, bool hasVideo, double stillTimeInVideo);

    const std::string& name() const { return name_; }
    double parallaxFactor() const { return parallaxFactor_; }
    double zoomScale() const { return zoomScale_; }
    bool supportsCropping() const { return supportsCropping_; }
    FNRect cropRect() const { return cropRect_; }
    bool isPortrait() const { return portrait_; }
    bool hasVideo() const { return hasVideo_; }
    double stillTimeInVideo() const { return stillTimeInVideo_; }

    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

private:
    std::string name_;
    double parallaxFactor_ = 1;
    double zoomScale_ = 1;
    bool supportsCropping_ = false;
    FNRect cropRect_;
    bool portrait_ = true;
    bool hasVideo_ = false;
    double stillTimeInVideo_ = 0;
};
