#include "bulletins/HTBannerContainerView.h"

#include "bulletins/HTBannerContextView.h"
#include "toolkit/PWColor.h"

#include <algorithm>
#include <cmath>

HTBannerContainerView::HTBannerContainerView(const FNRect& frame) : PWView(frame)
{
    setBackgroundColor(PWColor::clearColor());
}

void HTBannerContainerView::setBannerView(const std::shared_ptr<HTBannerContextView>& view)
{
    auto old = bannerView_.lock();
    if (old == view)
        return;
    if (old)
        old->removeFromSuperview();
    bannerView_ = view;
    if (!view)
        return;
    if (auto background = backgroundView_.lock(); background && background->superview().get() == this)
        insertSubviewAboveSubview(view, background);
    else
        addSubview(view);
}

void HTBannerContainerView::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    auto old = backgroundView_.lock();
    if (old == view)
        return;
    if (old)
        old->removeFromSuperview();
    backgroundView_ = view;
    if (view)
        insertSubviewAtIndex(view, 0);
}

void HTBannerContainerView::setMaximumHeight(double height)
{
    if (std::fabs(height - maximumHeight_) < 1e-6)
        return;
    maximumHeight_ = height;
    setNeedsLayout();
}

void HTBannerContainerView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    if (auto banner = bannerView_.lock())
        banner->setHighlighted(highlighted);
}

double HTBannerContainerView::_bannerBottomY() const
{
    auto banner = bannerView_.lock();
    if (!banner)
        return 0;
    const FNRect frame = banner->frame();
    return std::floor(frame.origin.y + frame.size.height + banner->transform().ty);
}

bool HTBannerContainerView::pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const
{
    if (modal_)
        return PWView::pointInsideWithEvent(point, event);
    auto banner = bannerView_.lock();
    if (!banner || banner->superview().get() != this)
        return false;
    return banner->pointInsideWithEvent(banner->convertPointFromView(point, this), event);
}

void HTBannerContainerView::layoutSubviews()
{
    auto background = backgroundView_.lock();
    if (!background)
        return;
    const FNRect frame = this->frame();
    const double bottom = _bannerBottomY();
    background->setFrame({{frame.origin.x, bottom}, {frame.size.width, std::max(frame.size.height - bottom, 0.0)}});
}
