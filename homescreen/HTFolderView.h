#pragma once

#include "foundation/FNHoldRegistry.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HTFolder;
class HTFolderTitleTextField;
class HTFolderView;
class HTIconAnimationSettings;
class HTIconListModel;
class HTIconListView;
class HTIconPageIndicatorImageSetCache;
class HTIconViewMap;
class PWSwipeGestureRecognizer;
class PWTapGestureRecognizer;
class PWTouch;
class _PWLegibilitySettings;

// Posted with the folder view as object when its pages start and stop scrolling.
inline constexpr const char* HTFolderViewWillBeginScrollingNotification = "HTFolderViewWillBeginScrollingNotification";
inline constexpr const char* HTFolderViewDidEndScrollingNotification = "HTFolderViewDidEndScrollingNotification";
// Why a folder view's pages do not scroll.
inline constexpr const char* HTFolderSignificantAnimationReason = "HTFolderSignificantAnimationReason";
inline constexpr const char* HTFolderIconGrabbedReason = "HTFolderIconGrabbedReason";
// What a folder view suspends the wallpaper's colour sampling for while its pages scroll.
inline constexpr const char* HTFolderScrollingColorSamplingReason = "IconScrolling";

// A list view class as a folder view makes its pages: from a model, an orientation and a view map.
struct HTIconListViewClass {
    using Maker = std::function<std::shared_ptr<HTIconListView>(std::shared_ptr<HTIconListModel>, long,
                                                                std::shared_ptr<HTIconViewMap>)>;
    Maker make;

    template <typename T> static HTIconListViewClass of()
    {
        return {[](std::shared_ptr<HTIconListModel> model, long orientation, std::shared_ptr<HTIconViewMap> map) {
            return std::static_pointer_cast<HTIconListView>(std::make_shared<T>(std::move(model), orientation, std::move(map)));
        }};
    }
};

// The folder controller of a folder view.
class HTFolderViewDelegate {
public:
    virtual ~HTFolderViewDelegate() = default;
    virtual HTIconListViewClass iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>& folderView) = 0;
    // The current page changed to a valid index.
    virtual void folderViewCurrentPageIndexDidChange(const std::shared_ptr<HTFolderView>& folderView, long index) = 0;
    virtual void folderViewWillBeginScrolling(const std::shared_ptr<HTFolderView>& folderView) = 0;
    virtual void folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>& folderView) = 0;
    virtual void folderViewShouldClose(const std::shared_ptr<HTFolderView>& folderView) = 0;
    virtual void folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>& folderView) = 0;
    virtual void folderViewDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderView>&) {}
};

