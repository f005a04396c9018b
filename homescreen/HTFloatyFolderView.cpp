#include "homescreen/HTFloatyFolderView.h"

#include "homescreen/HTIconListView.h"

HTFloatyFolderView::HTFloatyFolderView(std::shared_ptr<HTFolder> folder, long orientation,
                                       std::shared_ptr<HTIconViewMap> viewMap, const FNRect& frame)
    : HTFolderView(std::move(folder), orientation, std::move(viewMap)), titleView_(std::make_shared<PWView>())
{
    setFrame(frame);
}

FNRect HTFloatyFolderView::_frameForScalingView() const
{
    const double side = kPanelSide;
    const FNSize size = bounds().size;
    return FNRect::make((size.width - side) / 2, (size.height - side) / 2, side, side);
}

void HTFloatyFolderView::_layoutSubviews()
{
    // The pages fill the panel; the dots sit under it.
    const auto& scroll = scrollView();
    if (scroll->superview() != scalingView())
        scalingView()->addSubview(scroll);
    scroll->setFrame(FNRect::make(0, 0, kPanelSide, kPanelSide));
    const auto& dots = pageControl();
    if (dots->superview() != scalingView())
        scalingView()->addSubview(dots);
    dots->setFrame(FNRect::make(0, kPanelSide, kPanelSide, 16));
}

FNPoint HTFloatyFolderView::visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<HTIcon>& icon)
{
    auto list = currentIconListView();
    if (!list)
        return {};
    return scalingView()->convertPointFromView(list->centerForIcon(icon), list.get());
}

void HTFloatyFolderView::fadeContentForMinificationFraction(double fraction)
{
    pageControl()->setAlpha(1 - fraction);
    titleView_->setAlpha(1 - fraction);
}
