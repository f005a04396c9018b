/*
 * Shows an icon image with its name centred below and, on request, a blurred dark shape behind the
 * image. withIcon constructs the view and then calls build, which creates the subviews.
 * sizeThatFits and layoutSubviews stack image, gap and label in the same way, so a change to one
 * has to be made in the other. Without an icon there is no image view and no border, and the label
 * stands alone.
 */
#include "layout/HTSceneViewAppIconView.h"

#include "compositing/LYFilter.h"
#include "compositing/LYLayer.h"
#include "homescreen/icons/HTIconImageView.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"

#include <algorithm>

namespace {

constexpr double kLabelSpacing = 4;

// Adds the margin on all four sides: 60 by 60 at (10, 0) grown by 1 becomes 62 by 62 at (9, -1).
FNRect grown(const FNRect& frame, double by)
{
    return FNRect::make(frame.minX() - by, frame.minY() - by, frame.width() + 2 * by, frame.height() + 2 * by);
}

} // namespace

HTSceneViewAppIconView::HTSceneViewAppIconView(const std::shared_ptr<HTIcon>& icon) : icon_(icon) {}

HTSceneViewAppIconView::~HTSceneViewAppIconView()
{
    if (imageView_)
        HTIconImageView::recycleIconImageView(imageView_);
}

std::shared_ptr<HTSceneViewAppIconView> HTSceneViewAppIconView::withIcon(const std::shared_ptr<HTIcon>& icon)
{
    auto view = std::make_shared<HTSceneViewAppIconView>(icon);
    view->build();
    return view;
}

void HTSceneViewAppIconView::build()
{
    if (icon_) {
        imageView_ = HTIconImageView::dequeueRecycledIconImageViewOfClass(icon_->iconImageViewClassForLocation(HTIconLocationHomeScreen));
        imageView_->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false);
        addSubview(imageView_);
    }
    label_ = std::make_shared<PWLabel>();
    label_->setTextAlignment(PWLabel::Alignment::Center);
    label_->setText(icon_ ? icon_->displayNameForLocation(HTIconLocationNone) : std::nullopt);
    addSubview(label_);
    sizeToFit();
}

void HTSceneViewAppIconView::setShowsAppIconBorder(bool shows)
{
    if (shows == showsAppIconBorder_)
        return;
    showsAppIconBorder_ = shows;
    if (iconBorderView_) {
        iconBorderView_->removeFromSuperview();
        iconBorderView_ = nullptr;
    }
    // Without an image view the flag is still stored, but there is no frame to build a border
    // around.
    if (!shows || !imageView_)
        return;
    iconBorderView_ = std::make_shared<PWView>(grown(imageView_->frame(), 1));
    iconBorderView_->setBackgroundColor(PWColor::blackColor());
    const auto& layer = iconBorderView_->layer();
    layer->setCornerRadius(39.6794);
    layer->setOpacity(0.1);
    layer->setCompositingFilter(kLYFilterPlusD);
    auto blur = LYFilter::filterWithType(kLYFilterGaussianBlur);
    blur->setName("blur");
    blur->setInputRadius(30);
    layer->setFilters({blur});
    // Placed below the image, so the border shows just where it reaches past the image or through
    // it.
    insertSubviewBelowSubview(iconBorderView_, imageView_);
}

FNSize HTSceneViewAppIconView::sizeThatFits(FNSize size) const
{
    const FNSize image = imageView_ ? imageView_->sizeThatFits(size) : FNSize{0, 0};
    const FNSize label = label_ ? label_->sizeThatFits(size) : FNSize{0, 0};
    // The wider part sets the width and the heights add up: a 60 by 60 image over an 80 by 15
    // label gives 80 by 79. The gap counts even without an image.
    return {std::max(image.width, label.width), image.height + kLabelSpacing + label.height};
}

void HTSceneViewAppIconView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect all = bounds();
    double labelTop = 0;
    if (imageView_) {
        const FNSize image = imageView_->sizeThatFits(all.size);
        const FNRect frame = FNRect::make(all.minX() + (all.width() - image.width) / 2, all.minY(), image.width, image.height);
        imageView_->setFrame(frame);
        if (iconBorderView_)
            iconBorderView_->setFrame(grown(frame, 1));
        labelTop = frame.maxY();
    }
    if (label_) {
        const double height = label_->sizeThatFits(all.size).height;
        label_->setFrame(FNRect::make(0, labelTop + kLabelSpacing, all.width(), height));
    }
}
