/*
 * Keeps the widgets of one notification centre column as table sections. The map from identifier
 * to section holds the known widgets, while the table holds only the sections on show, so a widget
 * can be known yet not shown. Data source calls add, replace or drop map entries and then bring
 * the table into line; a widget gaining or losing content moves only its table section. The
 * delegate supplies the order and the enabled state, both read before a section goes in. A pending
 * enabling request is checked again whenever a datum arrives, and a background refresh takes a
 * hidden widget through connect, update and snapshot.
 */
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "launchstats/LaunchStatsClient.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTTodayViewArchive.h"
#include "notificationcenter/HTWidgetHandlingNCTableViewController.h"
#include "notificationcenter/HTWidgetSectionInfo.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "notificationui/NZWidgetDatum.h"
#include "toolkit/PWTableView.h"

#include <algorithm>
#include <atomic>

namespace {

// Whether the notification centre exists and is out of sight, as a refresh needs it.
bool htWidgetColumnCentreIsHidden()
{
    // With no centre at all the answer is false, so a refresh is refused just as it is while the
    // centre is visible. The steps of a refresh ask again after each wait, since the centre may
    // have been opened in the meantime.
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    return centre && !centre->isVisible();
}

// The pre-warm sequence numbers of the process (first 1).
struct HTWidgetColumnPreWarmSequence {
    std::atomic<std::int64_t> last{0};
};
FNProcessWide<HTWidgetColumnPreWarmSequence> htWidgetColumnPreWarmSequence;

} // namespace

void HTWidgetHandlingNCColumnViewController::viewDidLoad()
{
    HTNCColumnViewController::viewDidLoad();
    ncTableViewController()->tableView()->_setHeaderAndFooterViewsFloat(true);
}

void HTWidgetHandlingNCColumnViewController::setDelegate(const std::shared_ptr<HTWidgetHandlingNCColumnViewControllerDelegate>& delegate)
{
    // Setting the same delegate again does not read the order again. The member is weak, so the
    // comparison needs the locked pointer.
    if (delegate_.lock() == delegate)
        return;
    delegate_ = delegate;
    reloadSortOrder();
}

// Only the list of identifiers is read anew. Sections already in the table keep their places until
// didReorderInterfaceItemsInGroup moves them. Without a delegate the list becomes empty and no
// longer decides between items.
void HTWidgetHandlingNCColumnViewController::reloadSortOrder()
{
    auto asked = delegate();
    topLevelInterfaceItemIdentifierOrder_ =
        asked ? asked->orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(*this) : std::vector<std::string>{};
}

std::shared_ptr<HTWidgetViewController> HTWidgetHandlingNCColumnViewController::widgetWithIdentifier(const std::string& identifier) const
{
    // A lookup with find adds no entry for an unknown identifier. A section whose row has been
    // cleared counts as having no widget.
    auto found = identifiersToWidgetSections_.find(identifier);
    if (found == identifiersToWidgetSections_.end() || !found->second->widgetRowInfo())
        return nullptr;
    return found->second->widgetRowInfo()->widget();
}

std::set<std::string> HTWidgetHandlingNCColumnViewController::knownWidgetIdentifiers() const
{
    // The set is sorted, which the std::includes check of an enabling request depends on.
    std::set<std::string> identifiers;
    for (const auto& entry : identifiersToWidgetSections_)
        identifiers.insert(entry.first);
    return identifiers;
}

std::shared_ptr<HTWidgetViewControllerDelegate> HTWidgetHandlingNCColumnViewController::_asWidgetDelegate()
{
    // Needs the column to be owned by a shared_ptr already, so this must not be reached from the
    // constructor.
    return std::static_pointer_cast<HTWidgetHandlingNCColumnViewController>(shared_from_this());
}

bool HTWidgetHandlingNCColumnViewController::_isWidgetWithIdentifierEnabled(const std::string& identifier)
{
    // Without a delegate no widget counts as enabled, so new data is ignored and nothing is
    // inserted.
    auto asked = delegate();
    return asked && asked->isInterfaceItemWithIdentifierEnabled(identifier);
}

