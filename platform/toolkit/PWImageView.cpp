#include "toolkit/PWImageView.h"

#include "toolkit/PWImage.h"

PWImageView::PWImageView(std::shared_ptr<PWImage> image)
    : PWView(FNRect{{0, 0}, image ? image->size() : FNSize{}}), image_(std::move(image))
{
}
