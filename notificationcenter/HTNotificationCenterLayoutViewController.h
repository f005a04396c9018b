/*
 * Joins three jobs: choosing and laying out the pages, keeping the Today model, and answering the
 * columns and the edit screen from that model. Data sources report datums through the observer
 * callbacks; the controller keeps them in maps by identifier and passes the enabled ones to a
 * column. The columns and the edit screen ask back through the delegate methods for sections,
 * order and enabled state, and edits go to the archive. The columns get their delegate only once
 * the archive is loaded, so their questions don't arrive before it.
 */
#pragma once

#include "notificationcenter/HTModeViewController.h"
#include "notificationcenter/HTNCColumnViewController.h"
#include "notificationcenter/HTNotificationCenterWidgetHost.h"
#include "notificationcenter/HTTodayViewController.h"
#include "notificationcenter/HTTodayViewSettingsViewController.h"
#include "notificationui/NZDataSourceManager.h"
#include "toolkit/PWViewController.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Both types appear below only inside shared_ptr, so a declaration is enough here. An inline body
// that called into one of them would need its full header.
class FNQueue;
class HTTodayViewArchive;

class HTNotificationSeparatorView;
class HTNotificationsViewController;
class HTWidgetHandlingNCColumnViewController;
class HTWidgetViewController;

