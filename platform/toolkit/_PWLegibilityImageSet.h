#pragma once

#include "foundation/FNObject.h"

#include <memory>

class PWImage;

// An image and the legibility shadow drawn with it, each filled in when first needed.
class _PWLegibilityImageSet : public FNObject {
public:
    const std::shared_ptr<PWImage>& image() const { return image_; }
    void setImage(std::shared_ptr<PWImage> image) { image_ = std::move(image); }
    const std::shared_ptr<PWImage>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<PWImage> image) { shadowImage_ = std::move(image); }

private:
    std::shared_ptr<PWImage> image_;
    std::shared_ptr<PWImage> shadowImage_;
};
