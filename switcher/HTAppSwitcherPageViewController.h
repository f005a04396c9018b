#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWViewController.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class HTAppSwitcherPageViewController;
class HTDisplayItem;
class HTMainAppSwitcherPageView;
class HTStopScrollingGestureRecognizer;
class PWTapGestureRecognizer;

// What the classic card strip asks of its owner: sizes, cards and decisions.
class HTAppSwitcherScrollingViewDelegate {
public:
    virtual ~HTAppSwitcherScrollingViewDelegate() = default;
    virtual std::shared_ptr<HTMainAppSwitcherPageView> switcherScrollerViewForDisplayItem(HTAppSwitcherPageViewController& scroller,
                                                                                        const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual bool switcherScrollerIsDisplayItemRemovable(HTAppSwitcherPageViewController& scroller,
                                                        const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual bool switcherScrollerIsRelayoutBlocked(HTAppSwitcherPageViewController& scroller) = 0;
    virtual FNSize switcherScrollerItemSizeForOrientation(HTAppSwitcherPageViewController& scroller, int orientation) = 0;
    virtual double switcherScrollerDistanceBetweenItemCentersForOrientation(HTAppSwitcherPageViewController& scroller,
                                                                           int orientation) = 0;
    virtual void switcherScrollerContentOffsetChanged(HTAppSwitcherPageViewController& scroller, double normalizedOffset) = 0;
    virtual void switcherScrollerItemTapped(HTAppSwitcherPageViewController& scroller, const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual void switcherScrollerBeganPanning(HTAppSwitcherPageViewController& scroller) = 0;
    virtual void switcherScrollerDisplayItemWantsToBeRemoved(HTAppSwitcherPageViewController& scroller,
                                                             const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual bool switcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(HTAppSwitcherPageViewController& scroller,
                                                                        const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual void switcherScrollerDidEndScrolling(HTAppSwitcherPageViewController& scroller) = 0;
    virtual void switcherScrollerBeganMoving(HTAppSwitcherPageViewController& scroller) = 0;
    virtual double reachabilityOffsetForSwitcherScroller(HTAppSwitcherPageViewController& scroller) = 0;
};

// The vertical container of one card.
class HTAppSwitcherItemScrollView : public PWScrollView {
public:
    using PWScrollView::PWScrollView;
    // A container that holds its scrolling still during the shell's significant animations itself.
    static std::shared_ptr<HTAppSwitcherItemScrollView> make(const FNRect& frame);
    const std::shared_ptr<HTMainAppSwitcherPageView>& item() const { return item_; }
    void setItem(const std::shared_ptr<HTMainAppSwitcherPageView>& item);
    int layoutOrientation() const { return layoutOrientation_; }
    void setLayoutOrientation(int orientation) { layoutOrientation_ = orientation; }

private:
    std::shared_ptr<HTMainAppSwitcherPageView> item_;
    int layoutOrientation_ = 0;
};

// The horizontal strip, one card wide; the whole width of its superview answers touches.
class HTAppSwitcherLegacyScrollView : public PWScrollView {
public:
    using PWScrollView::PWScrollView;
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override;
};

// A range of card indexes; the location is kNotFound when no card is in it.
struct HTAppSwitcherIndexRange {
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    std::size_t location = kNotFound;
    std::size_t length = 0;
    bool contains(std::size_t index) const { return location != kNotFound && index >= location && index < location + length; }
    bool operator==(const HTAppSwitcherIndexRange&) const = default;
};

// The classic switcher's cards side by side in one horizontal strip that snaps to whole cards,
// each in a vertical container of its own. Cards are asked of the delegate as they come near the
// screen; inserted, removed and replaced cards slide the others along.
class HTAppSwitcherPageViewController : public PWViewController, public PWScrollViewDelegate {
public:
    using Items = std::vector<std::shared_ptr<HTDisplayItem>>;
    using Completion = std::function<void(bool finished)>;
    static constexpr double kVisibilityMargin = 15;

    HTAppSwitcherPageViewController() = default;
    ~HTAppSwitcherPageViewController() override;

    std::shared_ptr<HTAppSwitcherScrollingViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTAppSwitcherScrollingViewDelegate>& delegate) { delegate_ = delegate; }
    const Items& displayItems() const { return displayItems_; }
    void setDisplayItems(const Items& items);
    void reloadInOrientation(int orientation);
    int layoutOrientation() const { return layoutOrientation_; }
    double preferredHeightForOrientation(int orientation);

    void setOffsetToIndexAnimated(std::size_t index, bool animated, std::function<void()> completion = nullptr);
    void setNormalizedOffset(double offset);
    double normalizedOffset() const;
    // Where a drag of the strip to this normalized offset at this speed comes to rest: the offset
    // is rewritten to the snapped one, the index answered.
    std::size_t settledIndexForNormalizedOffsetAndXVelocity(double* normalizedOffset, double xVelocity);
    std::size_t currentPage() const;
    std::shared_ptr<HTMainAppSwitcherPageView> pageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    bool isDisplayItemVisible(const std::shared_ptr<HTDisplayItem>& item) const;
    HTAppSwitcherIndexRange visibleItems() const;
    bool isScrolling() const;
    void cancelTracking();
    void cancelScrolling();
    void cancelPossibleRemovalOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item);

    void insertItemAtIndexDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, std::size_t index,
                                                                 double duration, bool updateScrollPosition, Completion completion);
    void removeItemDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, double duration,
                                                          bool updateScrollPosition, Completion completion);
    void replaceItemAtIndexWithNewItemDurationCompletion(std::size_t index, const std::shared_ptr<HTDisplayItem>& item, double duration,
                                                         Completion completion);
    void switcherWasDismissed(bool animated);
    void handleReachabilityModeActivated();
    void handleReachabilityModeDeactivated();
    bool isLayingOutForReachability() const { return layingOutForReachability_; }

    const std::shared_ptr<HTAppSwitcherLegacyScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<HTAppSwitcherItemScrollView> containerForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;

    // PWViewController
    void loadView() override;

    // PWScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView, FNPoint velocity,
                                                                  FNPoint* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>& scrollView) override;

private:
    // The delegate while the list is valid: a dismissed strip asks nothing and reports nothing.
    std::shared_ptr<HTAppSwitcherScrollingViewDelegate> _safeDelegate() const;
    std::size_t _indexOfItem(const std::shared_ptr<HTDisplayItem>& item) const;
    FNRect _naturalFrame();
    double _distance();
    FNPoint _centerOfIndex(std::size_t index);
    double _maxXOffset();
    void _layout();
    void _layoutItemContainer(const std::shared_ptr<HTAppSwitcherItemScrollView>& container, std::size_t index);
    std::shared_ptr<HTAppSwitcherItemScrollView> _createScrollViewForItem();
    void _dropContainers();
    bool _isItemVisibleWithSidePadding(const std::shared_ptr<HTAppSwitcherItemScrollView>& container, double padding) const;
    void _generateContentViewForDisplayItemIfNecessary(const std::shared_ptr<HTDisplayItem>& item);
    void _updateVisiblePageViews();
    double _snappedTargetX(double proposedX);
    void _handleTapGesture(PWGestureRecognizer& recognizer);
    void _callScrollDoneBlock();
    void _reportAtRest();
    void _moveWithoutAnimationToIndex(std::size_t index);
    // The strip and every card container stop scrolling while a large animation of the shell runs.
    void _setScrollingEnabledForSignificantAnimations(bool enabled);

    Items displayItems_;
    std::vector<std::shared_ptr<HTAppSwitcherItemScrollView>> containers_;
    bool itemsListValid_ = false;
    std::shared_ptr<HTAppSwitcherLegacyScrollView> scrollView_;
    bool dragMaster_ = false;
    bool preventScroll_ = false;
    std::shared_ptr<PWTapGestureRecognizer> tapGesture_;
    std::shared_ptr<HTStopScrollingGestureRecognizer> stopScrollingGesture_;
    int layoutOrientation_ = 0;
    std::function<void()> scrollDoneBlock_;
    bool isMoving_ = false;
    bool layingOutForReachability_ = false;
    std::shared_ptr<HTDisplayItem> displayItemForWhichRemovalIsBeingCancelled_;
    std::set<std::shared_ptr<HTAppSwitcherItemScrollView>> scrollViewsToKillOnScrollEnd_;
    std::weak_ptr<HTAppSwitcherScrollingViewDelegate> delegate_;
};
