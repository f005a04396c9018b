#pragma once

#include "notificationcenter/HTNCColumnViewController.h"
#include "notificationcenter/HTNotificationCenterWidgetHost.h"
#include "notificationcenter/HTWidgetViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HTInterfaceItemInfo;
class HTSectionInfo;
class LaunchStatsClient;
class HTWidgetHandlingNCColumnViewController;
class HTWidgetHandlingNCTableViewController;
class HTWidgetSectionInfo;
class HTWidgetViewController;
class NZWidgetDatum;

// Names the order of a widget column's top-level items (the Today model).
class HTWidgetHandlingNCColumnViewControllerDelegate {
public:
    virtual ~HTWidgetHandlingNCColumnViewControllerDelegate() = default;
    virtual std::vector<std::string> orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(
        const HTWidgetHandlingNCColumnViewController& column) = 0;
    // Whether the Today archive holds the item enabled.
    virtual bool isInterfaceItemWithIdentifierEnabled(const std::string&) { return false; }
    // A widget row was added or removed.
    virtual void widgetHandlingNCColumnViewControllerVisibleContentDidChange(HTWidgetHandlingNCColumnViewController&) {}
    // Whether the column's widgets may connect now.
    virtual bool widgetHandlingNCColumnViewControllerShouldRequestWidgetRemoteViewControllers(HTWidgetHandlingNCColumnViewController&)
    {
        return true;
    }
    // Enables the widgets in the archive and publishes their data (which comes back as datums).
    virtual void widgetHandlingNCColumnViewControllerRequestsEnablingForDebuggingWidgetsWithIdentifiers(
        HTWidgetHandlingNCColumnViewController&, const std::set<std::string>&)
    {
    }
};

