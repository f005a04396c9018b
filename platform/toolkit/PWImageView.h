#pragma once

#include "toolkit/PWView.h"

class PWImage;

// A view that shows an image filling its bounds; the image's pixels become its layer's contents.
class PWImageView : public PWView {
public:
    PWImageView() = default;
    explicit PWImageView(const FNRect& frame) : PWView(frame) {}
    explicit PWImageView(std::shared_ptr<PWImage> image);

    const std::shared_ptr<PWImage>& image() const { return image_; }
    void setImage(std::shared_ptr<PWImage> image);
    // The image's size in points, or the current size without an image.
    FNSize sizeThatFits(FNSize size) const override;

    std::string description() const override;

private:
    std::shared_ptr<PWImage> image_;
};
