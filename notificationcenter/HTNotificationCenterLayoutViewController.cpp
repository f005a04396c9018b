/*
 * Builds the columns of the notification centre and lays them out: a pager of pages and, where two
 * columns show, a Today column beside it. The factory makes the pager, and the lock state and
 * layout then decide which pages it gets. Columns are made on first use, and a change of layout
 * empties them and refills them from the datum maps that the data source callbacks keep. Group and
 * order come from the shared archive, without which no widgets are refilled and no order is given.
 * A layout pass keeps a fixed sequence: pages, refill, removal of an empty widgets page, Today,
 * and last the pager, whose frame depends on where Today ended up.
 */
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"

#include "core/HTSetupManager.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationcenter/HTTodayViewArchive.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterWidgetController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "notificationcenter/PWViewController+NotificationCenter.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTTodayViewController.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <cmath>

// Only stores the set of supported layouts. The pager and the observers are attached in
// initForNotificationCenterLayoutMode, because they have to be given a shared pointer to the
// finished controller; an object made with the constructor alone has no pager, and most methods
// here use it untested.
HTNotificationCenterLayoutViewController::HTNotificationCenterLayoutViewController(int supportedLayoutModes)
    : supportedNotificationCenterLayoutModes_(supportedLayoutModes)
{
}


std::shared_ptr<HTNotificationCenterLayoutViewController> HTNotificationCenterLayoutViewController::initForNotificationCenterLayoutMode(
    int supportedLayoutModes)
{
    auto controller = std::make_shared<HTNotificationCenterLayoutViewController>(supportedLayoutModes);
    controller->modeViewController_ = HTModeViewController::make();
    controller->addChildViewController(controller->modeViewController_);
    controller->modeViewController_->didMoveToParentViewController(controller);
    // The delegate and the action handler are in place before the pages are loaded, so the pager
    // can already turn to this controller when it receives them.
    controller->modeViewController_->setModeViewControllerDelegate(controller);
    controller->modeViewController_->setBulletinActionHandler(controller);
    controller->_loadContentViewControllers();
    // The Today model waits for the setup assistant to complete.
    std::weak_ptr<HTNotificationCenterLayoutViewController> weak = controller;
    FNNotificationCenter::defaultCenter()->addObserverForName(weak, HTSetupStewardCompletedNotification, nullptr, nullptr,
                                                             [weak](const auto&) {
                                                                 if (auto layout = weak.lock())
                                                                     layout->_beginObservingDataSourcesIfNecessary();
                                                             });
    // Also tried at once, since setup may have completed long ago and the notification would then
    // not come. Both paths lead to the same method, so it has to tolerate being called twice.
    controller->_beginObservingDataSourcesIfNecessary();
    return controller;
}

int HTNotificationCenterLayoutViewController::layoutMode() const
{
    return HTModalLayoutModeForCurrentState();
}

namespace {

// A page shows unless the device is locked beyond the interface and the centre refuses it then.
bool pageAvailable(bool (HTNotificationCenterController::*availableWhileLocked)() const)
{
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    // The interface-locked bit is masked out first. A state with only that bit set leaves 0 and
    // the page shows; any further bit makes the centre's answer count.
    const bool lockedBeyondInterface = (HTLockStateAggregator::sharedInstance()->lockState() & ~HTAggregateLockStateUILocked) != 0;
    return !(centre && lockedBeyondInterface && !((*centre).*availableWhileLocked)());
}

} // namespace

bool HTNotificationCenterLayoutViewController::_widgetPagesAvailable() const
{
    return pageAvailable(&HTNotificationCenterController::isTodayViewAvailableWhileLocked);
}

bool HTNotificationCenterLayoutViewController::_notificationsPageAvailable() const
{
    return pageAvailable(&HTNotificationCenterController::isNotificationsViewAvailableWhileLocked);
}

// The supported layouts are a bit mask with separate bits for tall and wide. With only
// kTwoColumnsWhenWide set, a tall screen gives OneColumn and any other mode gives TwoColumnsWide.
int HTNotificationCenterLayoutViewController::_notificationCenterLayoutModeForCurrentState() const
{
    const int mode = layoutMode();
    const bool tall = mode == HTModalLayoutModePhoneTall || mode == HTModalLayoutModePadTall;
    if (tall)
        return (supportedNotificationCenterLayoutModes_ & kTwoColumnsWhenTall) ? TwoColumnsTall : OneColumn;
    return (supportedNotificationCenterLayoutModes_ & kTwoColumnsWhenWide) ? TwoColumnsWide : OneColumn;
}