// A notification-centre column of widget rows for one group: the Widgets page, and the base of the
// Today page. It keeps the identifier order its delegate names and carries the widgets' delegate.
// Main thread only.
class HTWidgetHandlingNCColumnViewController : public HTNCColumnViewController,
                                               public HTNotificationCenterWidgetHost,
                                               public HTWidgetViewControllerDelegate {
public:
    static constexpr const char* kWidgetGroup = "WidgetGroup";
    static constexpr double kEnablingTimeout = 10.0;

    virtual std::string _representedGroup() const { return kWidgetGroup; }

    // HTNCColumnViewController: the widgets' headers float over their rows.
    void viewDidLoad() override;

    std::shared_ptr<HTWidgetHandlingNCColumnViewControllerDelegate> delegate() const { return delegate_.lock(); }
    // A new delegate is asked at once for the identifier order.
    void setDelegate(const std::shared_ptr<HTWidgetHandlingNCColumnViewControllerDelegate>& delegate);
    const std::vector<std::string>& topLevelInterfaceItemIdentifierOrder() const { return topLevelInterfaceItemIdentifierOrder_; }
    void reloadSortOrder() override;

    // The widget filed under the identifier among the column's rows, or none.
    std::shared_ptr<HTWidgetViewController> widgetWithIdentifier(const std::string& identifier) const;
    // With request handling off: forgets the order, asks for it again, reloads the table and hands
    // the column to the block. Nothing happens without a block.
    void invalidateDataAndRepopulateWithBlock(const std::function<void(const std::shared_ptr<HTWidgetHandlingNCColumnViewController>&)>& block);

    // A widget datum arrived or changed: its widget gets its row, keeping its view controller.
    void widgetDataSourceReplaceWithDatum(const std::shared_ptr<NZWidgetDatum>& datum);
    void widgetDataSourceRemoveDatum(const std::shared_ptr<NZWidgetDatum>& datum);
    // The edit screen's item for a widget datum (its row), none for anything else.
    static std::shared_ptr<HTInterfaceItemInfo> interfaceItemForDatumFromDataSourceWithIdentifier(const std::shared_ptr<FNObject>& datum,
                                                                                               const std::string& dataSourceIdentifier);
    // After an edit: the table's sections follow the new order, widgets it no longer lists
    // leave, and the enabled items' widgets come in.
    virtual void didReorderInterfaceItemsInGroup(const std::vector<std::shared_ptr<HTInterfaceItemInfo>>& items, const std::string& group);
    // Asks the delegate to enable the widgets and answers, within 10 s, whether all arrived.
    void _enableWidgetsWithIdentifiersCompletion(const std::set<std::string>& identifiers, std::function<void(bool)> completion);
    void enableAllWidgets(std::function<void(bool)> completion);
    // Stably by the items' own order (Today, traffic conditions, the rest, Tomorrow), the rest by
    // the group order, unlisted identifiers last.
    void _sortInterfaceItems(std::vector<std::shared_ptr<HTInterfaceItemInfo>>& items) const;
    std::set<std::string> knownWidgetIdentifiers() const;
    // The widgets that have rows now.
    std::set<std::string> visibleWidgetIDs() const;
    // Refreshes the widgets (all with rows when none are named) while the notification centre is
    // hidden, so that it opens on fresh snapshots: each connects, updates, is shown off screen,
    // captured and disconnected, the launch statistics hearing when each starts and ends. The
    // completion hears the identifiers at once.
    void updateWidgetsWithIdentifiersLaunchStatsCompletion(const std::vector<std::string>& identifiers,
                                                          const std::shared_ptr<LaunchStatsClient>& launchStats,
                                                          std::function<void(const std::vector<std::string>&)> completion);
    void _refreshWidgetLaunchStatsCompletion(const std::shared_ptr<HTWidgetViewController>& widget,
                                             const std::shared_ptr<LaunchStatsClient>& launchStats, std::function<void(bool)> completion);

    // HTWidgetViewControllerDelegate
    std::shared_ptr<FNExtension> extensionForWidget(const std::shared_ptr<HTWidgetViewController>& widget) override;
    void contentAvailabilityDidChangeForWidget(const std::shared_ptr<HTWidgetViewController>& widget) override;
    int activeLayoutModeForWidget(const std::shared_ptr<HTWidgetViewController>&) override { return layoutMode(); }
    // The delegate's answer (yes without one).
    bool shouldRequestWidgetRemoteViewControllers() override;
    // Go on to the widgets' delegate (the notification centre).
    void widgetRequestsLaunchOfURL(const std::shared_ptr<HTWidgetViewController>& widget, const std::string& url) override;
    void remoteViewControllerDidConnectForWidget(const std::shared_ptr<HTWidgetViewController>& widget) override;
    // The column's size less a widget section's header: the most a widget may be.
    FNSize maxSizeForWidget(const std::shared_ptr<HTWidgetViewController>&) override;
    std::function<void()> widgetDidUpdatePreferredHeightCompletion(const std::shared_ptr<HTWidgetViewController>& widget, float height,
                                                                    std::function<void()> completion) override;

    // HTNotificationCenterWidgetHost
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetDelegate() const override { return widgetDelegate_.lock(); }
    void setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate) override;
    // The widget table of the column.
    std::shared_ptr<HTWidgetHandlingNCTableViewController> widgetTableViewController() const;
    std::shared_ptr<HTNCTableViewController> makeTableViewController() const override;
    // Scrolls the widget's row to the top, connecting it when the notification centre shows; a
    // widget without a row is enabled first (and shown unconnected).
    void makeVisibleWidgetWithIdentifierAnimatedCompletion(const std::string& identifier, bool animated, std::function<void(bool)> completion);
    void attemptReconnectionAfterUnanticipatedDisconnection(const std::shared_ptr<HTWidgetViewController>& widget) override;
    // HTModeViewControllerContentProviding
    bool canRemoveViewOnDismissal(const HTModeViewController&) const override { return false; }
    // A widget column always shows its table: an empty one must not stand there saying there are no
    // notifications.
    void insertAppropriateViewWithContent() override { insertTableView(); }
    void transitionToContentUnavailableViewIfNecessary() override {}

protected:
    // Puts the section into the table where the column's order places it among those there.
    void _insertSectionSorted(const std::shared_ptr<HTSectionInfo>& section);
    void _visibleContentDidChange();

private:
    std::shared_ptr<HTWidgetViewControllerDelegate> _asWidgetDelegate();
    bool _isWidgetWithIdentifierEnabled(const std::string& identifier);
    std::shared_ptr<HTWidgetSectionInfo> _sectionForWidget(const std::shared_ptr<HTWidgetViewController>& widget) const;
    bool _insertWidgetRowIfPossible(const std::shared_ptr<HTWidgetSectionInfo>& section);
    bool _replaceWithWidgetRowIfPossible(const std::shared_ptr<HTWidgetSectionInfo>& section);
    bool _removeWidgetRowIfPossible(const std::shared_ptr<HTWidgetSectionInfo>& section);
    void _insertSectionInOrder(const std::shared_ptr<HTWidgetSectionInfo>& section);

    std::map<std::string, std::shared_ptr<HTWidgetSectionInfo>> identifiersToWidgetSections_;
    // The pending check of an enabling, with the number of the request it belongs to.
    std::function<bool(const std::set<std::string>&)> pendingVisibleWidgetCompletion_;
    int pendingVisibleWidgetRequest_ = 0;
    int nextEnablingRequest_ = 0;
    std::vector<std::string> topLevelInterfaceItemIdentifierOrder_;
    std::weak_ptr<HTWidgetViewControllerDelegate> widgetDelegate_;
    std::weak_ptr<HTWidgetHandlingNCColumnViewControllerDelegate> delegate_;
};
