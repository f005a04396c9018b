#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMapDelegate.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <cstddef>
#include <memory>

class HTAppSwitcherIconController;
class HTDisplayItem;
class HTWindow;
class HTIconViewMap;
class HTStopScrollingGestureRecognizer;
class _PWLegibilitySettings;

// What the icon strip tells and asks the switcher it sits in.
class HTAppSwitcherIconControllerDelegate {
public:
    virtual ~HTAppSwitcherIconControllerDelegate() = default;
    virtual void switcherIconScrollerContentOffsetChanged(HTAppSwitcherIconController& scroller, double normalizedOffset) = 0;
    virtual void switcherIconScrollerActivate(HTAppSwitcherIconController& scroller, const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual bool switcherIconScrollerShouldHideIconForDisplayItem(HTAppSwitcherIconController& scroller,
                                                                  const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual void switcherIconScrollerBeganPanning(HTAppSwitcherIconController& scroller) = 0;
    // May rewrite the normalized offset a drag of the icons comes to rest at.
    virtual std::size_t switcherIconScrollerSettledIndexForNormalizedOffsetAndXVelocity(HTAppSwitcherIconController& scroller,
                                                                                        double* normalizedOffset, double xVelocity) = 0;
    virtual void switcherIconScrollerDidEndScrolling(HTAppSwitcherIconController& scroller) = 0;
    virtual std::shared_ptr<HTWindow> switcherIconScrollerWindowForViewRecycling(HTAppSwitcherIconController& scroller) = 0;
};

// A switcher icon: the home screen's icon view, labelled as the switcher's icons are (labels as
// wide as five icons stand apart across the turned screen, and a little taller and lower).
class HTAppSwitcherIconView : public HTIconView {
public:
    HTAppSwitcherIconView() : HTIconView(HTIconViewContentTypeFull, HTIconViewClassMetrics::of<HTAppSwitcherIconView>()) {}

    static double _labelHeight() { return HTIconView::_labelHeight() + 5; }
    static FNSize defaultIconSize();
    static FNSize maxLabelSize();
    // HTIconView
    double _labelVerticalOffset() const override;
};

// The icon strip under the classic switcher's cards: icons spaced so that three fit across near
// the ends of the list and five in between, the spacing changing along a half cosine as the strip
// scrolls. It scrolls by itself when dragged and follows the cards when they are, both sides
// trading a normalized offset (0 on the first item, 1 on the last). Icon views come from the home
// screen's icon view map as they come into view and go back to it when the switcher goes.
class HTAppSwitcherIconController : public PWViewController,
                                    public PWScrollViewDelegate,
                                    public HTIconViewMapDelegate,
                                    public HTIconViewDelegate {
public:
    using Items = std::vector<std::shared_ptr<HTDisplayItem>>;
    using Completion = std::function<void(bool finished)>;

    HTAppSwitcherIconController();
    ~HTAppSwitcherIconController() override;

    // The distance of icon centres that puts three, or five, icons across a strip of the size's
    // width, in whole points.
    static double nominalDistanceBetween3IconCentersForSize(FNSize size);
    static double nominalDistanceBetween5IconCentersForSize(FNSize size);

    std::shared_ptr<HTAppSwitcherIconControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTAppSwitcherIconControllerDelegate>& delegate) { delegate_ = delegate; }
    // A copy of the strip's items in order; none before the first list and after dismissal.
    std::optional<Items> displayItems() const;
    void setDisplayItems(const Items& items);
    void reloadInOrientation(int orientation);
    std::size_t iconTransitionIndex() const { return iconTransitionIndex_; }
    void setIconTransitionIndex(std::size_t index) { iconTransitionIndex_ = index; }
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);

