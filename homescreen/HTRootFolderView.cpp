#include "homescreen/HTRootFolderView.h"

#include "foundation/FNAssert.h"
#include "homescreen/HTIconListView.h"

HTRootFolderView::HTRootFolderView(const FNRect& frame, std::shared_ptr<HTIconListView> dockListView)
    : HTFolderView(frame), dockListView_(std::move(dockListView)),
      dockBackgroundView_(std::make_shared<PWView>(dockListView_ ? dockListView_->frame() : FNRect{})),
      pageControl_(std::make_shared<PWView>())
{
}

void HTRootFolderView::fadeContentForMagnificationFraction(double fraction)
{
    dockBackgroundView_->setAlpha(1 - fraction);
    pageControl_->setAlpha(1 - fraction);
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
    pageControl_->setTransform(FNAffineTransform::translation(0, -dockVerticalStretch_ / 2));
}