void HTWidgetHandlingNCColumnViewController::_visibleContentDidChange()
{
    transitionToBulletinViewControllerViewIfNecessary();
    if (auto asked = delegate())
        asked->widgetHandlingNCColumnViewControllerVisibleContentDidChange(*this);
}

// The items' own compare decides first and the delegate's order only breaks its ties. The sort is
// stable, so items equal in both keep the order they came in.
void HTWidgetHandlingNCColumnViewController::_sortInterfaceItems(std::vector<std::shared_ptr<HTInterfaceItemInfo>>& items) const
{
    const auto& order = topLevelInterfaceItemIdentifierOrder_;
    auto position = [&order](const std::string& identifier) {
        // An identifier missing from the order gets the order's size and so sorts after the listed
        // ones. With the order a, b, c, the position of b is 1 and that of an unlisted x is 3; two
        // unlisted items tie at 3.
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), identifier) - order.begin());
    };
    std::stable_sort(items.begin(), items.end(), [&position](const auto& a, const auto& b) {
        if (const int order = a->compare(*b))
            return order < 0;
        return position(a->identifier()) < position(b->identifier());
    });
}

void HTWidgetHandlingNCColumnViewController::_insertSectionInOrder(const std::shared_ptr<HTWidgetSectionInfo>& section)
{
    // The section goes in before its row, because the row is added to that section. Callers make
    // sure that the section has a row and is not in the table yet.
    _insertSectionSorted(section);
    ncTableViewController()->addRowInSection(section->widgetRowInfo(), section);
}

// Finds the place by sorting a copy of the table's sections with the new one added, then inserting
// before whichever section follows it. With a and c in the table and the order a, b, c, a new b
// gets c as its follower; a new d sorted last gets a null follower. Existing sections are not
// moved.
void HTWidgetHandlingNCColumnViewController::_insertSectionSorted(const std::shared_ptr<HTSectionInfo>& section)
{
    auto table = ncTableViewController();
    std::vector<std::shared_ptr<HTInterfaceItemInfo>> sections;
    for (const auto& existing : table->orderedSections())
        sections.push_back(existing);
    sections.push_back(section);
    _sortInterfaceItems(sections);
    auto at = std::find(sections.begin(), sections.end(), std::static_pointer_cast<HTInterfaceItemInfo>(section));
    std::shared_ptr<HTSectionInfo> follower;
    if (at != sections.end() && at + 1 != sections.end())
        follower = std::dynamic_pointer_cast<HTSectionInfo>(*(at + 1));
    table->insertSectionBeforeSection(section, follower);
}

// True means that the table changed, which tells the caller to announce it. A widget that is
// disabled, has no content or already has a section in the table is left alone.
bool HTWidgetHandlingNCColumnViewController::_insertWidgetRowIfPossible(const std::shared_ptr<HTWidgetSectionInfo>& section)
{
    auto table = ncTableViewController();
    if (!table || !section || !section->widgetRowInfo() || !_isWidgetWithIdentifierEnabled(section->identifier()))
        return false;
    auto widget = section->widgetRowInfo()->widget();
    if (!widget->hasContent() || table->rowsInSectionWithIdentifier(section->identifier()))
        return false;
    // The width is passed on before the section is inserted, so the widget has it by the time its
    // row is added. Until the table's view is loaded there is no width to give.
    if (table->isViewLoaded())
        widget->updateContentWidth(static_cast<float>(table->tableView()->bounds().size.width));
    _insertSectionInOrder(section);
    return true;
}

// Swaps the row inside its section without moving the section. When the section is not in the
// table or has no rows it returns false and inserts nothing.
bool HTWidgetHandlingNCColumnViewController::_replaceWithWidgetRowIfPossible(const std::shared_ptr<HTWidgetSectionInfo>& section)
{
    auto table = ncTableViewController();
    if (!table || !section || !section->widgetRowInfo() || !_isWidgetWithIdentifierEnabled(section->identifier()) ||
        !section->widgetRowInfo()->widget()->hasContent())
        return false;
    auto rows = table->rowsInSectionWithIdentifier(section->identifier());
    if (!rows || rows->empty())
        return false;
    if (rows->size() > 1) {
        HTFLog("More rows than anticipated (%lu) in section (%@)", static_cast<unsigned long>(rows->size()), section->identifier());
        // Removes all rows but the last, which is then replaced below. With three rows, indexes 0
        // and 1 go and row 2 is swapped. The loop walks a copy of the row list, so the removals do
        // not disturb it.
        for (std::size_t index = 0; index + 1 < rows->size(); ++index)
            table->removeRowInSection((*rows)[index], section);
    }
    table->replaceWithRowRowInSection(section->widgetRowInfo(), rows->back(), section);
    return true;
}

