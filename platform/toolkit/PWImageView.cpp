#include "toolkit/PWImageView.h"

#include "compositing/LYLayer.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWImage.h"

PWImageView::PWImageView(std::shared_ptr<PWImage> image)
{
    setImage(std::move(image));
    if (image_)
        setFrame({{0, 0}, image_->size()});
}

void PWImageView::setImage(std::shared_ptr<PWImage> image)
{
    image_ = std::move(image);
    layer()->setContents(PWImageDisplayBitmap(image_));
}

FNSize PWImageView::sizeThatFits(FNSize size) const
{
    return image_ ? image_->size() : PWView::sizeThatFits(size);
}

std::string PWImageView::description() const
{
    return FNFormat("%@; image = %@", PWView::description(), image_);
}
