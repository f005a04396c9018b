#pragma once

#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterWidgetHost.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HTWidgetCell;
class HTWidgetSectionInfo;
class HTWidgetViewController;
class HTWidgetViewControllerDelegate;

// The notification table of the widget columns. It owns the widgets of the rows it holds and
// keeps live only those whose cells are on screen while the list is at rest and the page has
// appeared: those are connected, updated and show their remote view; every other widget is
// captured, shows its snapshot and is disconnected. It forwards the page's appearance to the
// widgets itself. Main thread only.
class HTWidgetHandlingNCTableViewController : public HTNCTableViewController, public HTNotificationCenterWidgetHost {
public:
    using Completion = std::function<void(bool)>;
    ~HTWidgetHandlingNCTableViewController() override;

    // The widgets of the visible widget cells (after a reload owed), and of every widget row.
    std::set<std::string> visibleWidgetIDs();
    std::vector<std::string> allEnabledWidgetIDs() const;
    std::shared_ptr<HTWidgetViewController> widgetWithIdentifier(const std::string& identifier) const;

    // Scrolls the section's widget row to the top and, when asked, connects the widget and
    // inserts its remote view; false for a section that is no widget section of this table.
    void makeVisibleWidgetInSectionAndConnectAnimatedCompletion(const std::shared_ptr<HTWidgetSectionInfo>& section, bool connect,
                                                              bool animated, Completion completion);
    void attemptReconnectionAfterUnanticipatedDisconnection(const std::shared_ptr<HTWidgetViewController>& widget);

    // Transitions begun or ended only when the widget's state calls for it; otherwise the
    // completion is not called.
    static void widgetViewControllerBeginAppearanceTransitionIfNecessaryAnimatedCompletion(
        const std::shared_ptr<HTWidgetViewController>& widget, bool appearing, bool animated, const Completion& completion = nullptr);
    static void widgetViewControllerEndAppearanceTransitionIfNecessaryCompletion(const std::shared_ptr<HTWidgetViewController>& widget,
                                                                                const Completion& completion = nullptr);

    // HTNotificationCenterWidgetHost
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetDelegate() const override { return widgetDelegate_.lock(); }
    void setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate) override { widgetDelegate_ = delegate; }

    // PWViewController
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    // HTNCTableViewController
    void invalidateSectionAndRowViewHeights(const std::function<void(bool finished)>& completion) override;
    // PWTableViewDataSource
    void tableViewWillDisplayCellForRowAtIndexPath(PWTableView& table, const std::shared_ptr<PWTableViewCell>& cell,
                                                   const FNIndexPath& indexPath) override;
    void tableViewDidEndDisplayingCellForRowAtIndexPath(PWTableView& table, const std::shared_ptr<PWTableViewCell>& cell,
                                                        const FNIndexPath& indexPath) override;
    // PWScrollViewDelegate
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidScrollToTop(const std::shared_ptr<PWScrollView>& scrollView) override;

protected:
    void addChildRowIfPossible(const std::shared_ptr<HTRowInfo>& row) override;
    void removeChildRowIfPossible(const std::shared_ptr<HTRowInfo>& row) override;

private:
    using CellBlock = std::function<void(const std::shared_ptr<HTWidgetCell>&)>;
    std::shared_ptr<HTWidgetHandlingNCTableViewController> selfPointer();
    bool shouldRequestRemoteViews() const;
    void _invokeBlockWithAllVisibleWidgets(const CellBlock& block);
    void _insertRemoteViewForWidgetCompletion(const std::shared_ptr<HTWidgetViewController>& widget, Completion completion);
    void _insertRemoteViewForWidgetEndingTransition(const std::shared_ptr<HTWidgetViewController>& widget);
    void _captureSnapshotAndInsertDisconnectingForceForWidgetCompletion(bool capture, bool insert, bool disconnect, bool force,
                                                                       const std::shared_ptr<HTWidgetViewController>& widget,
                                                                       std::function<void()> completion);
    bool _widgetHasOutstandingUpdateRequest(const std::string& identifier) const;
    void _updateWidgetViewState();

    std::map<std::string, std::shared_ptr<HTWidgetViewController>> identifiersToWidgets_;
    // The row holding each widget now: a replacement row keeps the widget of the row it replaces.
    std::map<std::string, std::weak_ptr<HTRowInfo>> rowsOfWidgets_;
    CellBlock owedWillAppearBlock_;
    // Widgets whose update is awaited: none queued behind it, or the disconnection queued.
    std::map<std::string, std::function<void()>> outstandingWidgetUpdateRequests_;
    std::shared_ptr<FNObject> cancelTouchesForHitWidgetAssertion_;
    std::weak_ptr<HTWidgetViewControllerDelegate> widgetDelegate_;
};