// The view of one folder: its pages side by side as icon list views in a horizontally paged
// scroll view, page dots, an optional title field with the folder's name, and a scaling view
// that the open and close animations may borrow. Subclasses place the parts; this class makes
// them (on first use, once the view is shared), keeps the pages in step with the folder's lists,
// works out page geometry in both layout directions, and, as the pages scroll, keeps icon views
// only on the current page and its neighbours. It observes the significant-animation
// notifications (no scrolling meanwhile) and the contrast setting (title colours). While its
// content is shifted down for reachability, the band it uncovers takes a tap (or a swipe up on
// the content) that ends reachability and a swipe down that shows the notification centre.
// Main thread.
class HTFolderView : public PWView,
                     public HTIconScrollViewDelegate,
                     public HTIconListPageControlDelegate,
                     public PWTextFieldDelegate,
                     public PWGestureRecognizerDelegate {
public:
    static constexpr long kNoPage = 2147483647;

    // The context is accepted and not used. There are no pages until resetIconListViews.
    HTFolderView(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                 std::shared_ptr<FNObject> context = nullptr);
    ~HTFolderView() override;

    std::shared_ptr<HTFolderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTFolderViewDelegate>& delegate);
    const std::shared_ptr<HTFolder>& folder() const { return folder_; }
    void setFolder(std::shared_ptr<HTFolder> folder) { folder_ = std::move(folder); }
    const std::shared_ptr<HTIconViewMap>& viewMap() const { return viewMap_; }
    const std::shared_ptr<HTIconScrollView>& scrollView();
    const std::shared_ptr<HTIconListPageControl>& pageControl();
    // None unless the class shows a title.
    const std::shared_ptr<HTFolderTitleTextField>& titleTextField();
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    virtual void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    double statusBarHeight() const { return statusBarHeight_; }
    void setStatusBarHeight(double height);
    long orientation() const { return orientation_; }
    void setOrientation(long orientation);
    bool isRotating() const { return rotating_; }
    void setRotating(bool rotating) { rotating_ = rotating; }
    bool isEditing() const { return editing_; }

    // Pages.
    long currentPageIndex() const { return currentPageIndex_; }
    // Whether the scroll view was asked to move: no for an invalid index or the page already shown.
    bool setCurrentPageIndexAnimated(long index, bool animated);
    void resetContentOffsetToCurrentPage();
    const std::vector<std::shared_ptr<HTIconListView>>& iconListViews() const { return iconListViews_; }
    std::size_t iconListViewCount() const { return iconListViews_.size(); }
    virtual std::shared_ptr<HTIconListView> iconListViewAtIndex(long index) const;
    std::shared_ptr<HTIconListView> currentIconListView() const { return iconListViewAtIndex(currentPageIndex_); }
    virtual std::shared_ptr<HTIconListView> iconListViewAtPoint(FNPoint point) const;
    std::shared_ptr<HTIconListView> iconListViewForTouch(const std::shared_ptr<PWTouch>& touch) const;
    bool doesPageContainIconListView(long index) const { return index >= 0 && _isValidPageIndex(index); }
    // Rebuilds every page from the folder's lists.
    void resetIconListViews();
    // Keeps the pages whose models are still the folder's, in the folder's order; purges the rest.
    void updateIconListViews();
    void tearDownListViews();
    void layoutIconListsDominoForceRelayout(double duration, bool domino, bool force);
    void setEditingAnimated(bool editing, bool animated);
    void setPageControlHidden(bool hidden);
    void setIconPageIndicatorImageSetCache(std::shared_ptr<HTIconPageIndicatorImageSetCache> cache);

    // Page geometry.
    double _scrollOffsetForFirstListView();
    virtual double _scrollOffsetForPageAtIndex(long index);
    FNSize _scrollViewContentSize();
    bool _isValidPageIndex(long index) const;
    // The page kept nearest to the index, for a current page whose list went.
    long _nearestPageIndex(long index) const;
    long _pageIndexForOffset(double x);

    // Open, close and animations.
    void prepareToOpen();
    void cleanupAfterClosing();
    virtual void prepareForZoomAnimation();
    virtual void cleanUpAfterZoomAnimation();
    FNRect scalingViewFrame() const { return _frameForScalingView(); }
    const std::shared_ptr<PWView>& scalingView();
    virtual std::shared_ptr<PWView> borrowScalingView();
    virtual void returnScalingView();
    bool isScalingViewBorrowed() const { return scalingViewIsBorrowed_; }
    virtual bool locationCountsAsInsideFolder(FNPoint point) const;
    // Whether several pages show at once (none of these views does yet).
    virtual bool isDisplayingMultipleIconLists() const { return false; }
    // Reachability. Here nothing moves: the completion runs at once.
    virtual void handleReachabilityActivatedAnimatedCompletion(bool, bool, const std::function<void()>& completion)
    {
        if (completion)
            completion();
    }
    // How far the content is shifted down; the band above it belongs to the reachability gestures.
    virtual double reachabilityYOffset() const { return 0; }
    // Runs the actions in the reachability animation (at once when not animated) and the
    // completion after them; the band's recognizers are attached for as long as the shift lasts.
    void repositionForReachabilityActivatedAnimatedActionsCompletion(bool activated, bool animated,
                                                                      const std::function<void()>& actions,
                                                                      const std::function<void()>& completion);
    // A tap in the band or a swipe up on the content: the delegate ends reachability.
    virtual void handleCancelReachabilityGesture();
    // A swipe down in the band shows the notification centre, and reachability ends.
    void handleRevealNotificationCenterGesture();
    // None where reachability is not supported.
    const std::shared_ptr<PWTapGestureRecognizer>& tapToCancelReachabilityGestureRecognizer() const
    {
        return tapToCancelReachabilityGestureRecognizer_;
    }
    const std::shared_ptr<PWSwipeGestureRecognizer>& swipeToCancelReachabilityGestureRecognizer() const
    {
        return swipeToCancelReachabilityGestureRecognizer_;
    }
    const std::shared_ptr<PWSwipeGestureRecognizer>& swipeToRevealNotificationCenterGestureRecognizer() const
    {
        return swipeToRevealNotificationCenterGestureRecognizer_;
    }
    virtual void willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>&) { ++animationsBegun_; }
    virtual void didAnimate() { ++animationsEnded_; }
    virtual void fadeContentForMagnificationFraction(double) {}
    virtual void fadeContentForMinificationFraction(double) {}
    // The root folder view's dock; nothing here.
    virtual void setDockOffscreenFraction(double) {}
    virtual void setDockVerticalStretch(double) {}
    unsigned animationsBegunForTesting() const { return animationsBegun_; }
    unsigned animationsEndedForTesting() const { return animationsEnded_; }

    // Rotation, in this order.
    void willRotateToInterfaceOrientation(long orientation);
    virtual void willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration);
    virtual void didRotateFromInterfaceOrientation(long orientation);

    void noteUserIsInteractingWithIcons();
    void _setFolderName(const std::string& text);

    // Scrolling and page visibility.
    // Re-evaluated from the scroll view when set, so a stale yes corrects itself.
    bool isScrolling();
    void setScrolling(bool scrolling);
    // The performance tests' steps at the end of a page scroll (only while a test runs).
    void _endScrollingTest();
    void _endLumenScrollingTest();
    void noteUserHasGrabbedIcon(bool grabbed);
    // Runs on every scroll; the root folder view also follows the scroll onto its search page.
    virtual void updateIconListIndexAndVisibility(bool force = false);
    long lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(std::int32_t* column,
                                                                                     std::int32_t* columnsOnScreen,
                                                                                     long totalLists,
                                                                                     std::int32_t columnsPerList);
    void _setScrollingDisabledForReason(bool disabled, const std::string& reason);
    // While a significant animation runs (a folder opens, closes or is made) the pages do not scroll.
    virtual void _disableUserInteractionBeforeSignificantAnimation();
    virtual void _enableUserInteractionAfterSignificantAnimation();
    const std::set<std::string>& scrollingDisabledReasons() const { return scrollingDisabledReasons_; }
    void _setScrollViewContentOffsetAnimated(FNPoint offset, bool animated);
    long minVisibleListViewIndex() const { return minVisibleListViewIndex_; }
    long maxVisibleListViewIndex() const { return maxVisibleListViewIndex_; }
    long minAnimatingListViewIndex() const { return minAnimatingListViewIndex_; }
    long maxAnimatingListViewIndex() const { return maxAnimatingListViewIndex_; }
    std::int32_t firstDisplayedColumnOnCurrentList() const { return firstDisplayedColumnOnCurrentList_; }

    // HTIconScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>& scrollView) override;
    void iconScrollViewWillCancelTouchTracking(const std::shared_ptr<HTIconScrollView>& scrollView) override;
    void iconScrollViewDidCancelTouchTracking(const std::shared_ptr<HTIconScrollView>& scrollView) override;
    void iconScrollViewWillSetContentOffset(const std::shared_ptr<HTIconScrollView>&, FNPoint*) override {}

    // HTIconListPageControlDelegate
    void pageControlDidRecieveTouchInDirection(const std::shared_ptr<HTIconListPageControl>& pageControl,
                                               int direction) override;

    // PWTextFieldDelegate
    bool textFieldShouldBeginEditing(const std::shared_ptr<PWTextField>& field) override;
    bool textFieldShouldReturn(const std::shared_ptr<PWTextField>& field) override;
    void textFieldDidEndEditing(const std::shared_ptr<PWTextField>& field) override;

    // PWGestureRecognizerDelegate: the tap and the swipe down begin only in the band above the
    // shifted content, the swipe up only on the content.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // PWView
    // Marks every page as needing icon layout too (hides the toolkit's).
    void setNeedsLayout();
    void layoutSubviews() override;
    void willMoveToWindow(const std::shared_ptr<PWWindow>& window) override;
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;