// Lists only columns that already exist and creates none. Today comes first, and the list is empty
// while there is no Today column.
std::vector<std::shared_ptr<HTWidgetHandlingNCColumnViewController>> HTNotificationCenterLayoutViewController::widgetHandlingViewControllers() const
{
    std::vector<std::shared_ptr<HTWidgetHandlingNCColumnViewController>> columns;
    if (!todayViewController_)
        return columns;
    columns.push_back(todayViewController_);
    if (widgetsViewController_)
        columns.push_back(widgetsViewController_);
    return columns;
}

// A column that already holds the widget wins. Otherwise the answer is the column that the current
// layout prefers, which is null if that column has not been made yet.
std::shared_ptr<HTWidgetHandlingNCColumnViewController>
HTNotificationCenterLayoutViewController::widgetHandlingViewControllerForWidgetWithIdentifier(const std::string& identifier) const
{
    for (const auto& column : widgetHandlingViewControllers()) {
        if (column->widgetWithIdentifier(identifier))
            return column;
    }
    if (_isTwoColumnLayout() && widgetsViewController_)
        return widgetsViewController_;
    return todayViewController_;
}

std::vector<std::shared_ptr<PWViewController>> HTNotificationCenterLayoutViewController::visibleContentViewControllers() const
{
    auto selected = modeViewController_->selectedViewController();
    if (!selected)
        return {};
    std::vector<std::shared_ptr<PWViewController>> visible{selected};
    // In two columns Today stands beside the pager and so is visible without being selected. The
    // comparison with the selected page keeps it from being listed twice.
    if (_isTwoColumnLayout() && todayViewController_ && selected != todayViewController_)
        visible.push_back(todayViewController_);
    return visible;
}

void HTNotificationCenterLayoutViewController::setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate)
{
    // The delegate is held weakly, so its owner must keep it alive. Existing columns are told
    // here, and later ones receive it when they are set up.
    if (widgetDelegate_.lock() == delegate)
        return;
    widgetDelegate_ = delegate;
    for (const auto& column : widgetHandlingViewControllers())
        column->setWidgetDelegate(delegate);
}

void HTNotificationCenterLayoutViewController::_backgroundContrastDidChange()
{
    modeViewController_->_backgroundContrastDidChange();
}

// Columns.

void HTNotificationCenterLayoutViewController::_setUpColumnViewController(const std::shared_ptr<HTNCColumnViewController>& column,
                                                                          const char* titleKey)
{
    column->setTitle(FNBundle::mainBundle()->localizedStringForKeyValueTable(titleKey, std::nullopt, "Hearth"));
    // Bulletin actions of a column come to this controller, which passes them on in
    // handleActionForBulletinWithCompletion.
    column->setBulletinActionHandler(self());
}

void HTNotificationCenterLayoutViewController::_setUpWidgetHandlingNCColumnViewController(
    const std::shared_ptr<HTWidgetHandlingNCColumnViewController>& column, const char* titleKey)
{
    _setUpColumnViewController(column, titleKey);
    // Widget processes report their content from the first widget column on.
    HTNotificationCenterWidgetController::defaultWidgetController();
    // A delegate makes the column ask for its order at once, which only the loaded archive knows.
    if (archiveLoaded_)
        column->setDelegate(self());
    column->setWidgetDelegate(widgetDelegate());
}

const std::shared_ptr<HTTodayViewController>& HTNotificationCenterLayoutViewController::_todayViewController()
{
    if (!todayViewController_) {
        // The member is assigned before the set-up. Setting the delegate makes the column ask for
        // its order at once, and the answer compares the column with this member to decide whether
        // the widget group has to be merged in.
        todayViewController_ = HTNCColumnViewController::make<HTTodayViewController>();
        _setUpWidgetHandlingNCColumnViewController(todayViewController_, "NOTIFICATION_CENTER_MODE_TODAY");
    }
    return todayViewController_;
}

