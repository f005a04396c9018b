/*
 * Draws a blurred dark outline as a stretchable image and shows it through a clipping view, so the
 * shadow can be cut to a rounded frame without being moved. The clipping view is a child of the
 * shadow view, and the image view is a child of the clipping view. Changing the clipping frame
 * asks for layout, which puts the image back over the full bounds.
 */
#include "switcher/HTAppSwitcherSoftOutlineShadowView.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

namespace {

// A dark rounded outline, blurred, inside a square with room for the blur; its middle stretches
// over any card while the 22-point margin and the corners keep their size.
std::shared_ptr<PWImage> multitaskingShadowImage()
{
    static FNProcessFact<std::shared_ptr<PWImage>> image([] {
        constexpr double side = 96;
        constexpr double inset = 22;
        GXContext context(FNSize{side, side}, 1);
        context.fillRoundedRect(FNRect::make(inset, inset, side - 2 * inset, side - 2 * inset), 12, GXColor{0, 0, 0, 0.5});
        // The insets cover the 22-point margin, the 12-point corner radius and 10 points more,
        // leaving 96 - 2 * 44 = 8 points in the middle to stretch.
        return PWImage::imageWithBitmap(context.image()->blurredImage(8))->resizableImageWithCapInsets({44, 44, 44, 44});
    });
    return image.get();
}

} // namespace

// The children are created here but attached in shadowView(); a view built with the constructor
// alone shows no outline.
HTAppSwitcherSoftOutlineShadowView::HTAppSwitcherSoftOutlineShadowView(const FNRect& frame)
    : PWView(frame), clippingView_(std::make_shared<PWView>()),
      imageView_(std::make_shared<PWImageView>(multitaskingShadowImage()))
{
}

std::shared_ptr<HTAppSwitcherSoftOutlineShadowView> HTAppSwitcherSoftOutlineShadowView::shadowView(const FNRect& frame)
{
    auto view = std::make_shared<HTAppSwitcherSoftOutlineShadowView>(frame);
    view->addSubview(view->clippingView_);
    view->clippingView_->addSubview(view->imageView_);
    return view;
}

bool HTAppSwitcherSoftOutlineShadowView::shouldClip() const
{
    return clippingView_->clipsToBounds();
}

void HTAppSwitcherSoftOutlineShadowView::setShouldClip(bool clip)
{
    clippingView_->setClipsToBounds(clip);
}

FNRect HTAppSwitcherSoftOutlineShadowView::clippingFrame() const
{
    return clippingView_->frame();
}

void HTAppSwitcherSoftOutlineShadowView::setClippingFrame(const FNRect& frame)
{
    clippingView_->setFrame(frame);
    // The image view moves with its parent, so without a new layout pass the shadow would shift
    // along with the clip.
    setNeedsLayout();
}

double HTAppSwitcherSoftOutlineShadowView::clippingCornerRadius() const
{
    return clippingView_->layer()->cornerRadius();
}

void HTAppSwitcherSoftOutlineShadowView::setClippingCornerRadius(double radius)
{
    clippingView_->layer()->setCornerRadius(radius);
}

// The image view's frame is in the clipping view's coordinates: with bounds of 200 by 300 and a
// clipping frame at (20, 20), the image gets origin (-20, -20) and keeps its 200 by 300.
void HTAppSwitcherSoftOutlineShadowView::layoutSubviews()
{
    // The image covers the whole shadow view wherever the clipping frame lies.
    imageView_->setFrame(convertRectToView(bounds(), clippingView_.get()));
}