protected:
    // What subclasses change.
    virtual std::shared_ptr<HTIconScrollView> _newScrollView() const { return std::make_shared<HTIconScrollView>(); }
    virtual bool _showsTitle() const { return false; }
    virtual double _titleFontSize() const { return 0; }
    virtual std::shared_ptr<HTIconListPageControl> _newPageControl() const
    {
        return std::make_shared<HTIconListPageControl>(FNRect{});
    }
    virtual long _minusPageCount() const { return 0; }
    virtual double _pageWidth();
    virtual void _layoutSubviews() {}
    // Pushes the editing state to the pages (and whatever else a subclass shows icons in).
    virtual void _updateEditingStateAnimated(bool animated);
    virtual FNRect _frameForScalingView() const { return bounds(); }
    virtual FNRect _iconListFrameForPageRectAtIndex(const FNRect& pageRect, long) const { return pageRect; }
    virtual void _updateIconListContainmentAtIndex(const std::shared_ptr<HTIconListView>& listView, long index);
    virtual bool _updatesWallpaperRelativeCenter() const { return true; }
    virtual void _currentPageIndexDidChange() {}
    // After a drag that ends without gliding, a glide, or a scroll animation.
    virtual void _cleanUpAfterScrolling() {}
    virtual void _updatePageControlToIndex(long index);
    virtual double _offsetToCenterPageControlInSpaceForPageControl();
    virtual void _addIconListView(const std::shared_ptr<HTIconListView>& listView);
    virtual void _removeIconListView(const std::shared_ptr<HTIconListView>& listView);
    virtual void _orientationDidChange(long oldOrientation);
    void _warmUpCurrentPage();
    virtual long _countOfAdditionalPagesToKeepVisibleInOneDirection() const { return 1; }
    virtual long _countOfAdditionalPagesToKeepAnimatingInOneDirection() const { return 0; }

    void _setCurrentPageIndexDeferringPageControlUpdate(long index, bool defer);
    void _setCurrentPageIndex(long index) { _setCurrentPageIndexDeferringPageControlUpdate(index, false); }
    void _updateIconListFrames();

