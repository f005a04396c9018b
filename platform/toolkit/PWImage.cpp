#include "toolkit/PWImage.h"

PWImage::PWImage(FNSize size, double scale, FNEdgeInsets capInsets) : size_(size), scale_(scale), capInsets_(capInsets)
{
}

std::shared_ptr<PWImage> PWImage::imageWithSizeScale(FNSize size, double scale)
{
    return std::make_shared<PWImage>(size, scale);
}

std::shared_ptr<PWImage> PWImage::resizableImageWithCapInsets(FNEdgeInsets capInsets) const
{
    return std::make_shared<PWImage>(size_, scale_, capInsets);
}
