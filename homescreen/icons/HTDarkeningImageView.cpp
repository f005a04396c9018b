/*
 * Lays translucent black over an image's pixels and gives the result to the plain image view. The
 * undarkened image is kept, so each change of brightness starts from it and darkening does not add
 * up.
 */
#include "homescreen/icons/HTDarkeningImageView.h"

#include "compositing/GXContext.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWImage.h"

#include <algorithm>

namespace {

bool isResizableImage(const PWImage& image)
{
    return image.capInsets() != FNEdgeInsets{};
}

} // namespace

void HTDarkeningImageView::setImageBrightness(const std::shared_ptr<PWImage>& image, float brightness)
{
    const bool imageChanged = image != baseImage_;
    baseImage_ = image;
    // Clamping comes before the comparison, so asking for 1.5 while at 1 counts as no change.
    const float clamped = std::clamp(brightness, 0.0f, 1.0f);
    const bool brightnessChanged = clamped != brightness_;
    brightness_ = clamped;
    if (!imageChanged && !brightnessChanged)
        return;
    std::shared_ptr<PWImage> shown;
    if (!baseImage_ || brightness_ == 1) {
        shown = baseImage_;
    } else if (std::shared_ptr<GXImage> pixels = PWImageDisplayBitmap(baseImage_)) {
        GXContext context(baseImage_->size(), baseImage_->scale());
        const FNRect whole{{0, 0}, baseImage_->size()};
        context.drawImage(*pixels, whole);
        // Source-atop keeps the image's own alpha, so clear pixels stay clear. Brightness 0.75
        // lays on black at 0.25, and a channel of 200 becomes 150.
        context.fillRect(whole, {0, 0, 0, 1 - brightness_}, GXBlendMode::SourceAtop);
        shown = PWImage::imageWithBitmap(context.image());
        // The redrawn bitmap carries no cap insets, so a stretchable image gets them back here.
        if (isResizableImage(*baseImage_))
            shown = shown->resizableImageWithCapInsets(baseImage_->capInsets());
    }
    PWImageView::setImage(shown);
}

std::string HTDarkeningImageView::description() const
{
    return FNFormat("%@{brightness=%f image=%@}", PWImageView::description(), brightness_, baseImage_);
}
