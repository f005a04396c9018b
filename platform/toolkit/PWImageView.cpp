/*
 * Shows an image by handing its display bitmap to the view's layer, with the cap insets turned
 * into the layer's stretching centre. The view takes the image's size as its frame once, on
 * construction; a later image changes the contents but not the frame.
 */
#include "toolkit/PWImageView.h"

#include "compositing/LYLayer.h"

#include <algorithm>
#include "foundation/FNFormat.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWImage.h"

PWImageView::PWImageView(std::shared_ptr<PWImage> image)
{
    setImage(std::move(image));
    // Checks the member, since the parameter has been moved from.
    if (image_)
        setFrame({{0, 0}, image_->size()});
}

void PWImageView::setImage(std::shared_ptr<PWImage> image)
{
    image_ = std::move(image);
    layer()->setContents(PWImageDisplayBitmap(image_));
    // Cap insets become the stretching centre of the contents.
    FNRect center = FNRect::make(0, 0, 1, 1);
    // An empty image would divide by zero below, so it keeps the whole-contents centre.
    if (image_ && image_->size().width > 0 && image_->size().height > 0) {
        const FNEdgeInsets caps = image_->capInsets();
        const FNSize size = image_->size();
        // Caps of 10 left and right on a width of 40 give a centre starting at 0.25 and 0.5 wide.
        // Caps wider than the image give a width of 0, not a negative one.
        if (caps != FNEdgeInsets{})
            center = FNRect::make(caps.left / size.width, caps.top / size.height,
                                  std::max(0.0, size.width - caps.left - caps.right) / size.width,
                                  std::max(0.0, size.height - caps.top - caps.bottom) / size.height);
    }
    layer()->setContentsCenter(center);
}

FNSize PWImageView::sizeThatFits(FNSize size) const
{
    return image_ ? image_->size() : PWView::sizeThatFits(size);
}

std::string PWImageView::description() const
{
    return FNFormat("%@; image = %@", PWView::description(), image_);
}