// Takes the rows out first and then the section, and touches only the table: the map entry, the
// row info and the widget stay. Dropping those is up to widgetDataSourceRemoveDatum.
bool HTWidgetHandlingNCColumnViewController::_removeWidgetRowIfPossible(const std::shared_ptr<HTWidgetSectionInfo>& section)
{
    auto table = ncTableViewController();
    if (!table || !section || !table->indexOfSection(section))
        return false;
    if (auto rows = table->rowsInSectionWithIdentifier(section->identifier()))
        for (const auto& row : *rows)
            table->removeRowInSection(row, section);
    table->removeSection(section);
    return true;
}

// Takes in a new or updated datum. A known widget gets a new row around its existing view
// controller; an unknown one gets a section and, if it has content, a place in the table. A
// disabled widget is not even recorded, so it does not appear in knownWidgetIdentifiers.
void HTWidgetHandlingNCColumnViewController::widgetDataSourceReplaceWithDatum(const std::shared_ptr<NZWidgetDatum>& datum)
{
    if (!datum || !_isWidgetWithIdentifierEnabled(datum->datumIdentifier()))
        return;
    const std::string identifier = datum->datumIdentifier();
    // This is a reference into the map: a new identifier creates an empty slot, and the section
    // assigned below is stored there.
    auto& section = identifiersToWidgetSections_[identifier];
    if (!section)
        section = HTWidgetSectionInfo::sectionInfoWithIdentifier(identifier);
    auto row = std::make_shared<HTWidgetRowInfo>(datum);
    bool changed = false;
    if (auto old = section->widgetRowInfo()) {
        // The widget keeps its connection and snapshot.
        row->setWidget(old->widget());
        // A valid measured height is carried over, so a mere data update does not lose it. An
        // invalid one is not copied, which would make it look valid.
        if (old->isPreferredViewHeightValid())
            row->setPreferredViewHeight(old->preferredViewHeight());
        row->widget()->setDelegate(_asWidgetDelegate());
        // The section must hold the new row before the replacement runs, since that reads the row
        // from the section.
        section->setWidgetRowInfo(row);
        changed = _replaceWithWidgetRowIfPossible(section);
    } else {
        row->widget()->setDelegate(_asWidgetDelegate());
        section->setWidgetRowInfo(row);
        changed = _insertWidgetRowIfPossible(section);
    }
    if (changed)
        _visibleContentDidChange();
    if (pendingVisibleWidgetCompletion_) {
        // The copy keeps the function alive for the whole call, even if the member is assigned
        // while it runs. The set passed in already includes this datum's widget, whether or not
        // its section reached the table.
        auto check = pendingVisibleWidgetCompletion_;
        if (check(knownWidgetIdentifiers()))
            pendingVisibleWidgetCompletion_ = nullptr;
    }
}

void HTWidgetHandlingNCColumnViewController::widgetDataSourceRemoveDatum(const std::shared_ptr<NZWidgetDatum>& datum)
{
    if (!datum)
        return;
    auto found = identifiersToWidgetSections_.find(datum->datumIdentifier());
    if (found == identifiersToWidgetSections_.end()) {
        HTFLog("Asked to remove widget section (%@) we don't have", datum->datumIdentifier());
        return;
    }
    auto section = found->second;
    // The widget is leaving for good, so its cached snapshot goes too. When a widget merely loses
    // its content, the snapshot is kept.
    if (auto row = section->widgetRowInfo())
        row->widget()->invalidateCachedSnapshotWithCompletionHandler(nullptr);
    if (_removeWidgetRowIfPossible(section))
        _visibleContentDidChange();
    // Clearing the row comes after the table removal. Whoever still holds the section then finds
    // no widget in it.
    section->setWidgetRowInfo(nullptr);
    identifiersToWidgetSections_.erase(found);
}

