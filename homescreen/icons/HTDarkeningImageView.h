#pragma once

#include "toolkit/PWImageView.h"

#include <memory>

// An image view that shows its image darkened by a brightness factor: only the image's opaque
// pixels darken, towards opaque black at brightness 0. Badges use it.
class HTDarkeningImageView : public PWImageView {
public:
    HTDarkeningImageView() = default;
    explicit HTDarkeningImageView(const FNRect& frame) : PWImageView(frame) {}

    // The image as set, before darkening.
    const std::shared_ptr<PWImage>& baseImage() const { return baseImage_; }
    float brightness() const { return brightness_; }
    // Hides the plain image view's setter: every image goes through the darkening.
    void setImage(const std::shared_ptr<PWImage>& image) { setImageBrightness(image, brightness_); }
    void setBrightness(float brightness) { setImageBrightness(baseImage_, brightness); }
    // Brightness is clamped to 0 ... 1; nothing is drawn when neither changes.
    void setImageBrightness(const std::shared_ptr<PWImage>& image, float brightness);

    std::string description() const override;

private:
    std::shared_ptr<PWImage> baseImage_;
    float brightness_ = 1;
};
