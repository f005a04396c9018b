#include "homescreen/root/HTIconContentView.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "hearthfoundation/HTFOrientation.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconView.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

HTIconContentView::HTIconContentView(std::int32_t orientation, double statusBarHeight)
    : PWView(PWScreen::mainScreen()->bounds()), orientation_(orientation), statusBarHeight_(statusBarHeight)
{
    setClipsToBounds(true);
}

void HTIconContentView::setOrientation(std::int32_t orientation)
{
    const std::int32_t old = orientation_;
    orientation_ = orientation;
    if (HTFOrientationIsOrthogonalToOrientation(old, orientation)) {
        setNeedsLayout();
        layoutIfNeeded();
    }
}

void HTIconContentView::setStatusBarHeight(double height)
{
    if (height == statusBarHeight_)
        return;
    statusBarHeight_ = height;
    setNeedsLayout();
}

std::string HTIconContentView::describeStack() const
{
    std::string text = "(";
    for (std::size_t i = 0; i < folderContentViews_.size(); ++i)
        text += (i ? ", " : "") + folderContentViews_[i]->description();
    return text + ")";
}

void HTIconContentView::pushFolderContentView(const std::shared_ptr<PWView>& view)
{
    const bool pushed = std::find(folderContentViews_.begin(), folderContentViews_.end(), view) != folderContentViews_.end();
    FN_ASSERT(!pushed, "Can't push already-pushed folder %@ (folder views = %@)", view->description(), describeStack());
    if (folderContentViews_.empty())
        insertSubviewAtIndex(view, 0);
    else
        insertSubviewAboveSubview(view, folderContentViews_.back());
    folderContentViews_.push_back(view);
    setNeedsLayout();
    layoutIfNeeded();
}

void HTIconContentView::popFolderContentView(const std::shared_ptr<PWView>& view)
{
    auto found = std::find(folderContentViews_.begin(), folderContentViews_.end(), view);
    if (found == folderContentViews_.end())
        return;
    FN_ASSERT(view == folderContentViews_.back(), "Can't pop non-innermost folder %@ (folder views = %@)",
              view->description(), describeStack());
    view->removeFromSuperview();
    folderContentViews_.pop_back();
}

void HTIconContentView::clearAllFolderContentViews()
{
    for (const auto& view : folderContentViews_)
        view->removeFromSuperview();
    folderContentViews_.clear();
}

FNRect HTIconContentView::_frameForFolderView(const std::shared_ptr<PWView>&) const
{
    return bounds();
}

void HTIconContentView::didAddSubview(const std::shared_ptr<PWView>& subview)
{
    if (std::dynamic_pointer_cast<HTIconView>(subview))
        bringSubviewToFront(subview);
}

void HTIconContentView::layoutSubviews()
{
    for (const auto& view : folderContentViews_) {
        if (auto folderView = std::dynamic_pointer_cast<HTFolderView>(view))
            folderView->setStatusBarHeight(statusBarHeight_);
        view->setFrame(_frameForFolderView(view));
    }
}
