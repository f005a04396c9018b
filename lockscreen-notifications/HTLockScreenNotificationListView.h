#pragma once

#include "foundation/FNIndexPath.h"
#include "notificationcenter/HTNotificationRowActionFactory.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWView.h"

#include <map>
#include <memory>
#include <optional>

class FNNotificationObservation;
class FNTimer;
class HTAwayListItem;
class HTLockScreenActionContext;
class HTLockScreenNotificationCell;
class HTLockScreenNotificationListView;
class LYDisplayLink;
class PWGestureRecognizer;
class PWTableViewCell;

// Performs a lock-screen action (a row's, a banner's, the raise gesture's).
class HTLockScreenActionHandler {
public:
    virtual ~HTLockScreenActionHandler() = default;
    virtual void handleLockScreenActionWithContext(const std::shared_ptr<HTLockScreenActionContext>& context) = 0;
};

// What the list shows: its items in order.
class HTLockScreenNotificationModel {
public:
    virtual ~HTLockScreenNotificationModel() = default;
    virtual std::size_t count() const = 0;
    // None when the row is past the end.
    virtual std::shared_ptr<HTAwayListItem> listItemAtIndexPath(const FNIndexPath& indexPath) const = 0;
};

// The list's owner: applies model changes when the view asks, hears of drags and of the action a
// dragged row leaves pending behind the passcode.
class HTLockScreenNotificationViewDelegate : public HTLockScreenActionHandler {
public:
    virtual void noteUnlockActionChanged(const std::shared_ptr<HTLockScreenActionContext>& context) = 0;
    virtual std::shared_ptr<PWScrollView> lockScreenScrollView() = 0;
    virtual void listViewDidBeginScrolling(HTLockScreenNotificationListView& listView) = 0;
    virtual void listViewDidEndScrolling(HTLockScreenNotificationListView& listView) = 0;
    virtual void listViewCellDidBeginScrolling(HTLockScreenNotificationListView& listView,
                                               const std::shared_ptr<HTLockScreenNotificationCell>& cell) = 0;
    virtual void listViewCellDidEndScrolling(HTLockScreenNotificationListView& listView,
                                             const std::shared_ptr<HTLockScreenNotificationCell>& cell) = 0;
    virtual void noteListViewReadyForModelUpdate() = 0;
};

// The lock-screen list's table, whose separators may not drop their blend at full quality.
class HTLockScreenNotificationTableView : public PWTableView {
public:
    // PWTableView
    int _separatorBackdropOverlayBlendMode() const override;
    void _setSeparatorBackdropOverlayBlendMode(int mode) override;
};

// The lock screen's list of notifications: one row per item in cached heights, animated updates
// applied inside the model's own change, older rows dimmed after an arrival and faded back, the
// idle timer held while the user scrolls, and rows dragged sideways into their action, paging the
// lock screen toward the passcode with them when the action needs it.
class HTLockScreenNotificationListView : public PWView, public PWTableViewDataSource, public PWScrollViewDelegate {
public:
    explicit HTLockScreenNotificationListView(const FNRect& frame);
    ~HTLockScreenNotificationListView() override;
    static std::shared_ptr<HTLockScreenNotificationListView> withFrame(const FNRect& frame);