    void setOffsetToIndexAnimated(std::size_t index, bool animated);
    void setNormalizedOffset(double offset);
    bool isScrolling() const;
    void cancelTracking();
    void cancelScrolling();
    void switcherWasDismissed(bool animated);
    void insertItemAtIndexDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, std::size_t index,
                                                                 double duration, bool updateScrollPosition, Completion completion);
    void removeItemDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, double duration,
                                                          bool updateScrollPosition, Completion completion);
    void replaceItemAtIndexWithNewItemDurationCompletion(std::size_t index, const std::shared_ptr<HTDisplayItem>& item, double duration,
                                                         Completion completion);

    double distanceBetweenCenters() const { return distanceBetweenCenters_; }
    double nominalDistanceBetweenCenters3() const { return nominalDistanceBetweenCenters3_; }
    double nominalDistanceBetweenCenters5() const { return nominalDistanceBetweenCenters5_; }
    const std::shared_ptr<PWScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<HTAppSwitcherIconView> iconViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    const std::vector<FNPoint>& iconViewCenters() const { return iconViewCenters_; }
    std::size_t _centeredIndex() const;
    double _calculateDistanceBetweenCentersBasedOnCenteredIndex(std::size_t index) const;
    double _calculateDistanceBetweenCentersBasedOnCurrentContentOffset() const;

    // PWViewController
    void loadView() override;

    // PWScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView, FNPoint velocity,
                                                                  FNPoint* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView) override;

    // HTIconViewMapDelegate
    HTViewClass iconViewClassForIconLocation(HTIconViewMap& map, const std::shared_ptr<HTIcon>& icon, int location) override;
    int viewMapLocationForIcon(HTIconViewMap& map, const std::shared_ptr<HTIcon>& icon) override;
    unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap& map, std::type_index viewClass) override;
    std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap& map) override;

    // HTIconViewDelegate
    void iconTouchBegan(HTIconView& view) override;
    bool iconShouldAllowTap(HTIconView&) override { return true; }
    void iconTapped(HTIconView& view) override;
    void iconHandleLongPress(HTIconView&) override {}
    std::optional<double> iconLabelWidth() const override { return nominalDistanceBetweenCenters5_ + 4; }

private:
    std::shared_ptr<HTAppSwitcherIconController> self();
    static int _windowInterfaceOrientation(const HTAppSwitcherIconController* controller);
    void _recalculateBaseIconSpacingValues();
    FNPoint _centerOfIndexForDistanceInOrientation(std::size_t index, double distance, int orientation) const;
    double _halfWidth() const;
    double _maxXOffsetForDistance(double distance) const;
    void _layoutForDistance(double distance);
    FNPoint _adjustedCenterForIconView(FNPoint point, const std::shared_ptr<HTAppSwitcherIconView>& view) const;
    double _recalculateLayout(bool force);
    bool _isIndexVisibleWithPadding(std::size_t index, bool widen) const;
    void _updateVisibleIconViewsWithPadding(bool widen);
    void _layoutIconViewInsertingIfNecessaryForDisplayItemAtIndex(std::size_t index);
    std::size_t _indexOfItem(const std::shared_ptr<HTDisplayItem>& item) const;
    void _cleanupIcon(const std::shared_ptr<HTAppSwitcherIconView>& view);
    void _cleanupAllIcons();
    void _iconsReloaded();

    Items appList_;
    std::vector<std::pair<std::shared_ptr<HTDisplayItem>, std::shared_ptr<HTAppSwitcherIconView>>> iconViews_;
    std::vector<FNPoint> iconViewCenters_;
    bool appListIsValid_ = false;
    std::shared_ptr<PWScrollView> scrollView_;
    std::shared_ptr<PWView> iconContainer_;
    double distanceBetweenCenters_ = 0;
    double nominalDistanceBetweenCenters3_ = 0;
    double nominalDistanceBetweenCenters5_ = 0;
    std::size_t iconTransitionIndex_ = 0;
    bool dragMaster_ = false;
    bool preventScroll_ = false;
    std::shared_ptr<HTStopScrollingGestureRecognizer> stopScrollingGesture_;
    int layoutOrientation_ = 0;
    FNRect iconViewDefaultFrame_;
    std::shared_ptr<HTIconViewMap> iconViewMap_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::weak_ptr<HTAppSwitcherIconControllerDelegate> delegate_;
};