std::shared_ptr<HTInterfaceItemInfo> HTWidgetHandlingNCColumnViewController::interfaceItemForDatumFromDataSourceWithIdentifier(
    const std::shared_ptr<FNObject>& datum, const std::string&)
{
    if (auto widget = std::dynamic_pointer_cast<NZWidgetDatum>(datum))
        return HTInterfaceItemInfo::infoWithRepresentedObject<HTWidgetRowInfo>(widget);
    return nullptr;
}

void HTWidgetHandlingNCColumnViewController::didReorderInterfaceItemsInGroup(const std::vector<std::shared_ptr<HTInterfaceItemInfo>>& items,
                                                                             const std::string&)
{
    // The new order has to be read first, because both the sort and the search for unlisted
    // widgets below use it.
    reloadSortOrder();
    auto table = ncTableViewController();
    if (!table)
        return;
    std::vector<std::shared_ptr<HTInterfaceItemInfo>> sections;
    for (const auto& section : table->orderedSections())
        sections.push_back(section);
    _sortInterfaceItems(sections);
    // Last to first, each before the one that follows it.
    std::shared_ptr<HTSectionInfo> follower;
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
        // Each element came from orderedSections above, so the unchecked downcast holds.
        auto info = std::static_pointer_cast<HTSectionInfo>(*section);
        // For the sorted sections a, b, c, this puts c before null, then b before c, then a before
        // b. Going backwards means that each follower is already in its final place.
        table->moveSectionBeforeSection(info, follower);
        follower = info;
    }
    const auto& order = topLevelInterfaceItemIdentifierOrder_;
    // The data are collected first because widgetDataSourceRemoveDatum erases from the map that
    // this loop walks. A widget missing from the delegate's order is dropped entirely, not just
    // taken out of the table.
    std::vector<std::shared_ptr<NZWidgetDatum>> unlisted;
    for (const auto& entry : identifiersToWidgetSections_)
        if (std::find(order.begin(), order.end(), entry.first) == order.end() && entry.second->widgetRowInfo())
            unlisted.push_back(entry.second->widgetRowInfo()->representedWidgetDatum());
    for (const auto& datum : unlisted)
        widgetDataSourceRemoveDatum(datum);
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        // An item may be a row itself or a section that holds one; other kinds, and rows without a
        // datum, are skipped.
        std::shared_ptr<HTWidgetRowInfo> row = std::dynamic_pointer_cast<HTWidgetRowInfo>(*item);
        if (auto section = std::dynamic_pointer_cast<HTWidgetSectionInfo>(*item))
            row = section->widgetRowInfo();
        if (!row || !row->representedWidgetDatum())
            continue;
        // Items that already have a row on show are passed over. The others go through the normal
        // data path, which still refuses disabled widgets.
        const auto rows = table->rowsInSectionWithIdentifier(row->identifier());
        if (!rows || rows->empty())
            widgetDataSourceReplaceWithDatum(row->representedWidgetDatum());
    }
}

std::shared_ptr<HTWidgetSectionInfo> HTWidgetHandlingNCColumnViewController::_sectionForWidget(
    const std::shared_ptr<HTWidgetViewController>& widget) const
{
    if (!widget)
        return nullptr;
    auto found = identifiersToWidgetSections_.find(widget->widgetIdentifier());
    return found == identifiersToWidgetSections_.end() ? nullptr : found->second;
}

// Compares what the widget has with what the table shows and acts only when they differ: content
// gone removes the section, content back inserts it in order. Repeated calls with the same state
// leave the sections unchanged.
void HTWidgetHandlingNCColumnViewController::contentAvailabilityDidChangeForWidget(const std::shared_ptr<HTWidgetViewController>& widget)
{
    auto section = _sectionForWidget(widget);
    auto table = ncTableViewController();
    if (!section || !table || !_isWidgetWithIdentifierEnabled(section->identifier()) || !section->widgetRowInfo())
        return;
    const auto rows = table->rowsInSectionWithIdentifier(section->identifier());
    const bool shown = rows && !rows->empty();
    if (!widget->hasContent() && shown) {
        // Only the section goes; the widget stays known with its view controller.
        _removeWidgetRowIfPossible(section);
    } else if (widget->hasContent() && !shown) {
        _insertSectionInOrder(section);
    }
    transitionToBulletinViewControllerViewIfNecessary();
}