// Chooses the notification centre's pages for the device, the orientation and the lock state, and
// lays them out in one column (the pager pages between Today and notifications) or, on large
// tablets, in two (the Today column beside a pager of Widgets and notifications). Every page hands
// its bulletin actions here, and they go on to the sheet. Main thread only.
class HTNotificationCenterLayoutViewController : public PWViewController,
                                                 public HTBulletinActionHandler,
                                                 public HTModeViewControllerDelegate,
                                                 public HTTodayViewControllerDelegate,
                                                 public HTTodayViewSettingsViewControllerDelegate,
                                                 public NZSnippetDataSourceObserver,
                                                 public NZWidgetDataSourceObserver {
public:
    // Bits of the two-column mask: two columns in the tall, and in the wide, layout modes.
    static constexpr int kTwoColumnsWhenTall = 1 << 0;
    // The bits equal the layouts they permit: 1 is also TwoColumnsTall and 2 is also
    // TwoColumnsWide. A mask of 3 permits both, and 0 keeps one column everywhere. Renumbering
    // either set alone would break that match.
    static constexpr int kTwoColumnsWhenWide = 1 << 1;
    // The column layout of a pass.
    enum ColumnLayout : int { OneColumn = 0, TwoColumnsTall = 1, TwoColumnsWide = 2 };

    // Takes a mask of the two-column bits, not a ColumnLayout value: 3 is a valid mask but no
    // layout. No shared_ptr owns the object while the constructor runs, so work that hands out
    // self() has to wait until construction is over.
    explicit HTNotificationCenterLayoutViewController(int supportedLayoutModes);
    ~HTNotificationCenterLayoutViewController() override;
    // Returns the controller under shared ownership, which self() and the presentation context
    // callback depend on. On an instance without a shared_ptr owner, shared_from_this() throws
    // std::bad_weak_ptr.
    static std::shared_ptr<HTNotificationCenterLayoutViewController> initForNotificationCenterLayoutMode(int supportedLayoutModes);

    int layoutMode() const;
    int supportedNotificationCenterLayoutModes() const { return supportedNotificationCenterLayoutModes_; }
    int lastPresentedNotificationCenterLayoutMode() const { return lastPresentedNotificationCenterLayoutMode_; }
    // These accessors return references to the members and never create a page, so the pointer can
    // be null. Code that keeps a page across a new choice of pages needs its own copy of the
    // shared_ptr, because the reference follows the member when it is replaced.
    const std::shared_ptr<HTModeViewController>& modeViewController() const { return modeViewController_; }
    const std::shared_ptr<HTNotificationsViewController>& notificationsViewController() const { return notificationsViewController_; }
    const std::shared_ptr<HTTodayViewController>& todayViewController() const { return todayViewController_; }
    const std::shared_ptr<HTWidgetHandlingNCColumnViewController>& widgetsViewController() const { return widgetsViewController_; }
    const std::shared_ptr<HTNotificationSeparatorView>& topSeparatorView() const { return topSeparatorView_; }

    // The Today and Widgets columns that exist; none is made by asking.
    std::vector<std::shared_ptr<HTWidgetHandlingNCColumnViewController>> widgetHandlingViewControllers() const;
    std::shared_ptr<HTWidgetHandlingNCColumnViewController> widgetHandlingViewControllerForWidgetWithIdentifier(const std::string& identifier) const;
    // The pager's selected page and, in two columns, the Today column.
    std::vector<std::shared_ptr<PWViewController>> visibleContentViewControllers() const;
    // The harness's scroll test on a page's table: the Today column's with the widgets (chosen
    // first in one column), else the notifications page's, chosen first. A page without a table
    // fails the test.
    void runScrollTestIterationsDeltaUseAAGView(const std::string& test, int iterations, int delta, bool useAAGView);

    // Both handlers are held weakly, so the getters return null once the handler's owners have
    // released it. A caller has to check before use.
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetDelegate() const { return widgetDelegate_.lock(); }
    void setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate);
    std::shared_ptr<HTBulletinActionHandler> bulletinActionHandler() const { return bulletinActionHandler_.lock(); }
    // Storing the pointer is enough: the pages hand their actions to this controller, so a new
    // handler takes effect without touching them.
    void setBulletinActionHandler(const std::shared_ptr<HTBulletinActionHandler>& handler) { bulletinActionHandler_ = handler; }
    void _backgroundContrastDidChange();

    // Whether the pages may show in the lock state now.
    bool _widgetPagesAvailable() const;
    bool _notificationsPageAvailable() const;
    // Answers a ColumnLayout value as an int. _isTwoColumnLayout() asks anew each time instead of
    // reading a stored mode, so its answer can change between two calls, for instance across a
    // rotation.
    int _notificationCenterLayoutModeForCurrentState() const;
    // Chooses the pages; answers whether anything changed.
    bool _needsLayoutAfterLoadingContentViewControllers();
    // Makes the same choice of pages but drops the answer. A caller that must know whether to lay
    // out again has to call _needsLayoutAfterLoadingContentViewControllers() itself.
    void _loadContentViewControllers() { _needsLayoutAfterLoadingContentViewControllers(); }

    // PWViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    // HTBulletinActionHandler
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>& completion) override;
    // HTModeViewControllerDelegate
    FNEdgeInsets contentInsetsForModeViewController(const HTModeViewController& modeViewController) override;
    // HTWidgetHandlingNCColumnViewControllerDelegate
    std::vector<std::string> orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(
        const HTWidgetHandlingNCColumnViewController& column) override;
    // The columns and the edit screen both get their answer from
    // _isElementWithIdentifierEnabled(), so they can't disagree about a widget at the same moment.
    // The delegate overridden here is not a direct base of the class; one of the listed delegates
    // brings it in.
    bool isInterfaceItemWithIdentifierEnabled(const std::string& identifier) override { return _isElementWithIdentifierEnabled(identifier); }
    void widgetHandlingNCColumnViewControllerVisibleContentDidChange(HTWidgetHandlingNCColumnViewController& column) override;
    // No widget connects while the edit screen shows.
    bool widgetHandlingNCColumnViewControllerShouldRequestWidgetRemoteViewControllers(HTWidgetHandlingNCColumnViewController&) override
    {
        // The flag is read at each question. A column that was refused gets a yes only by asking
        // again after the edit screen has begun to dismiss.
        return !presentingEditView_;
    }
    void widgetHandlingNCColumnViewControllerRequestsEnablingForDebuggingWidgetsWithIdentifiers(HTWidgetHandlingNCColumnViewController& column,
                                                                                            const std::set<std::string>& identifiers) override;
    // HTTodayViewControllerDelegate
    void todayViewControllerVisibleContentIsClipping(const HTTodayViewController& column, bool clipping) override;
    std::shared_ptr<PWViewController> presentationContextDefininingViewControllerForTodayViewController(const HTTodayViewController&) override
    {
        // The context is this whole controller, whichever column layout is in use.
        return shared_from_this_as<PWViewController>();
    }
    std::shared_ptr<HTSnippetSectionInfo> todaySectionInfoForTodayViewController(const HTTodayViewController&) override
    {
        // Null until the model has made the section, as the member starts empty. The section for
        // tomorrow below behaves the same way.
        return todaySectionInfo_;
    }
    std::vector<std::string> childSectionIdentifiersForTodayViewController(const HTTodayViewController&) override;
    std::shared_ptr<HTSnippetSectionInfo> todayViewControllerChildSectionInfoForIdentifier(const HTTodayViewController&,
                                                                                         const std::string& identifier) override;
    std::vector<std::shared_ptr<NZSnippetDatum>> todayViewControllerSnippetsForChildSectionWithIdentifier(const HTTodayViewController&,
                                                                                                         const std::string& identifier) override;
    std::shared_ptr<HTSnippetSectionInfo> tomorrowSectionInfoForTodayViewController(const HTTodayViewController&) override
    {
        return tomorrowSectionInfo_;
    }
    // NZSnippetDataSourceObserver: datums of observed sources are kept and, while their parent
    // section is enabled, handed to the Today column.
    void snippetDataSourceReplaceWithDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                           const std::shared_ptr<NZSnippetDatum>& datum) override;
    void snippetDataSourceRemoveDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                      const std::shared_ptr<NZSnippetDatum>& datum) override;
    // NZWidgetDataSourceObserver: widget datums are kept; enabled ones go to their target column,
    // the others wait as disabled items of the edit screen.
    void widgetDataSourceReplaceWithDatum(const std::shared_ptr<NZWidgetDataSource>& dataSource,
                                          const std::shared_ptr<NZWidgetDatum>& datum) override;
    void widgetDataSourceRemoveDatum(const std::shared_ptr<NZWidgetDataSource>& dataSource, const std::shared_ptr<NZWidgetDatum>& datum) override;
    // HTTodayViewSettingsViewControllerDelegate: the edit screen edits the Today archive.
    int layoutModeForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) override { return layoutMode(); }
    // The optional separates having no answer from a group that is there with zero items, so test
    // it before reading the list. The same holds for the list of groups below.
    std::optional<Items> todayViewSettingsViewControllerInterfaceItemsForGroup(const HTTodayViewSettingsViewController&,
                                                                              const std::string& group) override;
    void todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(const HTTodayViewSettingsViewController&, const Items& items,
                                                                       const std::string& group) override;
    // This callback and the next have to come in pairs. A present without its dismiss would leave
    // the flag set, and every later question about connecting widgets would be answered with no.
    void todayViewSettingsViewControllerWillPresent(const HTTodayViewSettingsViewController&) override { presentingEditView_ = true; }
    void todayViewSettingsViewControllerWillDismiss(const HTTodayViewSettingsViewController&) override { presentingEditView_ = false; }
    std::optional<std::vector<std::string>> groupsForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) override;
    std::string todayViewSettingsViewControllerDefaultGroupForInterfaceItem(const HTTodayViewSettingsViewController&,
                                                                           const HTInterfaceItemInfo& item) override;
    Items disabledInterfaceItemsForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) override;
    bool todayViewSettingsViewControllerCanReorderInterfaceItem(const HTTodayViewSettingsViewController&, const HTInterfaceItemInfo& item) override;
    bool todayViewSettingsViewControllerIsInterfaceItemWithIdentifierEnabled(const HTTodayViewSettingsViewController&,
                                                                             const std::string& identifier) override
    {
        return _isElementWithIdentifierEnabled(identifier);
    }
    bool todayViewSettingsViewControllerIsInterfaceItemWithIdentifierNew(const HTTodayViewSettingsViewController&,
                                                                         const std::string& identifier) override;
    bool todayViewSettingsViewControllerSetEnabledForInterfaceItems(const HTTodayViewSettingsViewController&, bool enabled,
                                                                   const Items& items) override;
    void todayViewSettingsViewControllerAcknowledgeInterfaceItems(const HTTodayViewSettingsViewController&, const Items& items) override;

    // The Today model: the archive once observation began, the sections of the snippet sources.
    const std::shared_ptr<HTTodayViewArchive>& archive() const { return archive_; }
    bool _isElementWithIdentifierEnabled(const std::string& identifier) const;
    bool _setEnabledForElementWithIdentifier(bool enabled, const std::string& identifier);
    bool _isElementWithIdentifierKnown(const std::string& identifier) const;
    bool presentingEditView() const { return presentingEditView_; }

