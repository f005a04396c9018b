#include "homescreen/HTRootFolderView.h"

#include "foundation/FNAssert.h"
#include "homescreen/HTIconListView.h"

HTRootFolderView::HTRootFolderView(std::shared_ptr<HTFolder> folder, long orientation,
                                   std::shared_ptr<HTIconViewMap> viewMap, const FNRect& frame,
                                   std::shared_ptr<HTIconListView> dockListView)
    : HTFolderView(std::move(folder), orientation, std::move(viewMap)), dockListView_(std::move(dockListView)),
      dockBackgroundView_(std::make_shared<PWView>(dockListView_ ? dockListView_->frame() : FNRect{}))
{
    setFrame(frame);
}

void HTRootFolderView::_layoutSubviews()
{
    // The pages fill what the dock leaves above it; the dock sits at the bottom edge.
    const FNSize size = bounds().size;
    const double dockHeight = dockListView_ ? dockListView_->bounds().size.height : 0;
    const auto& scroll = scrollView();
    if (scroll->superview() != scalingView())
        scalingView()->insertSubviewAtIndex(scroll, 0);
    scroll->setFrame(FNRect::make(0, 0, size.width, size.height - dockHeight));
    if (dockListView_ && dockListView_->superview() != scalingView())
        scalingView()->addSubview(dockListView_);
}

void HTRootFolderView::fadeContentForMagnificationFraction(double fraction)
{
    dockBackgroundView_->setAlpha(1 - fraction);
    pageControl()->setAlpha(1 - fraction);
}

void HTRootFolderView::fadeContentForMinificationFraction(double)
{
    FN_ASSERT(false, "Root folder view cannot be minimized.");
}

void HTRootFolderView::setDockOffscreenFraction(double fraction)
{
    dockOffscreenFraction_ = fraction;
    _layoutDock();
}

void HTRootFolderView::setDockVerticalStretch(double stretch)
{
    dockVerticalStretch_ = stretch;
    _layoutDock();
}

void HTRootFolderView::_layoutDock()
{
    if (!dockListView_)
        return;
    const double height = dockListView_->bounds().size.height;
    const double drop = dockOffscreenFraction_ * height;
    dockListView_->setTransform(FNAffineTransform::translation(0, drop));
    // The background grows upwards by the stretch; the page control rides half of it.
    dockBackgroundView_->setTransform(FNAffineTransform::translation(0, drop - dockVerticalStretch_ / 2)
                                          .concatenating(FNAffineTransform::identity()));
    dockBackgroundView_->setBounds(FNRect::make(0, 0, dockListView_->bounds().size.width, height + dockVerticalStretch_));
    pageControl()->setTransform(FNAffineTransform::translation(0, -dockVerticalStretch_ / 2));
}