bool HTWidgetHandlingNCColumnViewController::shouldRequestWidgetRemoteViewControllers()
{
    // Without a delegate the answer is yes, the opposite default to that of
    // _isWidgetWithIdentifierEnabled.
    auto asked = delegate();
    return !asked || asked->widgetHandlingNCColumnViewControllerShouldRequestWidgetRemoteViewControllers(*this);
}

void HTWidgetHandlingNCColumnViewController::widgetRequestsLaunchOfURL(const std::shared_ptr<HTWidgetViewController>& widget,
                                                                      const std::string& url)
{
    if (auto host = widgetDelegate())
        host->widgetRequestsLaunchOfURL(widget, url);
}

void HTWidgetHandlingNCColumnViewController::remoteViewControllerDidConnectForWidget(const std::shared_ptr<HTWidgetViewController>& widget)
{
    if (auto host = widgetDelegate())
        host->remoteViewControllerDidConnectForWidget(widget);
}

std::shared_ptr<FNExtension> HTWidgetHandlingNCColumnViewController::extensionForWidget(const std::shared_ptr<HTWidgetViewController>& widget)
{
    auto section = _sectionForWidget(widget);
    auto datum = section && section->widgetRowInfo() ? section->widgetRowInfo()->representedWidgetDatum() : nullptr;
    return datum ? datum->representedExtension() : nullptr;
}

// Stores the height, then returns the work that makes the table use it. An empty function means
// that the widget is unknown or has no row on show; the completion is then not called from here.
// For a known widget the height is stored even when no row is shown.
std::function<void()> HTWidgetHandlingNCColumnViewController::widgetDidUpdatePreferredHeightCompletion(
    const std::shared_ptr<HTWidgetViewController>& widget, float height, std::function<void()> completion)
{
    auto section = _sectionForWidget(widget);
    if (!section || !section->widgetRowInfo())
        return nullptr;
    section->widgetRowInfo()->setPreferredViewHeight(height);
    auto table = ncTableViewController();
    const auto rows = table ? table->rowsInSectionWithIdentifier(section->identifier()) : std::nullopt;
    if (!rows || rows->empty())
        return nullptr;
    // The returned function may outlive the table, so it holds the table weakly. If the table is
    // gone, the completion still runs.
    std::weak_ptr<HTNCTableViewController> weakTable = table;
    return [weakTable, completion] {
        if (auto shown = weakTable.lock())
            shown->invalidateCachedLayoutData();
        if (completion)
            completion();
    };
}

// Asks the delegate to enable the widgets and reports true once all of them are known, or false
// after kEnablingTimeout. Known means present in the map, not necessarily on show. A newer request
// takes the single pending slot, leaving the older one to report false on its own timer.
void HTWidgetHandlingNCColumnViewController::_enableWidgetsWithIdentifiersCompletion(const std::set<std::string>& identifiers,
                                                                                   std::function<void(bool)> completion)
{
    // The check and the timer hold copies of finish that share this one cell. Whichever comes
    // first uses up the completion and the other finds it empty, so it runs at most once.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(completion));
    auto finish = [once](bool enabled) {
        // The cell is emptied before the call, so a completion that leads back here cannot run
        // twice. The explicit null is needed because a moved-from std::function has an unspecified
        // state.
        if (auto call = std::move(*once)) {
            *once = nullptr;
            call(enabled);
        }
    };
    // Without this an empty request would succeed at once, since std::includes is true for an
    // empty range.
    if (identifiers.empty()) {
        finish(false);
        return;
    }
    if (auto asked = delegate())
        asked->widgetHandlingNCColumnViewControllerRequestsEnablingForDebuggingWidgetsWithIdentifiers(*this, identifiers);
    auto check = [identifiers, finish](const std::set<std::string>& known) {
        HTFLog("%s: '_pendingVisibleWidgetCompletion' called with visible widgets: %@", "_enableWidgetsWithIdentifiersCompletion",
               FNFormat("%zu widgets", known.size()));
        // With a and c requested, the known set a, b, c passes, while a, b does not. Both ranges
        // must be sorted, which std::set guarantees.
        const bool all = std::includes(known.begin(), known.end(), identifiers.begin(), identifiers.end());
        if (all)
            finish(true);
        return all;
    };
    // Covers widgets already known and those the delegate brought in during the call above. A
    // passing check has already reported true, so no timer is started.
    if (check(knownWidgetIdentifiers()))
        return;
    const int request = ++nextEnablingRequest_;
    pendingVisibleWidgetCompletion_ = check;
    pendingVisibleWidgetRequest_ = request;
    std::weak_ptr<HTWidgetHandlingNCColumnViewController> weak =
        std::static_pointer_cast<HTWidgetHandlingNCColumnViewController>(shared_from_this());
    FNQueue::main()->asyncAfter(kEnablingTimeout, [weak, request, finish] {
        // A newer request's check is not this one's to drop.
        if (auto self = weak.lock(); self && self->pendingVisibleWidgetRequest_ == request)
            self->pendingVisibleWidgetCompletion_ = nullptr;
        // Does nothing after a success. It also runs when the column is gone, so the caller still
        // gets an answer.
        finish(false);
    });
}

