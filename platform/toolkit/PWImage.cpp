/*
 * Builds images either from a bare size and scale or over a bitmap. The resizable form copies the
 * measurements and shares the same bitmap, so no pixels are duplicated.
 */
#include "toolkit/PWImage.h"

#include "compositing/GXImage.h"

PWImage::PWImage(FNSize size, double scale, FNEdgeInsets capInsets) : size_(size), scale_(scale), capInsets_(capInsets)
{
}

std::shared_ptr<PWImage> PWImage::imageWithSizeScale(FNSize size, double scale)
{
    return std::make_shared<PWImage>(size, scale);
}

std::shared_ptr<PWImage> PWImage::resizableImageWithCapInsets(FNEdgeInsets capInsets) const
{
    auto image = std::make_shared<PWImage>(size_, scale_, capInsets);
    image->bitmap_ = bitmap_;
    return image;
}

std::shared_ptr<PWImage> PWImage::imageWithBitmap(std::shared_ptr<GXImage> bitmap)
{
    if (!bitmap)
        return nullptr;
    // Size and scale must be read before the bitmap is moved from below.
    auto image = std::make_shared<PWImage>(bitmap->size(), bitmap->scale());
    image->bitmap_ = std::move(bitmap);
    return image;
}