const std::shared_ptr<HTWidgetHandlingNCColumnViewController>& HTNotificationCenterLayoutViewController::_widgetsViewController()
{
    // Calling this creates the column, so code that only wants to know whether one exists reads
    // the member instead.
    if (!widgetsViewController_) {
        widgetsViewController_ = HTNCColumnViewController::make<HTWidgetHandlingNCColumnViewController>();
        _setUpWidgetHandlingNCColumnViewController(widgetsViewController_, "NOTIFICATION_CENTER_MODE_WIDGETS");
    }
    return widgetsViewController_;
}

const std::shared_ptr<HTNotificationsViewController>& HTNotificationCenterLayoutViewController::_notificationsViewController()
{
    if (!notificationsViewController_) {
        notificationsViewController_ = HTNCColumnViewController::make<HTNotificationsViewController>();
        _setUpColumnViewController(notificationsViewController_, "NOTIFICATION_CENTER_MODE_ALL");
    }
    return notificationsViewController_;
}

// Refills one column after its data was invalidated, using the datums already held, so the data
// sources need not deliver again. Each column gets its own call and takes only the widgets that
// belong to it.
void HTNotificationCenterLayoutViewController::_repopulateWidgetHandlingViewController(
    const std::shared_ptr<HTWidgetHandlingNCColumnViewController>& column)
{
    if (!column)
        return;
    // Snippets go to the Today column only. They do not depend on the archive and are therefore
    // restored before the test for it.
    if (column == todayViewController_) {
        for (const auto& entry : identifiersToSnippetDataSources_) {
            if (!_isParentElementEnabledForElementWithID(entry.first))
                continue;
            const auto record = dataSourceIdentifiersToDatumIdentifiers_.find(entry.first);
            if (record == dataSourceIdentifiersToDatumIdentifiers_.end())
                continue;
            for (const auto& identifier : record->second)
                if (const auto datum = identifiersToDatums_.find(identifier); datum != identifiersToDatums_.end())
                    todayViewController_->snippetDataSourceReplaceWithDatum(entry.second, datum->second);
        }
    }
    if (!archive_)
        return;
    const auto todayGroup = HTTodayViewArchiveGroup(archive_, kHTTodayViewArchiveTodayGroupKey);
    const auto widgetGroup = HTTodayViewArchiveGroup(archive_, kHTTodayViewArchiveWidgetGroupKey);
    auto listed = [](const std::vector<std::string>& order, const std::string& identifier) {
        return std::find(order.begin(), order.end(), identifier) != order.end();
    };
    // The walk goes through the observed sources and their records, so a datum that is held but
    // missing from its source's record would not come back after a change of layout.
    for (const auto& entry : identifiersToWidgetDataSources_) {
        const auto record = dataSourceIdentifiersToDatumIdentifiers_.find(entry.first);
        if (record == dataSourceIdentifiersToDatumIdentifiers_.end())
            continue;
        for (const auto& identifier : record->second) {
            const auto datum = identifiersToWidgetDatums_.find(identifier);
            // The same conditions as on delivery: the record may name a datum no longer held, an
            // unpublished battery widget stays out, and a disabled widget belongs to no column.
            if (datum == identifiersToWidgetDatums_.end() || !_shouldPublishWidgetDatum(*datum->second) ||
                !_isElementWithIdentifierEnabled(identifier))
                continue;
            std::shared_ptr<HTWidgetHandlingNCColumnViewController> target;
            // In one column everything goes to Today. In two, an entry in the Today group comes
            // first, then one in the widget group; a widget in neither goes by its default group,
            // which for the calendar widget is Today.
            if (!_isTwoColumnLayout() || listed(todayGroup, identifier))
                target = todayViewController_;
            else if (listed(widgetGroup, identifier))
                target = widgetsViewController_;
            else
                target = _widgetHandlingViewControllerForGroup(_defaultGroupForInterfaceItemWithIdentifier(identifier));
            // A widget meant for the other column is skipped here and arrives with that column's
            // own refill.
            if (target == column)
                column->widgetDataSourceReplaceWithDatum(datum->second);
        }
    }
}

