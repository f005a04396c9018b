#pragma once

#include "toolkit/PWTableView.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTInterfaceItemInfo;
class HTNotificationCenterNavigationBarBackgroundView;
class HTTodayViewSettingsViewController;
class PWBarButtonItem;
class PWButton;
class PWLabel;
class PWNavigationBar;
class PWNavigationController;
class PWTableViewController;
class _PWBackdropView;

// What the Today edit screen asks of the Today model, and where it stores the user's choice.
class HTTodayViewSettingsViewControllerDelegate {
public:
    using Items = std::vector<std::shared_ptr<HTInterfaceItemInfo>>;

    virtual ~HTTodayViewSettingsViewControllerDelegate() = default;
    // 0 phone tall, 1 phone wide, 2 tablet tall, 3 tablet wide.
    virtual int layoutModeForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) = 0;
    virtual std::optional<Items> todayViewSettingsViewControllerInterfaceItemsForGroup(const HTTodayViewSettingsViewController&,
                                                                                      const std::string& group) = 0;
    virtual void todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(const HTTodayViewSettingsViewController&,
                                                                               const Items& items, const std::string& group) = 0;
    virtual void todayViewSettingsViewControllerWillPresent(const HTTodayViewSettingsViewController&) {}
    virtual void todayViewSettingsViewControllerWillDismiss(const HTTodayViewSettingsViewController&) {}
    // None: the Today group alone.
    virtual std::optional<std::vector<std::string>> groupsForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&)
    {
        return std::nullopt;
    }
    virtual Items disabledInterfaceItemsForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) { return {}; }
    virtual bool todayViewSettingsViewControllerCanReorderInterfaceItem(const HTTodayViewSettingsViewController&,
                                                                       const HTInterfaceItemInfo&)
    {
        return true;
    }
    virtual std::string todayViewSettingsViewControllerDefaultGroupForInterfaceItem(const HTTodayViewSettingsViewController&,
                                                                                   const HTInterfaceItemInfo&)
    {
        return {};
    }
    virtual bool todayViewSettingsViewControllerIsInterfaceItemWithIdentifierEnabled(const HTTodayViewSettingsViewController&,
                                                                                     const std::string&)
    {
        return false;
    }
    virtual bool todayViewSettingsViewControllerIsInterfaceItemWithIdentifierNew(const HTTodayViewSettingsViewController&,
                                                                                 const std::string&)
    {
        return false;
    }
    virtual bool todayViewSettingsViewControllerSetEnabledForInterfaceItems(const HTTodayViewSettingsViewController&, bool,
                                                                           const Items&)
    {
        return false;
    }
    virtual void todayViewSettingsViewControllerAcknowledgeInterfaceItems(const HTTodayViewSettingsViewController&, const Items&) {}
};

// The Today edit screen: a table always editing, with one section of enabled items per group
// (Today, and Widgets when the centre shows two columns) and a last section of disabled ones.
// Insert enables, delete disables, dragging reorders; the Today summary stays first, traffic
// conditions right after it and the Tomorrow summary last. Done stores the state, then the order;
// Cancel (or the centre going away) stores nothing. Both acknowledge the items as seen. Main
// thread only.
class HTTodayViewSettingsViewController : public PWViewController, public PWTableViewDataSource {
public:
    using Items = HTTodayViewSettingsViewControllerDelegate::Items;

    static constexpr const char* kTodayGroup = "TodayGroup";
    static constexpr const char* kWidgetGroup = "WidgetGroup";
    static constexpr const char* kDisabledKey = "Disabled";
    static constexpr const char* kWaymarkIdentifier = "com.varnel.Waymark";
    // How long the screen waits for the significant-locations service before it loads.
    static constexpr double kWaymarkAvailabilityTimeout = 0.1;

    // Builds the screen, asks whether traffic conditions may show (waiting at most 100 ms; a later
    // answer is dropped), loads the items and hands the screen to the completion.
    static void makeWithSettingsViewControllerDelegateCompletion(
        const std::shared_ptr<HTTodayViewSettingsViewControllerDelegate>& delegate,
        std::function<void(const std::shared_ptr<HTTodayViewSettingsViewController>&)> completion);
    ~HTTodayViewSettingsViewController() override;

    std::shared_ptr<HTTodayViewSettingsViewControllerDelegate> settingsViewControllerDelegate() const { return delegate_.lock(); }
    const std::vector<std::string>& groupIDs() const { return groupIDs_; }
    const Items& enabledTodayItems() const { return enabledTodayItems_; }
    const Items& enabledWidgetItems() const { return enabledWidgetItems_; }
    const Items& disabledItems() const { return disabledItems_; }
    bool waymarkIsAvailable() const { return waymarkIsAvailable_; }

