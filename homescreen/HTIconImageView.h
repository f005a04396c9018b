#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWImage;

// The image part of an icon view: the icon's picture with its rounded corners, its brightness
// (dimmed while pressed) and, during a crossfade, square corners so that a container can mask
// them instead.
class HTIconImageView : public PWView {
public:
    explicit HTIconImageView(const FNRect& frame);

    // The corner radius of the ordinary icon image, in points.
    static double cornerRadius();
    // The radius of this view's class; a live image view may draw no corners of its own.
    virtual double classCornerRadius() const { return cornerRadius(); }

    // The part of the bounds the picture covers.
    FNRect visibleBounds() const { return bounds(); }

    const std::shared_ptr<PWImage>& image() const { return image_; }
    void setImage(const std::shared_ptr<PWImage>& image) { image_ = image; }
    bool showsSquareCorners() const { return showsSquareCorners_; }
    void setShowsSquareCorners(bool flag) { showsSquareCorners_ = flag; }
    double brightness() const { return brightness_; }
    void setBrightness(double brightness) { brightness_ = brightness; }

private:
    std::shared_ptr<PWImage> image_;
    bool showsSquareCorners_ = false;
    double brightness_ = 1.0;
};
