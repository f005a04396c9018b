#include "homescreen/HTFloatyFolderView.h"

#include "homescreen/HTIconListView.h"

namespace {

FNRect panelFrame(const FNRect& frame)
{
    const double side = HTFloatyFolderView::kPanelSide;
    return FNRect::make((frame.size.width - side) / 2, (frame.size.height - side) / 2, side, side);
}

} // namespace

HTFloatyFolderView::HTFloatyFolderView(const FNRect& frame)
    : HTFolderView(frame, panelFrame(frame)), titleView_(std::make_shared<PWView>()),
      pageControl_(std::make_shared<PWView>())
{
}

FNPoint HTFloatyFolderView::visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    auto list = iconListViewAtIndex(currentPageIndex());
    if (!list)
        return {};
    return scalingView()->convertPointFromView(list->centerForIcon(icon), list.get());
}

void HTFloatyFolderView::fadeContentForMinificationFraction(double fraction)
{
    pageControl_->setAlpha(1 - fraction);
    titleView_->setAlpha(1 - fraction);
}