// Chooses the pages for the current layout and lock state, hands them to the pager and returns
// true if the pages or Today's parent changed, so that the caller can ask for a layout pass. With
// both kinds of page locked away the list is empty and nothing is selected.
bool HTNotificationCenterLayoutViewController::_needsLayoutAfterLoadingContentViewControllers()
{
    const bool twoColumns = _isTwoColumnLayout();
    const bool widgetPages = _widgetPagesAvailable();
    std::vector<std::shared_ptr<PWViewController>> pages;
    if (widgetPages) {
        // In two columns the pager carries the widgets, since Today has its own place beside it.
        // In one column Today is itself the pager's first page.
        if (twoColumns)
            pages.push_back(_widgetsViewController());
        else
            pages.push_back(_todayViewController());
    }
    if (_notificationsPageAvailable())
        pages.push_back(_notificationsViewController());

    bool changed = false;
    const auto current = modeViewController_->viewControllers();
    // The comparison covers length as well as content, so [Today] differs from [Today,
    // Notifications]. An unchanged list is not set again and does not count as a change.
    if (!std::equal(pages.begin(), pages.end(), current.begin(), current.end())) {
        modeViewController_->setViewControllers(pages);
        changed = true;
    }
    // Only the notifications page keeps its selection across a change of pages.
    auto selected = modeViewController_->selectedViewController();
    // If the pages go from [Today, Notifications] to [Widgets, Notifications], a selected
    // Notifications stays selected, while a selected Today gives way to Widgets, the first page.
    const bool keeps = selected && selected == notificationsViewController_ && std::find(pages.begin(), pages.end(), selected) != pages.end();
    modeViewController_->setSelectedViewController(keeps ? selected : pages.empty() ? nullptr : pages.front());

    if (twoColumns && widgetPages) {
        const auto& today = _todayViewController();
        // Today is adopted only if it is not a child already; repeated calls would otherwise
        // report a change each time and ask for another layout.
        if (today->parentViewController().get() != this) {
            addChildViewController(today);
            today->didMoveToParentViewController(self());
            changed = true;
        }
    }
    return changed;
}

// View.

void HTNotificationCenterLayoutViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    _loadContentViewControllers();
}

void HTNotificationCenterLayoutViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    // Lock state or layout may have changed while the view was away, so the pages are chosen
    // again, and a layout pass is requested only if something really changed.
    if (_needsLayoutAfterLoadingContentViewControllers())
        viewIfLoaded()->setNeedsLayout();
}

void HTNotificationCenterLayoutViewController::viewWillDisappear(bool animated)
{
    PWViewController::viewWillDisappear(animated);
    presentingEditView_ = false;
    // Identifiers still waiting for their widget are no longer enabled when it comes.
    defaultEnabledIDs_.clear();
}

// Derives the two-column measures from the view's width, so the view must be loaded. A width of
// 1024 gives a margin of 82, a gap of 61 and a pager of 328, and Today takes the remaining 1024 -
// 164 - 61 - 328 = 471. Since Today takes what is left after rounding, the parts always add up to
// the full width.
HTNotificationCenterLayoutViewController::Geometry HTNotificationCenterLayoutViewController::_columnGeometry() const
{
    const double width = viewIfLoaded()->bounds().size.width;
    const double margin = std::round(0.08 * width);
    const double gap = std::round(0.06 * width);
    const double pager = std::round(0.32 * width);
    return {margin, pager, std::round(width - 2 * margin - gap - pager)};
}