void HTWidgetHandlingNCColumnViewController::enableAllWidgets(std::function<void(bool)> completion)
{
    // With no known widgets the set is empty and the completion gets false at once.
    _enableWidgetsWithIdentifiersCompletion(knownWidgetIdentifiers(), std::move(completion));
}

void HTWidgetHandlingNCColumnViewController::invalidateDataAndRepopulateWithBlock(
    const std::function<void(const std::shared_ptr<HTWidgetHandlingNCColumnViewController>&)>& block)
{
    if (!block)
        return;
    // The earlier value is restored after the block instead of plain true, so a column that had
    // request handling off keeps it off. The block has to do its work before it returns, as
    // handling is restored right after it.
    const bool handling = isRequestHandlingEnabled();
    setRequestHandlingEnabled(false);
    topLevelInterfaceItemIdentifierOrder_.clear();
    reloadSortOrder();
    if (auto table = ncTableViewController(); table && table->isViewLoaded())
        table->tableView()->reloadData();
    block(std::static_pointer_cast<HTWidgetHandlingNCColumnViewController>(shared_from_this()));
    setRequestHandlingEnabled(handling);
}

// Visible here means having a section in the table; neither the scroll position nor the state of
// the centre is looked at.
std::set<std::string> HTWidgetHandlingNCColumnViewController::visibleWidgetIDs() const
{
    std::set<std::string> identifiers;
    auto table = ncTableViewController();
    for (const auto& entry : identifiersToWidgetSections_)
        if (table && table->indexOfSection(entry.second))
            identifiers.insert(entry.first);
    return identifiers;
}

void HTWidgetHandlingNCColumnViewController::updateWidgetsWithIdentifiersLaunchStatsCompletion(
    const std::vector<std::string>& identifiers, const std::shared_ptr<LaunchStatsClient>& launchStats,
    std::function<void(const std::vector<std::string>&)> completion)
{
    std::vector<std::string> chosen = identifiers;
    // An empty list stands for the widgets currently in the table.
    if (chosen.empty()) {
        const auto visible = visibleWidgetIDs();
        chosen.assign(visible.begin(), visible.end());
    }
    HTFLog("Updating widgets with bundleIDs: %@", FNFormat("%zu widgets", chosen.size()));
    for (const std::string& identifier : chosen) {
        auto widget = widgetWithIdentifier(identifier);
        if (!widget)
            continue;
        if (widget->implementsPerformUpdate())
            _refreshWidgetLaunchStatsCompletion(widget, launchStats, nullptr);
        else
            HTFLog("Widget with identifier '%@' doesn't implement 'widgetPerformUpdate...' - skipping", identifier);
    }
    // Runs once the refreshes have been started, not when they are done. The list also includes
    // identifiers that were unknown or skipped.
    if (completion)
        completion(chosen);
}