private:
    void _makePartsIfNeeded();
    std::shared_ptr<HTIconListView> _createIconListViewForList(const std::shared_ptr<HTIconListModel>& model);
    void _updateTitleLegibilitySettings();
    bool _scrollViewThinksItsScrolling();
    void _showPageColumns(long page, std::int32_t from, std::int32_t to, std::int32_t total, bool animate);
    bool _isAnimatingPage(long page) const;
    std::shared_ptr<HTFolderView> self();
    void _reportHolds(FNHoldReport& report) const;
    void _makeReachabilityRecognizers();
    void _setReachabilityRecognizersAttached(bool attached);

    std::vector<std::shared_ptr<HTIconListView>> iconListViews_;
    std::set<std::string> scrollingDisabledReasons_;
    std::shared_ptr<HTIconListView> rotatingIconList_;
    long minVisibleListViewIndex_ = 0;
    long maxVisibleListViewIndex_ = 0;
    long minAnimatingListViewIndex_ = 0;
    long maxAnimatingListViewIndex_ = 0;
    int disableUpdatingCurrentIconListCount_ = 0;
    std::int32_t firstDisplayedColumnOnCurrentList_ = 0;
    bool scalingViewIsBorrowed_ = false;
    std::shared_ptr<HTIconViewMap> viewMap_;
    unsigned ignoreScrollingDidEndNotificationsCount_ = 0;
    std::shared_ptr<HTIconListPageControl> pageControl_;
    std::shared_ptr<HTIconScrollView> scrollView_;
    std::shared_ptr<HTFolderTitleTextField> titleTextField_;
    std::shared_ptr<PWView> scalingView_;
    std::shared_ptr<PWSwipeGestureRecognizer> swipeToCancelReachabilityGestureRecognizer_;
    std::shared_ptr<PWSwipeGestureRecognizer> swipeToRevealNotificationCenterGestureRecognizer_;
    std::shared_ptr<PWTapGestureRecognizer> tapToCancelReachabilityGestureRecognizer_;
    bool editing_ = false;
    bool scrolling_ = false;
    bool rotating_ = false;
    // One timing record per scroll step, kept only while the icon log is on.
    std::vector<std::string> scrollFrames_;
    unsigned scrollFrameCount_ = 0;
    long currentPageIndex_ = kNoPage;
    double statusBarHeight_ = 0;
    std::shared_ptr<HTFolder> folder_;
    long orientation_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    unsigned animationsBegun_ = 0;
    unsigned animationsEnded_ = 0;
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("HTFolderView", [this](FNHoldReport& report) { _reportHolds(report); });
    std::weak_ptr<HTFolderViewDelegate> delegate_;
};

// A folder name without the white space (Unicode space separators and the tab; not line
// breaks) at either end.
std::string HTFolderViewTrimmedFolderName(const std::string& text);
