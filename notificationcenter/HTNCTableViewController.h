#pragma once

#include "device/HTMotionGestureController.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWViewController.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNObject;
class HTInfoOperation;
class HTInterfaceItemInfo;
class HTNotificationRowActionFactory;
class HTNCTableViewController;
class HTRowInfo;
class HTSectionInfo;
class POAction;
class PWTableViewRowAction;

// Where a row sits in its section, as row heights are asked: the only row is top and bottom.
enum HTSectionLocation : int {
    HTSectionLocationNone = 0,
    HTSectionLocationTop = 1,
    HTSectionLocationMiddle = 2,
    HTSectionLocationBottom = 4,
};

// What a notification table asks of its owner; every answer has a default.
class HTNCTableViewControllerDelegate : public PWScrollViewDelegate {
public:
    // 2 on a pad-class device, 0 on any other.
    virtual int layoutModeForNotificationCenterTableViewController(const HTNCTableViewController&);
    virtual bool notificationCenterTableViewControllerShouldHighlightRowInSection(HTNCTableViewController&,
                                                                                  const std::shared_ptr<HTRowInfo>&,
                                                                                  const std::shared_ptr<HTSectionInfo>&)
    {
        return true;
    }
    // Whether the row is to be deselected.
    virtual bool notificationCenterTableViewControllerDidSelectRowInSection(HTNCTableViewController&, const std::shared_ptr<HTRowInfo>&,
                                                                            const std::shared_ptr<HTSectionInfo>&)
    {
        return false;
    }
    virtual bool notificationCenterTableViewControllerDidSelectActionForRowInSection(HTNCTableViewController&,
                                                                                     const std::shared_ptr<POAction>&,
                                                                                     const std::shared_ptr<HTRowInfo>&,
                                                                                     const std::shared_ptr<HTSectionInfo>&)
    {
        return false;
    }
    // The row animations (PWTableViewRowAnimation); the fade unless a delegate says otherwise.
    virtual int notificationCenterTableViewControllerInsertionAnimationForRowInSection(HTNCTableViewController&,
                                                                                       const std::shared_ptr<HTRowInfo>&,
                                                                                       const std::shared_ptr<HTSectionInfo>&)
    {
        return PWTableViewRowAnimationFade;
    }
    virtual int notificationCenterTableViewControllerRemovalAnimationForRowInSection(HTNCTableViewController&,
                                                                                     const std::shared_ptr<HTRowInfo>&,
                                                                                     const std::shared_ptr<HTSectionInfo>&)
    {
        return PWTableViewRowAnimationFade;
    }
    virtual int notificationCenterTableViewControllerReplacementAnimationForRowInSection(HTNCTableViewController&,
                                                                                         const std::shared_ptr<HTRowInfo>&,
                                                                                         const std::shared_ptr<HTSectionInfo>&)
    {
        return PWTableViewRowAnimationFade;
    }
};

