#include "layout/HTLayoutElementContainerView.h"

#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementAdornmentView.h"
#include "layout/HTLayoutElementPinResizeGrabberView.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"

HTLayoutElementContainerView::HTLayoutElementContainerView(const FNRect& frame) : PWView(frame)
{
}

const std::shared_ptr<HTOrientationTransformWrapperView>& HTLayoutElementContainerView::_contentWrapperView()
{
    if (!contentWrapperView_) {
        contentWrapperView_ = std::make_shared<HTOrientationTransformWrapperView>(bounds());
        contentWrapperView_->setContentOrientation(orientation_);
        addSubview(contentWrapperView_);
        adornmentView_ = HTLayoutElementAdornmentView::make(bounds());
        contentWrapperView_->addContentView(adornmentView_);
    }
    return contentWrapperView_;
}

const std::shared_ptr<HTLayoutElementAdornmentView>& HTLayoutElementContainerView::adornmentView()
{
    _contentWrapperView();
    return adornmentView_;
}

void HTLayoutElementContainerView::setDimmingLevel(int level)
{
    dimmingLevel_ = level;
    adornmentView()->setDimmingLevel(level);
}

void HTLayoutElementContainerView::setDimmingLevelWithPercent(int level, double percent)
{
    dimmingLevel_ = level;
    adornmentView()->setDimmingLevelWithPercent(level, percent);
}

void HTLayoutElementContainerView::setSideSwitcherGrabberStyle(int style)
{
    sideSwitcherGrabberStyle_ = style;
    adornmentView()->setSideSwitcherGrabberStyle(style);
}

void HTLayoutElementContainerView::setContentView(const std::shared_ptr<PWView>& view)
{
    if (view == contentView_)
        return;
    if (contentView_)
        contentView_->removeFromSuperview();
    contentView_ = view;
    if (view) {
        _contentWrapperView()->setContentOrientation(orientation_);
        _contentWrapperView()->addContentView(view);
    }
    setNeedsLayout();
}

void HTLayoutElementContainerView::setOrientation(int orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    if (contentWrapperView_)
        contentWrapperView_->setContentOrientation(orientation);
    setNeedsLayout();
}

void HTLayoutElementContainerView::setPinResizeGrabberHorizontalOffset(double offset)
{
    adornmentView()->setPinResizeGrabberHorizontalOffset(offset);
}

void HTLayoutElementContainerView::setWantsPinResizeGrabberWithPercent(bool wants, double percent)
{
    std::shared_ptr<HTLayoutState> layout;
    if (auto owner = delegate())
        layout = owner->layoutStateForLayoutElementContainingView(*this);
    auto primary = layout ? layout->elementWithRole(HTLayoutRolePrimary) : nullptr;
    wantsPinResizeGrabber_ = wants && primary &&
                             primary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable |
                                                          HTLayoutElementAttributeDynamicResizing);
    adornmentView()->setWantsPinResizeGrabberWithPercent(wantsPinResizeGrabber_, percent);
}

void HTLayoutElementContainerView::willBeginResize()
{
    resizing_ = true;
    updateVibrancyForPinResizeGrabberView();
}

void HTLayoutElementContainerView::didEndResize()
{
    resizing_ = false;
    updateVibrancyForPinResizeGrabberView();
}

void HTLayoutElementContainerView::willBeginTransition()
{
    transitioning_ = true;
    updateVibrancyForPinResizeGrabberView();
}

void HTLayoutElementContainerView::didEndTransition()
{
    transitioning_ = false;
    updateVibrancyForPinResizeGrabberView();
}

void HTLayoutElementContainerView::updateVibrancyForPinResizeGrabberView()
{
    auto owner = delegate();
    auto layout = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(
        owner ? owner->layoutStateForLayoutElementContainingView(*this) : nullptr);
    const auto& grabber = adornmentView()->pinResizeGrabberView();
    if (!layout || !grabber)
        return;
    grabber->setVibrant(layout->sideAppPresentationStyle() == HTSideAppPresentationStyleOverlay || resizing_);
}

void HTLayoutElementContainerView::layoutSubviews()
{
    if (contentWrapperView_)
        contentWrapperView_->setFrame(bounds());
    if (adornmentView_)
        if (auto parent = adornmentView_->superview())
            parent->bringSubviewToFront(adornmentView_);
}

FNSize HTLayoutElementContainerView::sizeThatFits(FNSize) const
{
    return contentView_ ? contentView_->frame().size : bounds().size;
}

void HTLayoutElementContainerView::prepareForReuse()
{
    setHidden(true);
    setTransform(FNAffineTransform());
    setDimmingLevel(0);
    if (contentView_) {
        contentView_->removeFromSuperview();
        contentView_ = nullptr;
    }
}
