/*
 * Stacks a banner over a background view, keeps the background and the inlay's container placed by
 * the banner's bottom edge, and narrows hit testing to the banner. _bannerBottomY is the shared
 * measure: layoutSubviews uses it for the background and, through _inlineContainerFrame, for the
 * inlay's container. Banner, background and inlay are held weakly, so something else must keep
 * them alive; the inlay's container is owned here.
 */
#include "bulletins/HTBannerContainerView.h"

#include "bulletins/HTBannerContextView.h"
#include "core/HTCommon.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest rectangle on the screen's pixel grid that holds the rectangle.
FNRect htIntegralRectAtScale(const FNRect& rect, double scale)
{
    // The edges are rounded outwards one by one: at scale 2, x 10.3 with width 20 becomes 10 to
    // 30.5, a width of 20.5.
    const double left = std::floor(rect.origin.x * scale) / scale;
    const double top = std::floor(rect.origin.y * scale) / scale;
    const double right = std::ceil((rect.origin.x + rect.size.width) * scale) / scale;
    const double bottom = std::ceil((rect.origin.y + rect.size.height) * scale) / scale;
    return {{left, top}, {right - left, bottom - top}};
}

} // namespace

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
    // A background that has left this view cannot serve as a sibling to insert above.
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
    // A change below a millionth of a point counts as none and costs no layout pass.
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
    // A banner at 0, 68.5 high and shifted by -20, ends at 48.5 and gives 48. Rounding down keeps
    // a gap from opening between the banner and the background.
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

void HTBannerContainerView::setInlayView(const std::shared_ptr<PWView>& view)
{
    auto old = inlayView_.lock();
    if (old == view)
        return;
    // The container is made once and kept for later inlays, even after the inlay is set to null.
    if (!inlayContainerView_) {
        inlayContainerView_ = std::make_shared<PWView>(FNRect{});
        if (auto background = backgroundView_.lock())
            background->addSubview(inlayContainerView_);
    }
    if (old)
        old->removeFromSuperview();
    inlayView_ = view;
    if (view)
        inlayContainerView_->addSubview(view);
    setNeedsLayout();
}

FNRect HTBannerContainerView::_inlineContainerFrame() const
{
    const FNRect frame = this->frame();
    const double bottom = _bannerBottomY();
    // With the banner's bottom at 68 and a maximum of 667 the space is 599 high; a maximum above
    // the banner's bottom gives 0, not a negative height.
    return {{frame.origin.x, bottom}, {frame.size.width, std::max(maximumHeight_ - bottom, 0.0)}};
}

void HTBannerContainerView::_layoutInlayContainerView()
{
    if (!inlayContainerView_)
        return;
    auto win = window();
    const FNSize screen = HTMainScreenBoundsForInterfaceOrientation(win ? win->interfaceOrientation() : 1).size;
    const FNRect inline_ = _inlineContainerFrame();
    // Centring a 667-high screen in the space from 68 to 667 gives y = 68 + (599 - 667) / 2 = 34.
    FNRect frame{{inline_.origin.x + (inline_.size.width - screen.width) / 2, inline_.origin.y + (inline_.size.height - screen.height) / 2},
                 screen};
    frame = htIntegralRectAtScale(frame, HTScreenScaleOrOne());
    // The container lives in the background view, which starts at the banner's bottom.
    if (auto parent = inlayContainerView_->superview(); parent && parent.get() != this)
        frame = parent->convertRectFromView(frame, this);
    inlayContainerView_->setFrame(frame);
    if (auto inlay = inlayView_.lock(); inlay && !(inlay->frame() == inlayContainerView_->bounds()))
        inlay->setFrame(inlayContainerView_->bounds());
}

void HTBannerContainerView::layoutSubviews()
{
    // The background first: the inlay's container sits in it.
    if (auto background = backgroundView_.lock()) {
        const FNRect frame = this->frame();
        const double bottom = _bannerBottomY();
        // The background reaches down to this view's own height, whereas the inlay is centred
        // within the maximum height.
        background->setFrame({{frame.origin.x, bottom}, {frame.size.width, std::max(frame.size.height - bottom, 0.0)}});
    }
    _layoutInlayContainerView();
}