// The notification table: its own store of ordered section infos and, per section identifier,
// ordered row infos, shown in a table view whose headers and cells the infos name, fill and
// measure. Every change is an operation checked against the store first: one that does not fit
// is logged and dropped; one that fits, while the table shows and may animate, changes the store
// and the table together in one batch, and otherwise changes the store and leaves one whole
// reload for the table's next layout. Infos are found by equality, so a new info for the same
// section or bulletin stands for the one held. Main thread only.
// While the table shows and a section's first bulletin answers the device being raised, a raise
// chooses that bulletin's raise action, in every such section.
class HTNCTableViewController : public PWViewController,
                                public PWTableViewDataSource,
                                public PWScrollViewDelegate,
                                public HTMotionGestureObserver {
public:
    HTNCTableViewController();
    ~HTNCTableViewController() override;

    std::shared_ptr<HTNCTableViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTNCTableViewControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<PWTableView> tableView();

    // Store edits: each one is checked, then applied at once in its own batch.
    void insertSectionBeforeSection(const std::shared_ptr<HTSectionInfo>& section, const std::shared_ptr<HTSectionInfo>& before);
    void removeSection(const std::shared_ptr<HTSectionInfo>& section);
    void moveSectionBeforeSection(const std::shared_ptr<HTSectionInfo>& section, const std::shared_ptr<HTSectionInfo>& before);
    void replaceWithSectionSection(const std::shared_ptr<HTSectionInfo>& section, const std::shared_ptr<HTSectionInfo>& old);
    void insertRowBeforeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& before,
                                     const std::shared_ptr<HTSectionInfo>& section);
    void addRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section)
    {
        insertRowBeforeRowInSection(row, nullptr, section);
    }
    void removeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section);
    // Rows cannot be moved: always refused.
    void moveRowBeforeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& before,
                                   const std::shared_ptr<HTSectionInfo>& section);
    void replaceWithRowRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& old,
                                    const std::shared_ptr<HTSectionInfo>& section);
    // The operations inside change the store only and leave one whole reload; calls nest.
    void performOperationsWithoutAnimation(const std::function<void()>& operations);
    bool animationsEnabled() const { return animationsEnabled_; }

    // Bulk changes, never animated.
    void reorderSections(const std::vector<std::shared_ptr<HTSectionInfo>>& sections);
    using RowPopulator = std::function<std::vector<std::shared_ptr<HTRowInfo>>(const std::shared_ptr<HTSectionInfo>&)>;
    void reloadSectionsWithRowPopulator(const std::vector<std::shared_ptr<HTSectionInfo>>& sections, const RowPopulator& populator);
    void reloadRowsInSection(const std::vector<std::shared_ptr<HTRowInfo>>& rows, const std::shared_ptr<HTSectionInfo>& section);
    void invalidateData();

    // Queries.
    std::vector<std::shared_ptr<HTSectionInfo>> orderedSections() const { return sections_; }
    std::optional<std::vector<std::shared_ptr<HTRowInfo>>> rowsInSectionWithIdentifier(const std::string& identifier) const;
    bool hasContent() const;
    std::optional<std::size_t> indexOfSection(const std::shared_ptr<HTSectionInfo>& section) const;
    std::shared_ptr<FNIndexPath> indexPathForRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section) const;
    // The shown cell of the row (none off screen), or without a row the section's header; a
    // pending reload is done first.
    std::shared_ptr<PWView> viewForRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section);
    std::shared_ptr<PWView> viewForSection(const std::shared_ptr<HTSectionInfo>& section) { return viewForRowInSection(nullptr, section); }
    FNRect tableViewFrame() const;
    void setTableViewFrame(const FNRect& frame);
    int layoutMode() const;
    // Where the row at the path sits in its section.
    int sectionLocationForIndexPath(std::size_t row, std::size_t section) const;

    // Layout invalidation: the infos forget their measured heights; the heights are asked again.
    void invalidateCachedLayoutData();
    virtual void invalidateSectionAndRowViewHeights(const std::function<void(bool finished)>& completion);

    // Reload bookkeeping.
    bool tableViewNeedsReload() const { return tableViewNeedsReload_; }
    void setTableViewNeedsReload();
    void reloadTableViewDataIfNecessary();

    // A tap on the row (its default action).
    bool selectRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section);

    // Every bulletin row may be swiped for its actions and the dismiss button (otherwise only
    // rows whose bulletin has swipe actions); the notifications page sets it.
    bool canDismissBulletins() const { return canDismissBulletins_; }
    void setCanDismissBulletins(bool can) { canDismissBulletins_ = can; }
    // An empty footer under the last section; set before the view loads.
    bool usesTableViewSeparators() const { return usesTableViewSeparators_; }
    void setUsesTableViewSeparators(bool uses) { usesTableViewSeparators_ = uses; }

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // HTMotionGestureObserver
    void didReceiveRaiseGesture() override;
    // PWTableViewDataSource
    std::size_t numberOfSectionsInTableView(PWTableView&) override;
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override;
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    std::shared_ptr<PWTableViewHeaderFooterView> tableViewViewForHeaderInSection(PWTableView& table, std::size_t section) override;
    double tableViewHeightForHeaderInSection(PWTableView&, std::size_t section) override;
    bool tableViewShouldHighlightRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    bool tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    std::optional<std::vector<std::shared_ptr<PWTableViewRowAction>>> tableViewEditActionsForRowAtIndexPath(PWTableView&,
                                                                                                            const FNIndexPath& indexPath) override;
    // PWScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView) override;

