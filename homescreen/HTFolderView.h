#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <vector>

class HTIcon;
class HTIconAnimationSettings;
class HTIconListView;

// Posted with the folder view as object when its pages start and stop scrolling.
inline constexpr const char* HTFolderViewWillBeginScrollingNotification = "HTFolderViewWillBeginScrollingNotification";
inline constexpr const char* HTFolderViewDidEndScrollingNotification = "HTFolderViewDidEndScrollingNotification";

// The view of a folder: its pages of icons (and the dock, for the root folder) inside the scaling
// view, which zooms lend out and give back, and the page shown now.
class HTFolderView : public PWView {
public:
    explicit HTFolderView(const FNRect& frame);
    // A folder whose pages sit in a panel of the given frame (in this view's space).
    HTFolderView(const FNRect& frame, const FNRect& scalingViewFrame);

    const std::shared_ptr<PWView>& scalingView() const { return scalingView_; }
    // Marks the scaling view lent and answers it; returning takes it back as a subview.
    std::shared_ptr<PWView> borrowScalingView();
    void returnScalingView();
    bool isScalingViewBorrowed() const { return scalingViewBorrowed_; }
    // Where the scaling view lies in this view's layout.
    FNRect scalingViewFrame() const { return scalingViewFrame_; }

    const std::vector<std::shared_ptr<HTIconListView>>& iconListViews() const { return pages_; }
    void addIconListView(const std::shared_ptr<HTIconListView>& page);
    virtual std::shared_ptr<HTIconListView> iconListViewAtIndex(long index) const;
    long currentPageIndex() const { return currentPageIndex_; }
    // Pages lie side by side; moving shows the one at the index (the root folder's -1 is its
    // search page).
    virtual void setCurrentPageIndexAnimated(long index, bool animated);
    bool doesPageContainIconListView(long index) const { return index >= 0 && std::size_t(index) < pages_.size(); }

    // Only the current page shows during a zoom.
    virtual void prepareForZoomAnimation();
    virtual void cleanUpAfterZoomAnimation();
    virtual void fadeContentForMagnificationFraction(double) {}
    virtual void fadeContentForMinificationFraction(double) {}
    virtual void setDockOffscreenFraction(double) {}
    virtual void setDockVerticalStretch(double) {}
    virtual void willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>&) { ++animationsBegun_; }
    virtual void didAnimate() { ++animationsEnded_; }
    // The height of the status bar over the pages; only stored here.
    double statusBarHeight() const { return statusBarHeight_; }
    void setStatusBarHeight(double height) { statusBarHeight_ = height; }
    unsigned animationsBegun() const { return animationsBegun_; }
    unsigned animationsEnded() const { return animationsEnded_; }

private:
    FNRect scalingViewFrame_;
    std::shared_ptr<PWView> scalingView_;
    std::vector<std::shared_ptr<HTIconListView>> pages_;
    long currentPageIndex_ = 0;
    bool scalingViewBorrowed_ = false;
    unsigned animationsBegun_ = 0;
    unsigned animationsEnded_ = 0;
    double statusBarHeight_ = 0;
};
