#include "homescreen/HTFolderView.h"

#include "homescreen/HTIconListView.h"

HTFolderView::HTFolderView(const FNRect& frame) : HTFolderView(frame, FNRect{{0, 0}, frame.size}) {}

HTFolderView::HTFolderView(const FNRect& frame, const FNRect& scalingViewFrame)
    : PWView(frame), scalingViewFrame_(scalingViewFrame), scalingView_(std::make_shared<PWView>(scalingViewFrame))
{
}

std::shared_ptr<PWView> HTFolderView::borrowScalingView()
{
    scalingViewBorrowed_ = true;
    return scalingView_;
}

void HTFolderView::returnScalingView()
{
    scalingViewBorrowed_ = false;
    if (scalingView_->superview().get() != this)
        insertSubviewAtIndex(scalingView_, 0);
    setNeedsLayout();
    layoutIfNeeded();
}

void HTFolderView::addIconListView(const std::shared_ptr<HTIconListView>& page)
{
    if (!scalingView_->superview())
        insertSubviewAtIndex(scalingView_, 0);
    const FNSize size = scalingViewFrame_.size;
    page->setFrame(FNRect::make(double(pages_.size()) * size.width, 0, size.width, page->bounds().size.height));
    pages_.push_back(page);
    scalingView_->addSubview(page);
    page->showAllIcons();
}

std::shared_ptr<HTIconListView> HTFolderView::iconListViewAtIndex(long index) const
{
    return doesPageContainIconListView(index) ? pages_[std::size_t(index)] : nullptr;
}

void HTFolderView::setCurrentPageIndexAnimated(long index, bool)
{
    currentPageIndex_ = index;
    const double width = scalingViewFrame_.size.width;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        FNRect frame = pages_[i]->frame();
        frame.origin.x = (double(i) - double(index)) * width;
        pages_[i]->setFrame(frame);
    }
}

void HTFolderView::prepareForZoomAnimation()
{
    for (long i = 0; i < long(pages_.size()); ++i)
        pages_[std::size_t(i)]->setHidden(i != currentPageIndex_);
}

void HTFolderView::cleanUpAfterZoomAnimation()
{
    for (const auto& page : pages_)
        page->setHidden(false);
}