protected:
    // Hooks: a row just stored (or about to replace another), a row about to leave the store.
    virtual void addChildRowIfPossible(const std::shared_ptr<HTRowInfo>&) {}
    virtual void removeChildRowIfPossible(const std::shared_ptr<HTRowInfo>&) {}

private:
    enum class OperationKind { Insertion, Removal, Move, Replacement };
    using StoreStep = std::function<bool(bool dryRun)>;
    using TableStep = std::function<void(PWTableView& table, int animation)>;

    void performOperation(OperationKind kind, const std::shared_ptr<HTInfoOperation>& operation, bool present, const StoreStep& store,
                          const std::function<int()>& animation, const TableStep& table);
    bool isShowing() const;
    void _reloadTableForOperationIfNecessary(const std::shared_ptr<HTInfoOperation>& operation);
    void _reloadTableViewData();
    void _reloadOrInvalidateTableViewData();
    void logStoreDiagnostics() const;
    void _updateReusableViews();
    bool _hasFirstBulletinInSectionWithRaiseAction() const;
    // Listens for the raise while some section's first bulletin answers it.
    void _updateMotionGestureObservation();

    // The primitive store edits; with dryRun set only the answer is computed.
    bool _insertSectionAtIndex(const std::shared_ptr<HTSectionInfo>& section, std::optional<std::size_t> index, bool dryRun);
    bool _removeSection(const std::shared_ptr<HTSectionInfo>& section, bool dryRun);
    bool _moveSectionToIndex(const std::shared_ptr<HTSectionInfo>& section, std::optional<std::size_t> index, bool dryRun);
    bool _replaceWithSectionSection(const std::shared_ptr<HTSectionInfo>& section, const std::shared_ptr<HTSectionInfo>& old, bool dryRun);
    bool _insertRowAtIndexInSection(const std::shared_ptr<HTRowInfo>& row, std::optional<std::size_t> index,
                                    const std::shared_ptr<HTSectionInfo>& section, bool dryRun);
    bool _removeRowFromSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section, bool dryRun);
    bool _replaceWithRowRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& old,
                                     const std::shared_ptr<HTSectionInfo>& section, bool dryRun);

    std::vector<std::shared_ptr<HTRowInfo>>* rowsOf(const std::shared_ptr<HTSectionInfo>& section);
    std::optional<std::size_t> indexOfRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section) const;
    std::shared_ptr<HTRowInfo> rowAtIndexPath(const FNIndexPath& indexPath) const;
    std::shared_ptr<PWView> dequeueViewForInfo(PWTableView& table, HTInterfaceItemInfo& info, bool header);
    // The info's view kind registered with the table under its reuse identifier (a section's as a
    // header-footer view, any other's as a cell); kept for the table's load while it is not loaded.
    void _registerOrQueueReusableViewClassForInfo(const std::shared_ptr<HTInterfaceItemInfo>& info);

    std::vector<std::shared_ptr<HTSectionInfo>> sections_;
    std::map<std::string, std::vector<std::shared_ptr<HTRowInfo>>> rows_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::map<std::string, PWTableView::CellClass> pendingCellClasses_;
    std::map<std::string, PWTableView::HeaderFooterViewClass> pendingHeaderFooterViewClasses_;
    bool tableViewNeedsReload_ = true;
    bool animationsEnabled_ = true;
    bool canDismissBulletins_ = false;
    bool usesTableViewSeparators_ = false;
    const std::shared_ptr<HTNotificationRowActionFactory> cellButtonFactory_;
    std::weak_ptr<HTNCTableViewControllerDelegate> delegate_;
};
