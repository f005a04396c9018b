#pragma once

#include "foundation/FNObject.h"

#include <memory>

class LYLayer;
class LYMultiplyColorFilter;
class PWColor;
class PWImage;

// Answers an image in one tint colour: as a flat image made anew on each read, or as a layer
// that shows the image in white through a multiply-colour filter, so a tint change costs no
// new picture.
class HTTintedImageProvider : public FNObject {
public:
    const std::shared_ptr<PWImage>& originalImage() const { return originalImage_; }
    void setOriginalImage(std::shared_ptr<PWImage> image);
    const std::shared_ptr<PWColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<PWColor> color);
    bool wantsTintedLayer() const { return wantsTintedLayer_; }
    void setWantsTintedLayer(bool wants);

    std::shared_ptr<PWImage> tintedImage();
    std::shared_ptr<LYLayer> tintedLayer();
    // The layer's tint, nullptr until the layer is made.
    const std::shared_ptr<LYMultiplyColorFilter>& tintFilter() const { return tintFilter_; }

private:
    void refresh();

    std::shared_ptr<PWImage> originalImage_;
    std::shared_ptr<PWColor> tintColor_;
    bool wantsTintedLayer_ = false;
    std::shared_ptr<PWImage> tintedImage_;
    std::shared_ptr<LYLayer> tintedLayer_;
    std::shared_ptr<LYMultiplyColorFilter> tintFilter_;
};
