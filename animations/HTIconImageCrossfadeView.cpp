#include "animations/HTIconImageCrossfadeView.h"

#include "animations/_HTAnimatableCorneredView.h"
#include "compositing/LYLayer.h"
#include "core/HTPlatformController.h"
#include "hearthuiservices/HTUICommon.h"
#include "homescreen/icons/HTIconImageView.h"

#include <cmath>
#include <limits>

HTIconImageCrossfadeView::HTIconImageCrossfadeView(std::shared_ptr<HTIconImageView> imageView,
                                                   std::shared_ptr<PWView> crossfadeView)
    : containerView_(std::make_shared<_HTAnimatableCorneredView>()), imageView_(std::move(imageView)),
      crossfadeView_(std::move(crossfadeView))
{
}

void HTIconImageCrossfadeView::prepareGeometry()
{
    if (!containerView_->superview()) {
        addSubview(containerView_);
        containerView_->addSubview(imageView_);
        containerView_->addSubview(crossfadeView_);
    }
    const FNRect visible = imageView_->visibleBounds();
    const FNRect picture = crossfadeView_->bounds();
    const double sx = picture.size.width > 0 ? visible.size.width / picture.size.width : 1;
    const double sy = picture.size.height > 0 ? visible.size.height / picture.size.height : 1;
    crossfadeView_->setTransform(FNAffineTransform::scale(sx, sy));
    containerScaleX_ = containerScaleY_ = 1;
    if (!HTFloatEqualsFloat(sx, sy)) {
        if (std::fabs(sx - 1) <= std::fabs(sy - 1))
            containerScaleY_ = float(sx / sy);
        else
            containerScaleX_ = float(sy / sx);
    }
}

void HTIconImageCrossfadeView::layoutSubviews()
{
    if (!containerView_->superview())
        prepareGeometry();
    // Bounds and position only: the morph's transform stays.
    const FNRect visible = imageView_->visibleBounds();
    const FNRect own = bounds();
    containerView_->setBounds(FNRect::make(0, 0, visible.size.width, visible.size.height));
    containerView_->setCenter({own.midX(), own.midY()});
    imageView_->setCenter(containerView_->convertPointFromView({own.midX(), own.midY()}, this));
    const FNRect container = containerView_->bounds();
    crossfadeView_->setCenter({container.midX(), container.midY()});
}

void HTIconImageCrossfadeView::setMasksCorners(bool flag)
{
    if (flag == masksCorners_)
        return;
    masksCorners_ = flag && std::fabs(imageView_->classCornerRadius()) >= std::numeric_limits<float>::epsilon();
    _updateCornerMask();
}

void HTIconImageCrossfadeView::setStretchAnchorPoint(FNPoint point)
{
    stretchAnchorPoint_ = point;
    const FNRect frame = containerView_->frame();
    containerView_->layer()->setAnchorPoint(point);
    containerView_->setFrame(frame);
}

void HTIconImageCrossfadeView::setFadeFraction(double fraction)
{
    crossfadeView_->setAlpha(fraction);
    if (HTPlatformController::sharedInstance()->isSingleCoreDevice())
        imageView_->setBrightness(1.0);
    if (performsTrueCrossfade_)
        imageView_->setAlpha(1 - fraction);
    if (masksCorners_)
        containerView_->layer()->setCornerRadius((1 - fraction) * imageView_->classCornerRadius());
}

void HTIconImageCrossfadeView::setMorphFractionTotalScale(double fraction, double)
{
    layer()->setNeedsLayoutOnGeometryChange(false);
    containerView_->setTransform(
        FNAffineTransform::scale(1 - fraction * (1 - containerScaleX_), 1 - fraction * (1 - containerScaleY_)));
    layer()->setNeedsLayoutOnGeometryChange(true);
}

void HTIconImageCrossfadeView::cleanup()
{
    imageView_->setAlpha(1);
    imageView_->setShowsSquareCorners(false);
    crossfadeView_->setAlpha(1);
    crossfadeView_->setTransform(FNAffineTransform::identity());
}

void HTIconImageCrossfadeView::_updateCornerMask()
{
    const auto& layer = containerView_->layer();
    imageView_->setShowsSquareCorners(masksCorners_);
    layer->setMasksToBounds(masksCorners_);
    if (!masksCorners_)
        layer->setCornerRadius(0);
}