    std::shared_ptr<HTLockScreenNotificationViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLockScreenNotificationViewDelegate>& delegate);
    std::shared_ptr<HTLockScreenNotificationModel> model() const { return model_.lock(); }
    void setModel(const std::shared_ptr<HTLockScreenNotificationModel>& model);
    void prepareForRemoval();

    void updateForAdditionOfItemAtIndexAllowHighlightOnInsert(std::size_t index, bool allowHighlight);
    void updateForModificationOfItemWithOldIndexAndNewIndex(std::size_t oldIndex, std::size_t newIndex);
    void updateForRemovalOfItemAtIndexRemovedItem(std::size_t index, const std::shared_ptr<HTAwayListItem>& removedItem);
    void updateForRemovalOfItems();

    std::vector<std::shared_ptr<HTLockScreenNotificationCell>> visibleNotificationCells() const;
    std::shared_ptr<PWGestureRecognizer> scrollingGesture() const;
    FNRect scrollableRegion() const;
    FNRect visibleRegionUsingPresentationLayer(bool presentation) const;
    void scrollToTopOfListAnimated(bool animated);
    void setInScreenOffMode(bool screenOff);
    void lockScreenDidEndScrollingOnPage(long page);
    bool updateCellsToVisibleOnPluginWillDisable() const { return pluginObservation_ != nullptr; }
    void setUpdateCellsToVisibleOnPluginWillDisable(bool update);

    // Swipe actions (the table offers them when a row is swiped).
    bool tableViewCanEditRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    std::optional<HTNotificationRowActionFactory::RowActions> tableViewEditActionsForRowAtIndexPath(PWTableView& table,
                                                                                                   const FNIndexPath& indexPath) override;
    void tableViewWillBeginSwipingRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    void tableViewDidEndSwipingRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;

    const std::shared_ptr<HTLockScreenNotificationTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<PWView>& topPocketView() const { return topPocketView_; }
    const std::shared_ptr<PWView>& bottomPocketView() const { return bottomPocketView_; }
    float currentTextAlpha() const { return currentTextAlpha_; }
    float totalContentHeight() const { return totalContentHeight_; }
    std::optional<float> cachedHeightForItem(const std::shared_ptr<HTAwayListItem>& item) const;
    // Whether any list view holds the idle timer off now.
    static bool holdsIdleTimer();

    // PWTableViewDataSource
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return 1; }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override;
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    bool tableViewShouldHighlightRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return false; }
    void tableViewWillDisplayCellForRowAtIndexPath(PWTableView&, const std::shared_ptr<PWTableViewCell>& cell,
                                                   const FNIndexPath& indexPath) override;
    void tableViewDidEndDisplayingCellForRowAtIndexPath(PWTableView&, const std::shared_ptr<PWTableViewCell>& cell,
                                                        const FNIndexPath& indexPath) override;
    // PWScrollViewDelegate
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView, FNPoint velocity,
                                                                  FNPoint* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView) override;
    // PWView
    void layoutSubviews() override;

private:
    void _setContentForTableCellWithItemAtIndexPath(const std::shared_ptr<HTLockScreenNotificationCell>& cell,
                                                    const std::shared_ptr<HTAwayListItem>& item, const FNIndexPath& indexPath);
    double _heightForRow(std::size_t row);
    void _dropCachedHeightForRow(std::size_t row);
    std::shared_ptr<HTLockScreenNotificationCell> _cellAtRow(std::size_t row) const;
    int _rowAnimationForInsert() const;
    int _rowAnimationForDelete() const { return _rowAnimationForInsert(); }
    void _updateTotalContentHeight();
    void _updateBottomShadowVisibility();
    void _postludeForUpdateForRemoval(bool flag);
    std::shared_ptr<PWColor> _pocketLineColor() const;
    // Hands the row its swipe actions, or none when it may not be edited.
    void _handleActionForBulletin(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin);
    void _pluginWillDisable();

    // Dimming, idle timer and drag to unlock.
    void _disableExistingContent();
    void _textDisabledTimerFired();
    void _cellTextFadeTimerFired(LYDisplayLink& link);
    void _resetAllFadeTimers();
    void _cancelFadeTimers();
    static bool _disableIdleTimer(bool disable);
    void _enableIdleTimerAfterScroll();
    void _setNonSelectedCellsToVisibleWithSelectedCell(bool visible, const std::shared_ptr<HTLockScreenNotificationCell>& selected);
    void _scrollingEndedInScrollView(const std::shared_ptr<PWScrollView>& scrollView);
    bool _isTable(const std::shared_ptr<PWScrollView>& scrollView) const { return scrollView.get() == tableView_.get(); }
    double _idleTimerOffset() const;

    std::shared_ptr<HTLockScreenNotificationTableView> tableView_;
    std::shared_ptr<PWView> tableHeaderView_;
    std::shared_ptr<PWView> tableFooterView_;
    std::shared_ptr<PWView> topPocketView_;
    std::shared_ptr<PWView> bottomPocketView_;
    std::shared_ptr<PWView> containerView_;
    std::weak_ptr<HTLockScreenNotificationViewDelegate> delegate_;
    std::weak_ptr<HTLockScreenNotificationModel> model_;
    std::shared_ptr<LYDisplayLink> displayLink_;
    float currentTextAlpha_ = 1;
    double fadeStartTimestamp_ = 0;
    std::shared_ptr<FNTimer> oldTextDisabledTimer_;
    std::size_t indexOfNewItem_ = 0;
    bool notificationCellIsScrollingToPasscode_ = false;
    float notificationScrollDecelerationRatio_ = 0;
    std::map<std::shared_ptr<HTAwayListItem>, float> heightForListItemCache_;
    float totalContentHeight_ = 0;
    float startingScrollOffset_ = 0;
    float lastDistanceScrolled_ = 0;
    // Where a released row comes to rest, kept from the lift for the deceleration.
    std::optional<FNPoint> decelerationTarget_;
    std::shared_ptr<HTNotificationRowActionFactory> cellButtonFactory_;
    std::shared_ptr<FNNotificationObservation> pluginObservation_;
    bool removed_ = false;
};