    // The panel that holds the bar and the table (the whole view on a phone).
    std::shared_ptr<PWView> navigationView() const;
    const std::shared_ptr<PWNavigationController>& navigationController() const { return navigationController_; }
    std::shared_ptr<PWNavigationBar> navigationBar() const;
    std::shared_ptr<PWLabel> titleLabel() const;
    const std::shared_ptr<PWBarButtonItem>& cancelItem() const { return cancelItem_; }
    const std::shared_ptr<PWBarButtonItem>& doneItem() const { return doneItem_; }
    const std::shared_ptr<PWTableView>& tableView() const { return tableView_; }
    // The navigation controller's one page: the table's own controller.
    const std::shared_ptr<PWTableViewController>& tableViewController() const { return tableViewController_; }

    std::size_t _sectionIndexForGroupKey(const std::string& group) const;
    std::shared_ptr<HTInterfaceItemInfo> _interfaceItemForIndexPath(const FNIndexPath& indexPath) const;

    // PWViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // PWTableViewDataSource
    std::size_t numberOfSectionsInTableView(PWTableView&) override;
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override;
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    std::shared_ptr<PWTableViewHeaderFooterView> tableViewViewForHeaderInSection(PWTableView& table, std::size_t section) override;
    double tableViewHeightForHeaderInSection(PWTableView&, std::size_t section) override;
    bool tableViewShouldHighlightRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return false; }
    bool tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return true; }
    int tableViewEditingStyleForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(PWTableView&, const FNIndexPath&) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(PWTableView& table, int style, const FNIndexPath& indexPath) override;
    bool tableViewCanMoveRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    std::shared_ptr<FNIndexPath> tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(
        PWTableView&, const FNIndexPath& from, const FNIndexPath& proposed) override;
    void tableViewMoveRowAtIndexPathToIndexPath(PWTableView&, const FNIndexPath& from, const FNIndexPath& to) override;
    void tableViewDidEndReorderingRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(PWTableView&, const std::shared_ptr<PWTableViewCell>& cell,
                                                   const FNIndexPath& indexPath) override;

private:
    explicit HTTodayViewSettingsViewController(std::shared_ptr<HTTodayViewSettingsViewControllerDelegate> delegate);
    void _buildNavigation();
    void _loadInterfaceItems();
    int _layoutMode() const;
    std::optional<std::string> _titleForHeaderInSection(std::size_t section) const;
    std::size_t _disabledSection() const { return groupIDs_.size(); }
    Items* _interfaceItemsInSection(std::size_t section);
    const Items* _interfaceItemsInSection(std::size_t section) const;
    Items* _enabledItemsForGroupID(const std::string& group);
    std::size_t _indexForInsertingItem(const std::shared_ptr<HTInterfaceItemInfo>& item, const Items& items) const;
    std::size_t _indexOfFirstEnabledWidgetInSection(std::size_t section) const;
    long _indexOfLastEnabledWidgetInSection(std::size_t section) const;
    bool _isFixedSnippetsItem(const std::shared_ptr<HTInterfaceItemInfo>& item) const;
    bool _isPresentAndEnabled(const std::shared_ptr<HTInterfaceItemInfo>& item) const;
    bool _isNewInterfaceItem(const HTInterfaceItemInfo& item) const;
    int _compareInterfaceItemConsideringIsNew(const HTInterfaceItemInfo& first, const HTInterfaceItemInfo& second) const;
    void _enableItemAtIndexPath(const FNIndexPath& indexPath, PWTableView& table);
    void _disableItemAtIndexPath(const FNIndexPath& indexPath, PWTableView& table);
    void _cancelWidgetsSettings();
    void _dismissWidgetsSettings();
    void _saveInterfaceItemsState();
    void _saveInterfaceItemsArrangement();
    void _acknowledgeInterfaceItemsAndResetNewWidgetsCount();
    void _dismiss();

    // Weak: the delegate presents the screen and so outlives it; a strong one would keep both alive.
    const std::weak_ptr<HTTodayViewSettingsViewControllerDelegate> delegate_;
    std::vector<std::string> groupIDs_;
    Items enabledTodayItems_, enabledWidgetItems_, disabledItems_;
    std::shared_ptr<HTInterfaceItemInfo> todayItem_, tomorrowItem_, waymarkItem_;
    bool waymarkIsAvailable_ = false;
    bool dismissing_ = false;
    bool insetRaised_ = false;
    std::shared_ptr<_PWBackdropView> backgroundView_;
    // The bar with Cancel and Done over the table, whose controller is its one page.
    std::shared_ptr<PWNavigationController> navigationController_;
    std::shared_ptr<PWTableViewController> tableViewController_;
    std::shared_ptr<HTNotificationCenterNavigationBarBackgroundView> barBackgroundView_;
    std::shared_ptr<PWBarButtonItem> cancelItem_, doneItem_;
    std::shared_ptr<PWTableView> tableView_;
};