// Runs connect, update, view insertion and snapshot as nested callbacks, each starting the next.
// Every way out after the first check goes through end, which closes what was opened and reports
// whether a snapshot was captured. A failed connection, a widget that has gone or a centre that is
// no longer hidden cuts the chain short.
void HTWidgetHandlingNCColumnViewController::_refreshWidgetLaunchStatsCompletion(const std::shared_ptr<HTWidgetViewController>& widget,
                                                                                const std::shared_ptr<LaunchStatsClient>& launchStats,
                                                                                std::function<void(bool)> completion)
{
    if (!widget || !htWidgetColumnCentreIsHidden()) {
        if (completion)
            completion(false);
        return;
    }
    // Shared by the callbacks: the steps write their outcome here and end reads it. If the chain
    // stops before the update answers, updateResult is still 1 and captured is still false.
    struct Refresh {
        std::int64_t sequence = 0;
        bool started = false;
        int updateResult = 1;
        bool captured = false;
    };
    auto refresh = std::make_shared<Refresh>();
    const std::string identifier = widget->widgetIdentifier();
    // The steps keep the widget weakly: it holds them while it waits, and a strong capture would
    // keep it alive for good when that wait never ends.
    const std::weak_ptr<HTWidgetViewController> weakWidget = widget;
    auto end = [weakWidget, launchStats, refresh, identifier, completion] {
        // If the centre was opened in the meantime, the widget stays connected and its appearance
        // is left alone.
        if (auto widget = weakWidget.lock(); widget && htWidgetColumnCentreIsHidden()) {
            widget->disconnectRemoteViewControllerWithCompletionHandler(nullptr);
            widget->endAppearanceTransitionWithCompletion(nullptr);
        }
        // An end is sent only after a start, with the same sequence number, so the two can be
        // paired.
        if (refresh->started && launchStats)
            launchStats->preWarmHasEndedWithResultWithTriggerTypeWithSequence(identifier, refresh->updateResult, 1, refresh->sequence);
        if (completion)
            completion(refresh->captured);
    };
    // Opens an appearing transition. It is ended once the remote view is in, and a disappearing
    // one is then opened for end to close.
    widget->beginAppearanceTransitionAnimatedCompletion(true, false, nullptr);
    widget->connectRemoteViewControllerWithCompletionHandler([weakWidget, launchStats, refresh, identifier, end](bool connected) {
        auto widget = weakWidget.lock();
        if (!connected || !widget || !htWidgetColumnCentreIsHidden()) {
            end();
            return;
        }
        // The atomic increment gives overlapping refreshes different numbers. The value is kept in
        // the shared state because end needs it later.
        refresh->sequence = ++htWidgetColumnPreWarmSequence.get()->last;
        refresh->started = true;
        if (launchStats)
            launchStats->preWarmHasStartedWithResultWithTriggerTypeWithSequence(identifier, 0, 1, refresh->sequence);
        widget->performUpdateWithCompletionHandler([weakWidget, refresh, identifier, end](int result, bool implementsUpdates) {
            refresh->updateResult = result;
            auto widget = weakWidget.lock();
            if (!widget || !htWidgetColumnCentreIsHidden()) {
                end();
                return;
            }
            // Stops before a view is inserted, so no snapshot is taken and the completion gets
            // false.
            if (result == 2 || !implementsUpdates) {
                HTFLog("Widget with identifier '%@' doesn't implement 'widgetPerformUpdate...' - aborting refresh", identifier);
                end();
                return;
            }
            widget->view();
            widget->requestInsertionOfRemoteViewWithCompletionHandler([weakWidget, refresh, end](bool inserted) {
                auto widget = weakWidget.lock();
                if (!widget) {
                    end();
                    return;
                }
                if (inserted)
                    widget->endAppearanceTransitionWithCompletion(nullptr);
                widget->beginAppearanceTransitionAnimatedCompletion(false, false, nullptr);
                if (!inserted || !htWidgetColumnCentreIsHidden()) {
                    end();
                    return;
                }
                widget->captureSnapshotWithCompletionHandler([weakWidget, refresh, end](bool captured) {
                    refresh->captured = captured;
                    // A new snapshot is inserted only if the capture worked, and before end
                    // disconnects the widget.
                    if (auto widget = weakWidget.lock(); widget && captured)
                        widget->insertSnapshotWithCompletionHandler(nullptr);
                    end();
                });
            });
        });
    });
}

