/*
 * Shows an image through two nested views: the outer carries the scale, the inner keeps the image
 * at its own size, centred. Layout measures the image, applies the scale and then works out the
 * corner radius, which depends on that scale. Changing the radius updates the layer directly,
 * while changing the scaling mode waits for the next layout.
 */
#include "switcher/HTSwitcherSnapshotImageView.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWImage.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<HTSwitcherSnapshotImageView> HTSwitcherSnapshotImageView::withImage(std::shared_ptr<PWImage> image)
{
    auto view = std::make_shared<HTSwitcherSnapshotImageView>();
    view->scalingView_ = std::make_shared<PWView>();
    view->addSubview(view->scalingView_);
    view->imageView_ = std::make_shared<HTCornerAnimatingImageView>(std::move(image));
    view->imageView_->setClipsToBounds(true);
    view->scalingView_->addSubview(view->imageView_);
    view->layoutSubviews();
    return view;
}

std::shared_ptr<PWImage> HTSwitcherSnapshotImageView::image() const
{
    return imageView_ ? imageView_->image() : nullptr;
}

FNAffineTransform HTSwitcherSnapshotImageView::scalingTransform() const
{
    const FNSize image = imageView_ ? imageView_->bounds().size : FNSize{};
    const FNSize box = bounds().size;
    // An image of 400 by 800 in a box of 200 by 200 gives 0.5 and 0.25: aspect fit takes 0.25 for
    // both, stretching uses each. An empty image side gives a scale of 1.
    const double horizontal = image.width > 0 ? box.width / image.width : 1;
    const double vertical = image.height > 0 ? box.height / image.height : 1;
    if (usesNonuniformScaling_)
        return FNAffineTransform::scale(horizontal, vertical);
    const double factor = std::min(horizontal, vertical);
    return FNAffineTransform::scale(factor, factor);
}

double HTSwitcherSnapshotImageView::_uniformFactor() const
{
    const FNAffineTransform scaling = scalingTransform();
    return std::min(std::fabs(scaling.a), std::fabs(scaling.d));
}

void HTSwitcherSnapshotImageView::layoutSubviews()
{
    if (!scalingView_)
        return;
    // Identity first, since the frame has to be set without the old scale.
    scalingView_->setTransform(FNAffineTransform::identity());
    scalingView_->setFrame(bounds());
    const FNSize image = imageView_->image() ? imageView_->image()->size() : FNSize{};
    imageView_->setBounds({{0, 0}, image});
    imageView_->setCenter({bounds().width() / 2, bounds().height() / 2});
    // Only now, because scalingTransform reads the image view's bounds set above.
    scalingView_->setTransform(scalingTransform());
    _updateImageCornerRadius();
}

void HTSwitcherSnapshotImageView::setCornerRadius(double radius)
{
    if (radius == cornerRadius_)
        return;
    cornerRadius_ = radius;
    _updateImageCornerRadius();
}

void HTSwitcherSnapshotImageView::setUsesNonuniformScaling(bool flag)
{
    if (flag == usesNonuniformScaling_)
        return;
    usesNonuniformScaling_ = flag;
    setNeedsLayout();
}

void HTSwitcherSnapshotImageView::_updateImageCornerRadius()
{
    if (!imageView_)
        return;
    const double factor = _uniformFactor();
    // A radius of 20 at scale 0.25 becomes 80 on the layer and shows as 20. A zero factor leaves
    // the radius undivided.
    const double radius = factor > 0 ? cornerRadius_ / factor : cornerRadius_;
    if (imageView_->layer()->cornerRadius() != radius)
        imageView_->layer()->setCornerRadius(radius);
}
