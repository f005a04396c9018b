/*
 * Keeps a source image, a tint colour and a mode flag, and sends changes and both reads through
 * refresh, which updates the output for the current mode. Flat mode builds a coloured image again
 * each time; layer mode builds a layer and its filter once and from then on sets the filter's
 * input colour.
 */
#include "core/HTTintedImageProvider.h"

#include "compositing/LYLayer.h"
#include "compositing/LYMultiplyColorFilter.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWViewRendering.h"

void HTTintedImageProvider::setOriginalImage(std::shared_ptr<PWImage> image)
{
    if (image == originalImage_)
        return;
    originalImage_ = std::move(image);
    refresh();
}

void HTTintedImageProvider::setTintColor(std::shared_ptr<PWColor> color)
{
    tintColor_ = std::move(color);
    refresh();
}

void HTTintedImageProvider::setWantsTintedLayer(bool wants)
{
    if (wants == wantsTintedLayer_)
        return;
    wantsTintedLayer_ = wants;
    refresh();
}

std::shared_ptr<PWImage> HTTintedImageProvider::tintedImage()
{
    refresh();
    return tintedImage_;
}

std::shared_ptr<LYLayer> HTTintedImageProvider::tintedLayer()
{
    refresh();
    return tintedLayer_;
}

void HTTintedImageProvider::refresh()
{
    if (!wantsTintedLayer_) {
        // Both the image and the colour are needed; with either missing the flat image is null.
        tintedImage_ = originalImage_ && tintColor_ ? originalImage_->_flatImageWithColor(tintColor_) : nullptr;
        return;
    }
    if (!tintedLayer_) {
        // Layer and filter are made together, so a non-null layer means the filter used below
        // exists too.
        tintedLayer_ = std::make_shared<LYLayer>();
        tintFilter_ = std::make_shared<LYMultiplyColorFilter>();
        tintedLayer_->setFilters({tintFilter_});
    }
    // The white picture is made once; the filter's colour is what changes.
    if (!tintedLayer_->contents() && originalImage_)
        if (auto white = originalImage_->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)))
            tintedLayer_->setContents(white->bitmap());
    tintFilter_->setInputColor(PWColorToGXColor(tintColor_));
}
