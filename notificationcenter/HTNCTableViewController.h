#pragma once

#include "toolkit/PWTableView.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <optional>
#include <cstddef>

class HTInterfaceItemInfo;
class HTNCTableViewController;
class HTRowInfo;
class HTSectionInfo;
class POAction;

// What a notification table asks of its owner.
class HTNCTableViewControllerDelegate {
public:
    virtual ~HTNCTableViewControllerDelegate() = default;
    virtual int layoutModeForNotificationCenterTableViewController(const HTNCTableViewController&) { return 0; }
    virtual bool notificationCenterTableViewControllerShouldHighlightRowInSection(HTNCTableViewController&,
                                                                                  const std::shared_ptr<HTRowInfo>&,
                                                                                  const std::shared_ptr<HTSectionInfo>&)
    {
        return true;
    }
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
    // 0, the fade, unless a delegate says otherwise.
    virtual int notificationCenterTableViewControllerInsertionAnimationForRowInSection(HTNCTableViewController&,
                                                                                       const std::shared_ptr<HTRowInfo>&,
                                                                                       const std::shared_ptr<HTSectionInfo>&)
    {
        return 0;
    }
    virtual int notificationCenterTableViewControllerRemovalAnimationForRowInSection(HTNCTableViewController&,
                                                                                     const std::shared_ptr<HTRowInfo>&,
                                                                                     const std::shared_ptr<HTSectionInfo>&)
    {
        return 0;
    }
    virtual int notificationCenterTableViewControllerReplacementAnimationForRowInSection(HTNCTableViewController&,
                                                                                         const std::shared_ptr<HTRowInfo>&,
                                                                                         const std::shared_ptr<HTSectionInfo>&)
    {
        return 0;
    }
};

// The notification table: ordered section infos and, per section identifier, ordered row infos,
// shown in a table view whose headers and cells the infos name, fill and measure. Infos are found
// by equality, so a new info for the same section or bulletin stands for the one held. Main thread
// only.
class HTNCTableViewController : public PWViewController, public PWTableViewDataSource {
public:
    HTNCTableViewController();

    std::shared_ptr<HTNCTableViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTNCTableViewControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<PWTableView> tableView();

    std::vector<std::shared_ptr<HTSectionInfo>> orderedSections() const { return sections_; }
    std::optional<std::vector<std::shared_ptr<HTRowInfo>>> rowsInSectionWithIdentifier(const std::string& identifier) const;
    bool hasContent() const;

    void insertSectionBeforeSection(const std::shared_ptr<HTSectionInfo>& section, const std::shared_ptr<HTSectionInfo>& before);
    void removeSection(const std::shared_ptr<HTSectionInfo>& section);
    void moveSectionBeforeSection(const std::shared_ptr<HTSectionInfo>& section, const std::shared_ptr<HTSectionInfo>& before);
    void replaceWithSectionSection(const std::shared_ptr<HTSectionInfo>& section, const std::shared_ptr<HTSectionInfo>& old);
    void reorderSections(const std::vector<std::shared_ptr<HTSectionInfo>>& sections);
    void insertRowBeforeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& before,
                                     const std::shared_ptr<HTSectionInfo>& section);
    // Without a row, the whole section.
    void removeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section);
    void replaceWithRowRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& old,
                                    const std::shared_ptr<HTSectionInfo>& section);
    std::shared_ptr<PWView> viewForRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section) const;
    std::shared_ptr<PWView> viewForSection(const std::shared_ptr<HTSectionInfo>& section) const;

    void invalidateData();
    void performOperationsWithoutAnimation(const std::function<void()>& operations);
    void reloadTableViewDataIfNecessary();
    void invalidateCachedLayoutData();
    FNRect tableViewFrame() const;
    void setTableViewFrame(const FNRect& frame);
    int layoutMode() const;
    // A tap on the row (its default action).
    bool selectRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section);
    // The table reloads on the next turn of the main queue after changes, once for all of them.
    void setNeedsReload();

    // PWViewController
    void loadView() override;
    // PWTableViewDataSource
    std::size_t numberOfSectionsInTableView(PWTableView&) override;
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override;
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    std::shared_ptr<PWTableViewHeaderFooterView> tableViewViewForHeaderInSection(PWTableView& table, std::size_t section) override;
    double tableViewHeightForHeaderInSection(PWTableView&, std::size_t section) override;
    bool tableViewShouldHighlightRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;

private:
    std::ptrdiff_t indexOfSection(const HTSectionInfo& section) const;
    std::shared_ptr<HTRowInfo> rowAtIndexPath(const FNIndexPath& indexPath) const;
    std::shared_ptr<PWView> dequeueViewForInfo(PWTableView& table, HTInterfaceItemInfo& info, bool header) const;

    std::vector<std::shared_ptr<HTSectionInfo>> sections_;
    std::map<std::string, std::vector<std::shared_ptr<HTRowInfo>>> rows_;
    bool needsReload_ = true;
    bool reloadScheduled_ = false;
    unsigned batchDepth_ = 0;
    std::weak_ptr<HTNCTableViewControllerDelegate> delegate_;
};
