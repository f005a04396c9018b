/*
 * Makes the image on entering a window and drops it on leaving.
 */
#include "core/HTAutoPurgingImageView.h"

#include "toolkit/PWWindow.h"

HTAutoPurgingImageView::HTAutoPurgingImageView(ImageGenerationBlock block) : PWImageView(FNRect{}), block_(std::move(block))
{
}

void HTAutoPurgingImageView::didMoveToWindow()
{
    PWImageView::didMoveToWindow();
    // The calls name PWImageView explicitly because this class's own setImage does nothing.
    if (window())
        PWImageView::setImage(block_ ? block_() : nullptr);
    else
        PWImageView::setImage(nullptr);
}
