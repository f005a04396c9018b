#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTChevronView;
class HTAppSwitcherScrollView;
class HTDisplayItem;
class HTSideSwitcherPageView;
class HTSideSwitcherScrollingItemViewController;

// Transition states of the side switcher and its list: 0 idle, 1 running, 2 finishing.
inline constexpr unsigned HTSideSwitcherTransitionStateIdle = 0;
inline constexpr unsigned HTSideSwitcherTransitionStateRunning = 1;
inline constexpr unsigned HTSideSwitcherTransitionStateFinishing = 2;
inline bool HTSideSwitcherIsTransitioning(unsigned state) { return state != HTSideSwitcherTransitionStateIdle; }
// Asserts against the two moves that skip a state.
void HTSideSwitcherCheckTransitionStateChange(unsigned from, unsigned to);

// What the list asks of the side switcher: its pages, their size and spacing.
class HTSideSwitcherScrollingItemViewDelegate {
public:
    virtual ~HTSideSwitcherScrollingItemViewDelegate() = default;
    using Scroller = HTSideSwitcherScrollingItemViewController;
    virtual std::shared_ptr<HTSideSwitcherPageView> sideSwitcherScrollerViewForDisplayItem(
        Scroller& scroller, const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual void sideSwitcherScrollerPurgeView(Scroller& scroller, const std::shared_ptr<HTSideSwitcherPageView>& page) = 0;
    virtual FNSize sideSwitcherScrollerItemSize(Scroller& scroller) = 0;
    virtual float sideSwitcherScrollerDistanceBetweenItems(Scroller& scroller) = 0;
    virtual bool sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(Scroller& scroller,
                                                                             const std::shared_ptr<HTDisplayItem>& item) = 0;
    // Over a pinned layout the pages stand a little off centre.
    virtual bool sideSwitcherScrollerIsPinned(Scroller&) { return false; }
};

// The side switcher's list: a vertical scroll view of pages with item 0 at the bottom, snapping a
// fling to the nearest page. It also carries the side switcher's transitions: presenting, the
// pulled application's page shrinks from the whole element into its place while the list slides
// in around it; dismissing runs the same geometry backwards.
class HTSideSwitcherScrollingItemViewController : public PWViewController, public PWScrollViewDelegate {
public:
    HTSideSwitcherScrollingItemViewController() = default;
    ~HTSideSwitcherScrollingItemViewController() override;

    std::shared_ptr<HTSideSwitcherScrollingItemViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTSideSwitcherScrollingItemViewDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<std::shared_ptr<HTDisplayItem>>& displayItems() const { return displayItems_; }
    void setDisplayItems(const std::vector<std::shared_ptr<HTDisplayItem>>& items);
    const std::shared_ptr<HTAppSwitcherScrollView>& scrollView() const { return scrollView_; }
    bool isScrollEnabled() const;
    void setScrollEnabled(bool enabled);
    int sideSwitcherGrabberStyle() const { return sideSwitcherGrabberStyle_; }
    void setSideSwitcherGrabberStyle(int style) { sideSwitcherGrabberStyle_ = style; }
    std::shared_ptr<HTSideSwitcherPageView> visiblePageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    // The small grabber riding above the transitioning page early in a transition.
    const std::shared_ptr<HTChevronView>& grabberView() const { return grabberView_; }
    bool isSideSwitcherGrabberPressed() const { return sideSwitcherGrabberPressed_; }

    // Transition.
    void startTransitionWithDisplayItemPresenting(const std::shared_ptr<HTDisplayItem>& item, bool presenting);
    float transitionProgress() const { return transitionProgress_; }
    void setTransitionProgress(float progress);
    void prepareToEndTransitionAnimated(bool animated);
    void endTransitionWithSuccess(bool success);
    unsigned transitionState() const { return transitionState_; }
    void setTransitionState(unsigned state);
    // How far the transitioning page looks like a list page (1) rather than its application (0).
    float displayItemContentTransitionProgress() const { return displayItemContentTransitionProgress_; }
    bool isAnimatingDisplayItemContentTransition() const { return isAnimatingDisplayItemContentTransition_; }