void HTNotificationCenterLayoutViewController::viewWillLayoutSubviews()
{
    PWViewController::viewWillLayoutSubviews();
    const auto& view = viewIfLoaded();
    const int columnLayout = _notificationCenterLayoutModeForCurrentState();
    // The separator is made in the first pass that shows two columns and kept from then on. It
    // starts hidden and appears when the Today column reports clipped content.
    if (columnLayout != OneColumn && !topSeparatorView_) {
        topSeparatorView_ = HTNotificationSeparatorView::separatorForCurrentState();
        view->addSubview(topSeparatorView_);
        topSeparatorView_->sizeToFit();
        const FNRect own = topSeparatorView_->frame();
        topSeparatorView_->setFrame(FNRect::make(own.minX(), own.minY(), view->bounds().size.width, own.size.height));
        topSeparatorView_->setHidden(true);
    }
    _loadContentViewControllers();
    // Refilling is costly, so it happens only when the column layout differs from the one last
    // shown. The new value is stored first, so a layout pass set off by the refill does not start
    // another.
    if (columnLayout != lastPresentedNotificationCenterLayoutMode_) {
        lastPresentedNotificationCenterLayoutMode_ = columnLayout;
        std::weak_ptr<HTNotificationCenterLayoutViewController> weakSelf = self();
        auto repopulate = [weakSelf](const std::shared_ptr<HTWidgetHandlingNCColumnViewController>& column) {
            if (auto controller = weakSelf.lock())
                controller->_repopulateWidgetHandlingViewController(column);
        };
        // Today is refilled in both directions of the change, because it shows both groups in one
        // column but only its own in two. The widgets column is refilled only when it is about to
        // be shown.
        if (todayViewController_)
            todayViewController_->invalidateDataAndRepopulateWithBlock(repopulate);
        if (columnLayout != OneColumn) {
            if (widgetsViewController_)
                widgetsViewController_->invalidateDataAndRepopulateWithBlock(repopulate);
        } else if (topSeparatorView_) {
            topSeparatorView_->setHidden(true);
        }
    }
    // A widgets page without content leaves the pager, so [Widgets, Notifications] becomes
    // [Notifications]. This comes after the refill, because before it the table would still show
    // the state of the previous layout.
    if (widgetsViewController_ && !widgetsViewController_->ncTableViewController()->hasContent()) {
        auto pages = modeViewController_->viewControllers();
        const auto before = pages.size();
        std::erase(pages, std::static_pointer_cast<PWViewController>(widgetsViewController_));
        if (pages.size() != before)
            modeViewController_->setViewControllers(pages);
    }
    // Today has to be placed before the pager: _layoutModeViewController checks whether Today's
    // view has a superview to decide between the narrow and the full frame.
    _layoutTodayViewControllerIfNecessary();
    _layoutModeViewController();
}

void HTNotificationCenterLayoutViewController::_layoutTodayViewControllerIfNecessary()
{
    if (!_managesTwoColumns())
        return;
    const auto& view = viewIfLoaded();
    if (_isTwoColumnLayout() && _widgetPagesAvailable()) {
        const auto& today = _todayViewController();
        const FNRect bounds = view->bounds();
        const Geometry geometry = _columnGeometry();
        const double separatorHeight = topSeparatorView_ ? topSeparatorView_->frame().size.height : 0;
        // Today sits at the leading edge. With a width of 1000 and a Today width of 460 it starts
        // at 80, or mirrored at 1000 - 80 - 460 = 460.
        const double x = nc_shouldReverseLayoutDirection(*this) ? bounds.size.width - geometry.margin - geometry.todayWidth : geometry.margin;
        auto todayView = today->view();
        if (todayView->superview() != view)
            view->addSubview(todayView);
        todayView->setFrame(FNRect::make(x, separatorHeight, geometry.todayWidth, bounds.size.height));
        // Takes back the offset given to the frame: a separator 1 point high puts the view at y =
        // 1 and shifts its content by -1.
        today->setContentTransform(FNAffineTransform::translation(0, -separatorHeight));
    } else if (todayViewController_ && todayViewController_->isViewLoaded() &&
               todayViewController_->viewIfLoaded()->superview() == view) {
        // In one column the Today page lives in the pager instead.
        todayViewController_->viewIfLoaded()->removeFromSuperview();
    }
}

void HTNotificationCenterLayoutViewController::_layoutModeViewController()
{
    const auto& view = viewIfLoaded();
    auto pagerView = modeViewController_->view();
    if (pagerView->superview() != view)
        view->addSubview(pagerView);
    FNRect frame = view->bounds();
    // Today's view must actually be in place, not merely allowed by the layout. While the widget
    // pages are locked away and it was never added, the pager keeps the full width.
    const bool besideToday = _managesTwoColumns() && _isTwoColumnLayout() && todayViewController_ && todayViewController_->isViewLoaded() &&
                             todayViewController_->viewIfLoaded()->superview();
    if (besideToday) {
        const Geometry geometry = _columnGeometry();
        // The pager takes the side opposite Today. At a width of 1000 it starts at 1000 - 80 - 320
        // = 600, and Today ends at 540, which leaves the gap of 60 without storing it anywhere.
        // Mirrored, it starts at the margin.
        frame.origin.x = nc_shouldReverseLayoutDirection(*this) ? geometry.margin : frame.size.width - geometry.margin - geometry.pagerWidth;
        frame.size.width = geometry.pagerWidth;
    }
    pagerView->setFrame(frame);
}

