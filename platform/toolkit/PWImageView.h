#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWImage;

// A view that shows an image over its bounds.
class PWImageView : public PWView {
public:
    explicit PWImageView(std::shared_ptr<PWImage> image);

    const std::shared_ptr<PWImage>& image() const { return image_; }
    void setImage(std::shared_ptr<PWImage> image) { image_ = std::move(image); }

private:
    std::shared_ptr<PWImage> image_;
};