private:
    // The cast is not checked at run time, so T has to be a type this object really is. The result
    // shares ownership: a stored callback that captures it keeps the controller alive, which a
    // weak pointer, as _countNewWidgetsStep() takes, avoids.
    template <typename T> std::shared_ptr<T> shared_from_this_as() { return std::static_pointer_cast<T>(shared_from_this()); }
    std::shared_ptr<HTNotificationCenterLayoutViewController> self() { return shared_from_this_as<HTNotificationCenterLayoutViewController>(); }
    // Tells whether two columns are possible at all, not whether they show now. With a mask of 2
    // this is true in tall modes too, although two columns then apply only to the wide ones.
    bool _managesTwoColumns() const { return supportedNotificationCenterLayoutModes_ != 0; }
    bool _isTwoColumnLayout() const { return _notificationCenterLayoutModeForCurrentState() != OneColumn; }
    // Being non-const, these three can fill the member they return, which the public accessors of
    // nearly the same name can't. Use the public ones where asking must not bring a page into
    // being.
    const std::shared_ptr<HTTodayViewController>& _todayViewController();
    const std::shared_ptr<HTWidgetHandlingNCColumnViewController>& _widgetsViewController();
    const std::shared_ptr<HTNotificationsViewController>& _notificationsViewController();
    void _setUpColumnViewController(const std::shared_ptr<HTNCColumnViewController>& column, const char* titleKey);
    void _setUpWidgetHandlingNCColumnViewController(const std::shared_ptr<HTWidgetHandlingNCColumnViewController>& column,
                                                    const char* titleKey);
    void _repopulateWidgetHandlingViewController(const std::shared_ptr<HTWidgetHandlingNCColumnViewController>& column);
    void _layoutTodayViewControllerIfNecessary();
    void _layoutModeViewController();
    // The Today model.
    void _beginObservingDataSourcesIfNecessary();
    void _snippetDataSourcesDidChange(const NZDataSourceManager::SnippetDataSources& dataSources);
    void _startObservingSnippetDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource);
    void _stopObservingSnippetDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource);
    // A snippet datum is handed on according to its parent section's state, while a widget is
    // judged by its own identifier. That is why this test stands beside
    // _isElementWithIdentifierEnabled().
    bool _isParentElementEnabledForElementWithID(const std::string& identifier) const;
    std::shared_ptr<HTSnippetSectionInfo> _snippetSectionInfoForElementWithIdentifier(const std::string& identifier) const;
    // As const lookups, this and _targetViewControllerForWidgetDatum() can't call the non-const
    // page getters above. They choose among columns that exist, so be ready for null.
    std::shared_ptr<HTWidgetHandlingNCColumnViewController> _widgetHandlingViewControllerForGroup(const std::string& group) const;
    // The widget half of the Today model.
    void _widgetDataSourcesDidChange(const NZDataSourceManager::WidgetDataSources& dataSources);
    std::shared_ptr<HTWidgetHandlingNCColumnViewController> _targetViewControllerForWidgetDatum(const NZWidgetDatum& datum) const;
    bool _shouldPublishWidgetDatum(const NZWidgetDatum& datum) const;
    std::string _defaultGroupForInterfaceItemWithIdentifier(const std::string& identifier) const;
    void _calculateAndPostNewWidgetsCount();
    // Progress of a count done in steps. next is the index to go on from: with 5 datums and next
    // at 3, indexes 3 and 4 remain. The vector is the count's own, so changes to the controller's
    // maps while it runs don't shift the indexes.
    struct NewWidgetsCount {
        std::vector<std::shared_ptr<NZWidgetDatum>> datums;
        std::size_t next = 0;
        std::int64_t count = 0;
    };
    // Static and given a weak pointer, so a step waiting to run doesn't keep the controller alive;
    // a step has to lock it, and null means the controller is gone. The steps share one tally
    // through the shared_ptr, which can outlive the call that began it.
    static void _countNewWidgetsStep(const std::weak_ptr<HTNotificationCenterLayoutViewController>& weak,
                                     const std::shared_ptr<NewWidgetsCount>& count);
    // When one column shows both groups, one group's new order covers only part of that column.
    // The order is therefore held by group; with one of the two in, the set is not yet complete.
    void _reorderHeldGroupsIfComplete(const Items& items, const std::string& group);
    // Opts the widget's extension in or out; false without a datum or extension.
    bool _setWidgetExtensionOptedIn(bool enabled, const std::string& identifier);
    // The battery widget.
    void _beginObservingBatteryDevices();
    bool _shouldPublishBatteryWidget() const;
    void _batteryDevicesDidChange();
    void _publishBatteryWidget();
    // The three values describe one split of the same width. Take them from a single
    // _columnGeometry() call, since mixing values from before and after a size change could make
    // the columns overlap or leave a gap.
    struct Geometry {
        double margin, pagerWidth, todayWidth;
    };
    Geometry _columnGeometry() const;

    std::shared_ptr<HTTodayViewController> todayViewController_;
    std::shared_ptr<HTWidgetHandlingNCColumnViewController> widgetsViewController_;
    int supportedNotificationCenterLayoutModes_ = 0;
    // -1 matches none of the ColumnLayout values 0, 1 and 2, so a comparison with the current
    // layout can't come out equal before a layout has been recorded here.
    int lastPresentedNotificationCenterLayoutMode_ = -1;
    // Loaded by the Today model; until then the columns get no delegate.
    bool archiveLoaded_ = false;
    std::shared_ptr<HTNotificationSeparatorView> topSeparatorView_;
    bool presentingEditView_ = false;
    std::shared_ptr<HTTodayViewArchive> archive_;
    std::shared_ptr<FNQueue> archiveWriteQueue_;
    std::vector<std::string> defaultEnabledIDs_;
    // Snippets and widgets have separate pairs of source and datum maps, so each half of the model
    // looks up in its own pair. An identifier occurs once per map, which leaves room for one
    // current datum under it.
    std::map<std::string, std::shared_ptr<NZSnippetDataSource>> identifiersToSnippetDataSources_;
    // Datums of disabled sections stay here too, so switching a section on can deliver them
    // without waiting for the source to report again.
    std::map<std::string, std::shared_ptr<NZSnippetDatum>> identifiersToDatums_;
    std::map<std::string, std::shared_ptr<NZWidgetDataSource>> identifiersToWidgetDataSources_;
    std::map<std::string, std::shared_ptr<NZWidgetDatum>> identifiersToWidgetDatums_;
    // The edit screen's reorders held while one column shows both groups, by group.
    std::optional<std::map<std::string, Items>> groupNamesToPendingOrderedInterfaceItems_;
    // An optional, so no token value, not even 0, has to be reserved to mean that there is no
    // registration.
    std::optional<int> batteryAlwaysAvailableToken_;
    // Leads from a source to its datums, which the datum maps can't do by key. A source with
    // datums d1 and d2 has the entry {d1, d2}, the identifiers to look up when that source goes
    // away.
    std::map<std::string, std::vector<std::string>> dataSourceIdentifiersToDatumIdentifiers_;
    // A disabled widget has its datum in identifiersToWidgetDatums_ and its edit screen item here,
    // so a change of its enabled state concerns this map as well as the column.
    std::map<std::string, std::shared_ptr<HTInterfaceItemInfo>> identifiersToDisabledInterfaceItems_;
    std::map<std::string, std::shared_ptr<HTSnippetSectionInfo>> identifiersToChildSections_;
    std::shared_ptr<HTSnippetSectionInfo> todaySectionInfo_;
    std::shared_ptr<HTSnippetSectionInfo> tomorrowSectionInfo_;
    std::weak_ptr<HTWidgetViewControllerDelegate> widgetDelegate_;
    std::weak_ptr<HTBulletinActionHandler> bulletinActionHandler_;
    std::shared_ptr<HTNotificationsViewController> notificationsViewController_;
    // Members are destroyed in reverse order of declaration, so the pager's reference is released
    // before those to the pages above.
    std::shared_ptr<HTModeViewController> modeViewController_;
};