std::shared_ptr<HTNCTableViewController> HTWidgetHandlingNCColumnViewController::makeTableViewController() const
{
    // widgetTableViewController counts on this type; its cast gives null for another kind of
    // table.
    return std::make_shared<HTWidgetHandlingNCTableViewController>();
}

std::shared_ptr<HTWidgetHandlingNCTableViewController> HTWidgetHandlingNCColumnViewController::widgetTableViewController() const
{
    return std::dynamic_pointer_cast<HTWidgetHandlingNCTableViewController>(ncTableViewController());
}

void HTWidgetHandlingNCColumnViewController::setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate)
{
    widgetDelegate_ = delegate;
    if (auto table = widgetTableViewController())
        table->setWidgetDelegate(delegate);
}

// A widget with a row on show is handed straight to the table. Otherwise it is enabled first, and
// the completion may come only after kEnablingTimeout, with false if the widget has not turned up
// by then.
void HTWidgetHandlingNCColumnViewController::makeVisibleWidgetWithIdentifierAnimatedCompletion(const std::string& identifier, bool animated,
                                                                                         std::function<void(bool)> completion)
{
    auto table = widgetTableViewController();
    auto found = identifiersToWidgetSections_.find(identifier);
    const auto rows = found != identifiersToWidgetSections_.end() ? table->rowsInSectionWithIdentifier(identifier) : std::nullopt;
    if (rows && !rows->empty()) {
        HTFLog("%s: Found widget section (%@) - making visible", __func__, identifier);
        auto centre = HTNotificationCenterController::sharedInstanceIfExists();
        table->makeVisibleWidgetInSectionAndConnectAnimatedCompletion(found->second, centre && centre->isVisible(), animated,
                                                                      std::move(completion));
        return;
    }
    HTFLog("%s: Didn't find widget section - enabling widget with ID '%@'", __func__, identifier);
    // Weak, since the wait for enabling may outlast the column.
    std::weak_ptr<HTWidgetHandlingNCColumnViewController> weak =
        std::static_pointer_cast<HTWidgetHandlingNCColumnViewController>(shared_from_this());
    _enableWidgetsWithIdentifiersCompletion({identifier}, [weak, identifier, completion](bool enabled) {
        HTFLog("%s: %@ enable widgets", "makeVisibleWidgetWithIdentifierAnimatedCompletion", std::string(enabled ? "Did" : "Didn't"));
        auto column = weak.lock();
        // A true answer means that the identifier is in the known set, so the map is indexed only
        // in that case. A timeout or a column that is gone gives null and leads to false.
        auto section = column && enabled ? column->identifiersToWidgetSections_[identifier] : nullptr;
        if (!section) {
            if (completion)
                completion(false);
            return;
        }
        auto table = column->widgetTableViewController();
        // The section may have been added only a moment ago, so the table view catches up before
        // it is asked to show it.
        table->reloadTableViewDataIfNecessary();
        // Both flags are false on this path, whatever the caller passed for animated.
        table->makeVisibleWidgetInSectionAndConnectAnimatedCompletion(section, false, false, completion);
    });
}

void HTWidgetHandlingNCColumnViewController::attemptReconnectionAfterUnanticipatedDisconnection(
    const std::shared_ptr<HTWidgetViewController>& widget)
{
    if (auto table = widgetTableViewController())
        table->attemptReconnectionAfterUnanticipatedDisconnection(widget);
}

// The same for each widget: the column's content size less one section header. A content height of
// 500 with a header of 40 leaves 460, and a height of 30 gives 0 instead of -10.
FNSize HTWidgetHandlingNCColumnViewController::maxSizeForWidget(const std::shared_ptr<HTWidgetViewController>&)
{
    FNSize size = contentSize();
    auto table = ncTableViewController();
    // A temporary section is made only to ask for the header height; it enters neither the map nor
    // the table.
    const double header = HTWidgetSectionInfo::sectionInfoWithIdentifier({})
                              ->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(table.get(), layoutMode(), 0);
    size.height = std::max(0.0, size.height - header);
    size.width = std::max(0.0, size.width);
    return size;
}