// Requests of the pages.

bool HTNotificationCenterLayoutViewController::handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action,
                                                                                     const std::shared_ptr<POBulletin>& bulletin,
                                                                                     const std::function<void()>& completion)
{
    auto handler = bulletinActionHandler();
    // Without a handler the answer is false and the completion is not called here, so the caller
    // must not count on it in that case.
    return handler && handler->handleActionForBulletinWithCompletion(action, bulletin, completion);
}

FNEdgeInsets HTNotificationCenterLayoutViewController::contentInsetsForModeViewController(const HTModeViewController&)
{
    // Insets apply only to one column on a tall pad. The test for a loaded view comes before its
    // bounds are read, because the pager has its delegate before this view is loaded.
    if (layoutMode() != HTModalLayoutModePadTall || !isViewLoaded() || _isTwoColumnLayout())
        return {};
    // Centres a content strip half as wide as the reference height. With a width of 768 and a
    // reference height of 1024 that is (768 - 512) * 0.5 = 128 on each side.
    const double inset = (viewIfLoaded()->bounds().size.width - PWScreen::mainScreen()->_referenceBounds().size.height * 0.5) * 0.5;
    return FNEdgeInsets{0, inset, 0, inset};
}

// Gives a column the order of its items from the archive, or an empty order while there is no
// archive. The merge below works on a local copy, so the two groups stay separate in the archive.
std::vector<std::string> HTNotificationCenterLayoutViewController::orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(
    const HTWidgetHandlingNCColumnViewController& column)
{
    if (!archive_)
        return {};
    const std::string group = column._representedGroup();
    std::vector<std::string> order = HTTodayViewArchiveGroup(archive_, group);
    // Merging is needed only where two columns are managed but one is showing. Today [Summary,
    // Tomorrow] and Widgets [Stocks] then give [Summary, Stocks, Tomorrow].
    if (&column == todayViewController_.get() && _managesTwoColumns() && !_isTwoColumnLayout()) {
        // One column shows both groups; Tomorrow stays at its bottom.
        const auto tomorrow = std::find(order.begin(), order.end(), HTSNotificationCenterTomorrowSectionIdentifier);
        // Remembered as a flag, because erasing and appending make the iterator unusable for the
        // later test.
        const bool hadTomorrow = tomorrow != order.end();
        if (hadTomorrow)
            order.erase(tomorrow);
        for (const auto& identifier : HTTodayViewArchiveGroup(archive_, kHTTodayViewArchiveWidgetGroupKey))
            order.push_back(identifier);
        if (hadTomorrow)
            order.push_back(HTSNotificationCenterTomorrowSectionIdentifier);
    }
    return order;
}

void HTNotificationCenterLayoutViewController::todayViewControllerVisibleContentIsClipping(const HTTodayViewController&, bool clipping)
{
    // The separator follows the clipping only in two columns; on the change to one column
    // viewWillLayoutSubviews hides it.
    if (_isTwoColumnLayout() && topSeparatorView_)
        topSeparatorView_->setHidden(!clipping);
}

void HTNotificationCenterLayoutViewController::runScrollTestIterationsDeltaUseAAGView(const std::string& test, int iterations, int delta,
                                                                                      bool useAAGView)
{
    std::shared_ptr<HTNCColumnViewController> page;
    if (useAAGView) {
        page = _todayViewController();
        // In two columns Today already stands beside the pager and is visible, so only the
        // one-column layout has to select it.
        if (!_isTwoColumnLayout())
            modeViewController_->setSelectedViewController(page);
    } else {
        modeViewController_->setSelectedViewController(_notificationsViewController());
        // The page is read back from the pager, so the test runs on what is really selected; the
        // null tests below cover the case that nothing is.
        page = modeViewController_->selectedViewController();
    }
    const auto& table = page ? page->ncTableViewController() : nullptr;
    auto tableView = table ? table->tableView() : nullptr;
    if (!tableView) {
        FNLog("The notification centre has no table to run the scroll test %@ on", test);
        // A missing table is reported as a failed test, so the run ends with a result instead of
        // passing over the test in silence.
        if (auto application = PWApplication::sharedApplication())
            application->failedTest(test);
        return;
    }
    tableView->performScrollTestIterationsDelta(test, iterations, delta);
}