    // The pull distance at which the pulled application has shrunk to its final size.
    float heightFromTopForFinalItemSize();
    // Points per millisecond, up or down.
    double contentOffsetSpeedInScrollingDirection() const;

    // Only ask for a layout: the list itself is the side switcher's.
    void removeItemDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, double duration,
                                                          bool updateScrollPosition, const std::function<void()>& completion);
    void insertItemAtIndexDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, std::size_t index,
                                                                 double duration, bool updateScrollPosition,
                                                                 const std::function<void()>& completion);
    void replaceItemAtIndexWithNewItemDuration(std::size_t index, const std::shared_ptr<HTDisplayItem>& item, double duration);

    // Geometry.
    FNSize _itemSize() const;
    FNSize _itemSizeForProgress(float progress) const;
    float _distanceBetweenItems() const;
    std::size_t _itemsPerScreen() const;
    FNPoint _centerOfIndex(std::size_t index) const;
    FNPoint _centerOfIndexForProgress(std::size_t index, float progress) const;
    FNRect _frameForItem(std::size_t index) const;
    FNRect _frameForItemProgressPresented(std::size_t index, float progress) const;
    bool _isItemVisibleWithSidePaddingProgress(const std::shared_ptr<HTDisplayItem>& item, double margin, float progress) const;
    FNSize _scrollViewContentSizeForProgress(float progress) const;
    FNPoint _scrollViewContentOffsetForProgress(float progress) const;
    static FNPoint _contentOffsetOnRotationToSizeOldViewHeightOldOffset(FNSize size, double oldViewHeight, FNPoint oldOffset,
                                                                        double contentHeight);

    // PWViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;

    // PWScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView,
                                                                  FNPoint velocity, FNPoint* targetContentOffset) override;

private:
    std::optional<std::size_t> indexOfItem(const std::shared_ptr<HTDisplayItem>& item) const;
    // Where pages count as visible: the content from the offset on, as it stands or at the progress.
    FNRect visibleRegionForProgress(float progress) const;
    bool isIndexVisibleInRegion(std::size_t index, double margin, float progress, const FNRect& region) const;
    FNSize viewSize() const;
    void _updateScrollViewFrameAndContentSize();
    void _startUpdatingScrollViewForPresentationOrDismissal();
    void _updateScrollViewLayoutForPresentationOrDismissal();
    void _updateVisiblePageViews();
    void _applyPageViewStyleToVisiblePageViews();
    void _applyStyleToPageView(const std::shared_ptr<HTSideSwitcherPageView>& page);
    void purgePage(const std::string& key);
    void _layoutGrabber();

    std::shared_ptr<HTAppSwitcherScrollView> scrollView_;
    std::shared_ptr<HTChevronView> grabberView_;
    std::vector<std::shared_ptr<HTDisplayItem>> displayItems_;
    std::map<std::string, std::shared_ptr<HTSideSwitcherPageView>> visiblePageViews_;
    std::shared_ptr<HTDisplayItem> transitioningDisplayItem_;
    float transitionProgress_ = 1;
    float interactiveTransitionProgress_ = 1;
    float displayItemContentTransitionProgress_ = 1;
    bool isAnimatingDisplayItemContentTransition_ = false;
    bool transitionPresenting_ = false;
    unsigned transitionState_ = HTSideSwitcherTransitionStateIdle;
    int sideSwitcherGrabberStyle_ = 2;
    bool sideSwitcherGrabberPressed_ = false;
    FNPoint beginningOfDismissalContentOffset_;
    bool shouldResetContentOffset_ = false;
    std::weak_ptr<HTSideSwitcherScrollingItemViewDelegate> delegate_;
};
