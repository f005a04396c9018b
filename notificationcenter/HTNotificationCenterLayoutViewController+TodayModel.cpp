// The layout controller as the Today model: it observes the snippet data sources, keeps their
// datums, decides which sections are enabled from the Today archive and feeds the Today column.

#include "core/HTSetupManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "notificationcenter/HTTodayViewArchive.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"

#include <algorithm>

namespace {

// One identifier serves both the snippet and the widget handler. The destructor removes them by
// this same string, so registration and removal must keep using the one constant.
constexpr const char* kHTTodayModelChangeHandlerIdentifier = "com.varnel.notificationcenter.todayviewcontroller.datasourcemanagerchangehandler";
constexpr const char* kHTTodayModelArchiveQueueLabel = "com.varnel.notificationcenter.todayviewarchive.diskwritequeue";
// The settings list does not let this item be reordered, just like the Today and Tomorrow
// sections.
constexpr const char* kHTTodayModelTrafficIdentifier = "com.varnel.Waymark";

} // namespace

// Teardown stops hearing the data-source manager.
HTNotificationCenterLayoutViewController::~HTNotificationCenterLayoutViewController()
{
    // archive_ doubles as the sign that observing has begun, so a controller that never got that
    // far does not touch the data-source manager here.
    if (archive_) {
        NZDataSourceManager::sharedManager()->removeSnippetDataSourceChangeHandlerForIdentifier(kHTTodayModelChangeHandlerIdentifier);
        NZDataSourceManager::sharedManager()->removeWidgetDataSourceChangeHandlerForIdentifier(kHTTodayModelChangeHandlerIdentifier);
    }
    if (batteryAlwaysAvailableToken_)
        FCNotifyCenter::sharedInstance()->cancel(*batteryAlwaysAvailableToken_);
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

// Starts the model once. A set archive_ makes later calls return at once, while a call in setup
// mode leaves it unset, so a later call can still start everything.
void HTNotificationCenterLayoutViewController::_beginObservingDataSourcesIfNecessary()
{
    if (archive_)
        return;
    if (auto setup = HTSetupManager::sharedInstance(); setup && setup->isInSetupMode())
        return;
    // The queue comes first because the archive load and the later archive writes are handed it.
    archiveWriteQueue_ = FNQueue::serial(kHTTodayModelArchiveQueueLabel);
    archive_ = HTTodayViewArchiveLoad(defaultEnabledIDs_, archiveWriteQueue_);
    archiveLoaded_ = true;
    // The columns get their delegate only once the archive is there; before that, each enabled
    // check would answer false.
    for (const auto& column : widgetHandlingViewControllers())
        column->setDelegate(self());
    // The manager keeps the handlers and may call them at a later time, so they hold the
    // controller weakly and do nothing once it is gone.
    std::weak_ptr<HTNotificationCenterLayoutViewController> weak = self();
    NZDataSourceManager::requestSharedDataSourceManager([weak](const std::shared_ptr<NZDataSourceManager>& manager) {
        manager->addSnippetDataSourceChangeHandlerForIdentifier(
            [weak](const NZDataSourceManager::SnippetDataSources& dataSources) {
                if (auto controller = weak.lock())
                    controller->_snippetDataSourcesDidChange(dataSources);
            },
            kHTTodayModelChangeHandlerIdentifier);
        manager->addWidgetDataSourceChangeHandlerForIdentifier(
            [weak](const NZDataSourceManager::WidgetDataSources& dataSources) {
                if (auto controller = weak.lock())
                    controller->_widgetDataSourcesDidChange(dataSources);
            },
            kHTTodayModelChangeHandlerIdentifier);
    });
    _beginObservingBatteryDevices();
    _batteryDevicesDidChange();
}

namespace {

// A new list of data sources against the table of those known: the ones gone, and the old ones
// of identifiers now given to a different source, are stopped and forgotten first, in table
// order; then the new ones start, in list order. Equal sources are left alone.
template <typename DataSource>
void htTodayModelDataSourcesDidChange(const std::vector<std::shared_ptr<DataSource>>& dataSources,
                                      std::map<std::string, std::shared_ptr<DataSource>>& known,
                                      std::map<std::string, std::vector<std::string>>& records,
                                      const std::function<void(const std::shared_ptr<DataSource>&)>& start,
                                      const std::function<void(const std::shared_ptr<DataSource>&)>& stop)
{
    // Both lists are worked out before either table changes. With A:a1 and B:b1 known and a new
    // list of A:a2 and C:c1, added is a2, c1 and removed is a1, b1.
    std::vector<std::shared_ptr<DataSource>> added, removed;
    for (const auto& dataSource : dataSources) {
        const auto found = known.find(dataSource->dataSourceIdentifier());
        // A known identifier is not enough: a source that compares unequal to the stored one
        // counts as added here and as removed below.
        if (found == known.end() || !found->second->isEqual(dataSource.get()))
            added.push_back(dataSource);
    }
    for (const auto& entry : known) {
        const auto listed = std::find_if(dataSources.begin(), dataSources.end(),
                                         [&](const auto& dataSource) { return dataSource->dataSourceIdentifier() == entry.first; });
        if (listed == dataSources.end() || !entry.second->isEqual(listed->get()))
            removed.push_back(entry.second);
    }
    // Removal has to run before adding. In the example above, A is in both lists, and erasing it
    // afterwards would throw away the entry just made for a2. The vector also keeps each source
    // alive after its table entry is gone, so stop can still use it.
    for (const auto& dataSource : removed) {
        known.erase(dataSource->dataSourceIdentifier());
        records.erase(dataSource->dataSourceIdentifier());
        stop(dataSource);
    }
    for (const auto& dataSource : added) {
        // The table entry and an empty record exist before start runs, because the replace
        // callback turns away a datum whose source is not in the table.
        known[dataSource->dataSourceIdentifier()] = dataSource;
        records[dataSource->dataSourceIdentifier()] = {};
        start(dataSource);
    }
}

} // namespace

void HTNotificationCenterLayoutViewController::_snippetDataSourcesDidChange(const NZDataSourceManager::SnippetDataSources& dataSources)
{
    // Snippet and widget sources have separate tables of sources but share one table of datum
    // records, keyed by data source identifier.
    htTodayModelDataSourcesDidChange<NZSnippetDataSource>(
        dataSources, identifiersToSnippetDataSources_, dataSourceIdentifiersToDatumIdentifiers_,
        [this](const auto& dataSource) { _startObservingSnippetDataSource(dataSource); },
        [this](const auto& dataSource) { _stopObservingSnippetDataSource(dataSource); });
}

void HTNotificationCenterLayoutViewController::_widgetDataSourcesDidChange(const NZDataSourceManager::WidgetDataSources& dataSources)
{
    // The manager is given a shared pointer when the observer is added but takes the plain this
    // when it is removed. Both name this controller, seen as a widget observer.
    auto observer = std::static_pointer_cast<NZWidgetDataSourceObserver>(self());
    auto manager = NZDataSourceManager::sharedManager();
    htTodayModelDataSourcesDidChange<NZWidgetDataSource>(
        dataSources, identifiersToWidgetDataSources_, dataSourceIdentifiersToDatumIdentifiers_,
        [manager, observer](const auto& dataSource) { manager->addWidgetObserver(dataSource, observer); },
        [manager, this](const auto& dataSource) { manager->removeWidgetObserver(dataSource, this); });
}

void HTNotificationCenterLayoutViewController::_startObservingSnippetDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource)
{
    auto manager = NZDataSourceManager::sharedManager();
    auto section = HTSnippetSectionInfo::sectionInfoWithDataSource(dataSource);
    const std::string identifier = section->identifier();
    if (!_isElementWithIdentifierEnabled(identifier))
        identifiersToDisabledInterfaceItems_[identifier] = section;
    auto observer = std::static_pointer_cast<NZSnippetDataSourceObserver>(self());
    // A missing parent and an empty parent identifier both mean a top-level source.
    if (dataSource->parentDataSourceIdentifier() && !dataSource->parentDataSourceIdentifier()->empty()) {
        identifiersToChildSections_[identifier] = section;
        // Children show inside the Today section, so they wait for it.
        if (todaySectionInfo_)
            manager->addSnippetObserver(dataSource, observer);
        return;
    }
    // For top-level sources, category 1 fills the Today section and category 2 the Tomorrow
    // section. A source of another category gets no section member and is not observed.
    switch (dataSource->snippetDataSourceCategory()) {
    case 1:
        // A second source for a filled section is logged, and its section then takes the place of
        // the old one.
        if (todaySectionInfo_)
            HTFLog("Handed new data source, but already have a corresponding section info");
        todaySectionInfo_ = section;
        manager->addSnippetObserver(dataSource, observer);
        // Children may be listed before their Today source. Those were stored without an observer
        // and are picked up now; children that come later find todaySectionInfo_ set and are
        // observed straight away. The lookup uses the child section's key in the table of sources,
        // so section identifier and data source identifier have to agree.
        for (const auto& child : identifiersToChildSections_) {
            const auto found = identifiersToSnippetDataSources_.find(child.first);
            if (found != identifiersToSnippetDataSources_.end())
                manager->addSnippetObserver(found->second, observer);
        }
        break;
    case 2:
        if (tomorrowSectionInfo_)
            HTFLog("Handed new data source, but already have a corresponding section info");
        tomorrowSectionInfo_ = section;
        manager->addSnippetObserver(dataSource, observer);
        break;
    default:
        break;
    }
}

void HTNotificationCenterLayoutViewController::_stopObservingSnippetDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource)
{
    // Observation ends first, for every category, before the section belonging to the source is
    // forgotten.
    NZDataSourceManager::sharedManager()->removeSnippetObserver(dataSource, this);
    const std::string identifier = dataSource->dataSourceIdentifier();
    if (dataSource->parentDataSourceIdentifier() && !dataSource->parentDataSourceIdentifier()->empty()) {
        const auto child = identifiersToChildSections_.find(identifier);
        if (child != identifiersToChildSections_.end()) {
            // The disabled entry is erased first, since its key is read from the child entry that
            // the next line destroys.
            identifiersToDisabledInterfaceItems_.erase(child->second->identifier());
            identifiersToChildSections_.erase(child);
        }
        return;
    }
    // The reference is bound to the member itself, so the null assignment at the end clears the
    // real section. Any category but 1 binds to Tomorrow, which is why the next test must return
    // for categories other than 1 and 2 before the reference is used.
    auto& section = dataSource->snippetDataSourceCategory() == 1 ? todaySectionInfo_ : tomorrowSectionInfo_;
    if (dataSource->snippetDataSourceCategory() != 1 && dataSource->snippetDataSourceCategory() != 2)
        return;
    if (section)
        identifiersToDisabledInterfaceItems_.erase(section->identifier());
    section = nullptr;
}

// Stores a new or updated datum and passes it to the Today column if the top-level element above
// its source is enabled. The datum is kept even when that element is off; only the view is left
// out.
void HTNotificationCenterLayoutViewController::snippetDataSourceReplaceWithDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                                                                const std::shared_ptr<NZSnippetDatum>& datum)
{
    if (!dataSource || !datum)
        return;
    const std::string source = dataSource->dataSourceIdentifier();
    if (!identifiersToSnippetDataSources_.contains(source)) {
        HTFLog("Unknown data source (%@) called observer", source);
        return;
    }
    identifiersToDatums_[datum->datumIdentifier()] = datum;
    auto& record = dataSourceIdentifiersToDatumIdentifiers_[source];
    // A datum that comes again keeps its place: with a record of a, b, a new a replaces the stored
    // datum and the record stays a, b. Snippets are later handed out in this order of first
    // arrival.
    if (std::find(record.begin(), record.end(), datum->datumIdentifier()) == record.end())
        record.push_back(datum->datumIdentifier());
    if (_isParentElementEnabledForElementWithID(source) && todayViewController_)
        todayViewController_->snippetDataSourceReplaceWithDatum(dataSource, datum);
}

void HTNotificationCenterLayoutViewController::snippetDataSourceRemoveDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                                                           const std::shared_ptr<NZSnippetDatum>& datum)
{
    // Without a source or a datum there is no identifier to work with, so the call has no effect.
    if (!dataSource || !datum)
        return;
    const std::string source = dataSource->dataSourceIdentifier();
    // Unlike the replace callback, an unknown source is only logged here and the removal goes on.
    if (!identifiersToSnippetDataSources_.contains(source))
        HTFLog("Unknown data source (%@) called observer", source);
    const int category = dataSource->snippetDataSourceCategory();
    const auto parent = category == 1 ? todaySectionInfo_ : category == 2 ? tomorrowSectionInfo_ : nullptr;
    // The section is looked up just for this message; the removal does not depend on it.
    if (!parent)
        HTFLog("Asked to remove snippet from section (%@) we don't have", source);
    // The column is told while the model still holds the datum, and the tables are changed
    // afterwards.
    if (todayViewController_)
        todayViewController_->snippetDataSourceRemoveDatum(dataSource, datum);
    identifiersToDatums_.erase(datum->datumIdentifier());
    // A plain find is used so that removing from an unknown source does not leave an empty record
    // behind.
    const auto record = dataSourceIdentifiersToDatumIdentifiers_.find(source);
    if (record != dataSourceIdentifiersToDatumIdentifiers_.end())
        std::erase(record->second, datum->datumIdentifier());
}

std::vector<std::string> HTNotificationCenterLayoutViewController::childSectionIdentifiersForTodayViewController(const HTTodayViewController&)
{
    std::vector<std::string> identifiers;
    for (const auto& child : identifiersToChildSections_)
        identifiers.push_back(child.first);
    return identifiers;
}

std::shared_ptr<HTSnippetSectionInfo> HTNotificationCenterLayoutViewController::todayViewControllerChildSectionInfoForIdentifier(
    const HTTodayViewController&, const std::string& identifier)
{
    // An empty or unknown identifier gives null, not a new entry in the table.
    const auto child = identifier.empty() ? identifiersToChildSections_.end() : identifiersToChildSections_.find(identifier);
    return child == identifiersToChildSections_.end() ? nullptr : child->second;
}

std::vector<std::shared_ptr<NZSnippetDatum>> HTNotificationCenterLayoutViewController::todayViewControllerSnippetsForChildSectionWithIdentifier(
    const HTTodayViewController&, const std::string& identifier)
{
    std::vector<std::shared_ptr<NZSnippetDatum>> snippets;
    // Only child sections are answered. The Today and Tomorrow identifiers may have records of
    // their own, yet they give an empty list here unless they are also child keys.
    const auto record = identifiersToChildSections_.contains(identifier) ? dataSourceIdentifiersToDatumIdentifiers_.find(identifier)
                                                                          : dataSourceIdentifiersToDatumIdentifiers_.end();
    if (record == dataSourceIdentifiersToDatumIdentifiers_.end())
        return snippets;
    for (const auto& datumIdentifier : record->second) {
        const auto found = identifiersToDatums_.find(datumIdentifier);
        // An identifier whose datum is no longer stored is passed over, so the list can be shorter
        // than the record.
        if (found == identifiersToDatums_.end())
            continue;
        snippets.push_back(found->second);
    }
    return snippets;
}

bool HTNotificationCenterLayoutViewController::_isElementWithIdentifierEnabled(const std::string& identifier) const
{
    // Before the archive is loaded nothing counts as enabled.
    if (identifier.empty() || !archive_)
        return false;
    // Snippet sections, whether child, Today or Tomorrow, take their state from the archive. Any
    // other identifier is treated as a widget.
    if (identifiersToChildSections_.contains(identifier) || identifier == HTSNotificationCenterTodaySectionIdentifier ||
        identifier == HTSNotificationCenterTomorrowSectionIdentifier)
        return HTTodayViewArchiveIsEnabled(archive_, identifier);
    // A widget is enabled when the user opted in to its extension.
    const auto widget = identifiersToWidgetDatums_.find(identifier);
    // A widget without a datum, or with a datum that has no extension, counts as disabled.
    return widget != identifiersToWidgetDatums_.end() && widget->second->representedExtension() &&
           widget->second->representedExtension()->optedIn();
}

// Climbs from a source to its top-level ancestor and answers for that one. For a child whose
// parent is the Today source, the result is Today's state, and the child's own setting is not
// asked. A parent that is not in the table of sources ends the climb and is judged by its own
// identifier.
bool HTNotificationCenterLayoutViewController::_isParentElementEnabledForElementWithID(const std::string& identifier) const
{
    if (identifier.empty())
        return false;
    const auto found = identifiersToSnippetDataSources_.find(identifier);
    if (found != identifiersToSnippetDataSources_.end()) {
        const auto& parent = found->second->parentDataSourceIdentifier();
        // A parent naming itself would never end.
        if (parent && !parent->empty() && *parent != identifier)
            return _isParentElementEnabledForElementWithID(*parent);
    }
    return _isElementWithIdentifierEnabled(identifier);
}

// Null means that no snippet section is held under the identifier, and
// _setEnabledForElementWithIdentifier then treats it as a widget.
std::shared_ptr<HTSnippetSectionInfo> HTNotificationCenterLayoutViewController::_snippetSectionInfoForElementWithIdentifier(
    const std::string& identifier) const
{
    if (identifier == HTSNotificationCenterTodaySectionIdentifier)
        return todaySectionInfo_;
    if (identifier == HTSNotificationCenterTomorrowSectionIdentifier)
        return tomorrowSectionInfo_;
    const auto child = identifiersToChildSections_.find(identifier);
    return child == identifiersToChildSections_.end() ? nullptr : child->second;
}

// Tells whether the state really changed, not whether the request was accepted: enabling an
// element that is already enabled returns false. The state is read before and after the change,
// and the two are compared.
bool HTNotificationCenterLayoutViewController::_setEnabledForElementWithIdentifier(bool enabled, const std::string& identifier)
{
    if (identifier.empty() || !archive_)
        return false;
    const bool before = _isElementWithIdentifierEnabled(identifier);
    auto section = _snippetSectionInfoForElementWithIdentifier(identifier);
    // The opt-in has to be the left operand, because the state on the right must be read after it
    // has been tried.
    if (!section)
        return _setWidgetExtensionOptedIn(enabled, identifier) && _isElementWithIdentifierEnabled(identifier) != before;
    // The choice is written to the archive even if it equals the present state; only the observer
    // work below depends on a change.
    HTTodayViewArchiveSetEnabled(archive_, identifier, enabled, archiveWriteQueue_);
    // The observer is added or removed only on a real change, so repeating a request does not
    // register the controller again.
    if (before != enabled) {
        if (auto dataSource = section->representedDataSource()) {
            auto manager = NZDataSourceManager::sharedManager();
            if (enabled)
                manager->addSnippetObserver(dataSource, std::static_pointer_cast<NZSnippetDataSourceObserver>(self()));
            else
                manager->removeSnippetObserver(dataSource, this);
        }
    }
    return _isElementWithIdentifierEnabled(identifier) != before;
}

void HTNotificationCenterLayoutViewController::widgetHandlingNCColumnViewControllerVisibleContentDidChange(HTWidgetHandlingNCColumnViewController&)
{
    if (todayViewController_)
        todayViewController_->updateTableFooter();
}

std::shared_ptr<HTWidgetHandlingNCColumnViewController>
HTNotificationCenterLayoutViewController::_widgetHandlingViewControllerForGroup(const std::string& group) const
{
    // The Widgets group has its own column only in the two-column layout. In one column, or while
    // there is no widgets controller, it is served by the Today column, which may itself be null.
    if (group == kHTTodayViewArchiveWidgetGroupKey && _isTwoColumnLayout() && widgetsViewController_)
        return widgetsViewController_;
    return todayViewController_;
}

std::optional<HTNotificationCenterLayoutViewController::Items>
HTNotificationCenterLayoutViewController::todayViewSettingsViewControllerInterfaceItemsForGroup(const HTTodayViewSettingsViewController&,
                                                                                               const std::string& group)
{
    auto column = _widgetHandlingViewControllerForGroup(group);
    Items items;
    // With no column the caller gets an empty list, not an empty optional.
    if (!column)
        return items;
    // The Today column names its snippet sections (traffic conditions among them) with its widgets.
    if (column == todayViewController_)
        items = todayViewController_->_orderedEnabledInterfaceItems();
    else
        for (const auto& section : column->ncTableViewController()->orderedSections())
            items.push_back(section);
    // This applies when two columns are managed but only one is shown, so the list taken above
    // mixes both groups.
    if (_managesTwoColumns() && !_isTwoColumnLayout()) {
        // One column holds both groups: each takes its own by the Widgets group's order.
        const auto widgets = HTTodayViewArchiveGroup(archive_, kHTTodayViewArchiveWidgetGroupKey);
        const bool wantWidgets = group == kHTTodayViewArchiveWidgetGroupKey;
        // An item stays when its being listed under Widgets matches the group asked for. With
        // items T, w1, s1 and w1 listed, the Widgets group gets w1 and the other group gets T, s1.
        // An item the archive does not list under Widgets thus falls to the other group.
        std::erase_if(items, [&](const auto& item) {
            const bool listed = std::find(widgets.begin(), widgets.end(), item->identifier()) != widgets.end();
            return listed != wantWidgets;
        });
    }
    return items;
}

void HTNotificationCenterLayoutViewController::todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(
    const HTTodayViewSettingsViewController&, const Items& items, const std::string& group)
{
    // With no archive there is nowhere to keep the order, so the columns are left as they are too.
    if (!archive_)
        return;
    std::vector<std::string> identifiers;
    for (const auto& item : items)
        if (item)
            identifiers.push_back(item->identifier());
    // The order is stored before a column is rearranged, and in the shared column each group is
    // stored as it reports, even while the column still waits for the other one.
    HTTodayViewArchiveSetGroup(archive_, identifiers, group, archiveWriteQueue_);
    // Here the group has a column that can be reordered at once: either two columns are not
    // managed at all, or both are showing.
    if (!_managesTwoColumns() || _isTwoColumnLayout()) {
        if (auto column = _widgetHandlingViewControllerForGroup(group))
            column->didReorderInterfaceItemsInGroup(items, group);
    } else {
        // One column shows both groups: it is reordered once both have reported.
        _reorderHeldGroupsIfComplete(items, group);
    }
    if (_isTwoColumnLayout() && group == kHTTodayViewArchiveWidgetGroupKey && widgetsViewController_ && isViewLoaded()) {
        // The layout pass adds or drops the Widgets page.
        const auto& page = widgetsViewController_->viewIfLoaded();
        // A page counts as on screen only if its view is loaded and has a superview.
        const bool onScreen = page && page->superview();
        // Layout is asked for only when the page's presence and its content disagree: it is shown
        // but now empty, or has content but is not shown.
        if (onScreen != widgetsViewController_->ncTableViewController()->hasContent())
            viewIfLoaded()->setNeedsLayout();
    }
}

HTNotificationCenterLayoutViewController::Items
HTNotificationCenterLayoutViewController::disabledInterfaceItemsForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&)
{
    Items items;
    // The table is kept up to date when sources start and stop and when the settings switch items,
    // so it can be copied out as it stands.
    for (const auto& entry : identifiersToDisabledInterfaceItems_)
        items.push_back(entry.second);
    return items;
}

bool HTNotificationCenterLayoutViewController::todayViewSettingsViewControllerCanReorderInterfaceItem(const HTTodayViewSettingsViewController&,
                                                                                                     const HTInterfaceItemInfo& item)
{
    const std::string identifier = item.identifier();
    // The Today and Tomorrow sections and the traffic item keep their places; everything else may
    // be moved.
    return identifier != HTSNotificationCenterTodaySectionIdentifier && identifier != HTSNotificationCenterTomorrowSectionIdentifier &&
           identifier != kHTTodayModelTrafficIdentifier;
}

bool HTNotificationCenterLayoutViewController::todayViewSettingsViewControllerIsInterfaceItemWithIdentifierNew(
    const HTTodayViewSettingsViewController&, const std::string& identifier)
{
    // An item is new until it has been acknowledged as known in the archive. While there is no
    // archive, nothing is reported as new.
    return archive_ && !_isElementWithIdentifierKnown(identifier);
}

bool HTNotificationCenterLayoutViewController::todayViewSettingsViewControllerSetEnabledForInterfaceItems(const HTTodayViewSettingsViewController&,
                                                                                                         bool enabled, const Items& items)
{
    bool changed = false;
    for (const auto& item : items) {
        if (!item)
            continue;
        const std::string identifier = item->identifier();
        // The compound assignment calls the setter for each item. A short-circuiting or would skip
        // the remaining items after the first change.
        changed |= _setEnabledForElementWithIdentifier(enabled, identifier);
        // The state is read back instead of trusting the request. If a widget's opt-in did not
        // take effect, it stays in the disabled table although enabling was asked for.
        if (_isElementWithIdentifierEnabled(identifier))
            identifiersToDisabledInterfaceItems_.erase(identifier);
        else
            identifiersToDisabledInterfaceItems_[identifier] = item;
    }
    // The footer is updated once for the whole batch, and not at all if no item changed.
    if (changed && todayViewController_)
        todayViewController_->updateTableFooter();
    return changed;
}

void HTNotificationCenterLayoutViewController::todayViewSettingsViewControllerAcknowledgeInterfaceItems(const HTTodayViewSettingsViewController&,
                                                                                                       const Items& items)
{
    if (!archive_)
        return;
    // Items are marked without the write queue, and the single save after the loop is the one that
    // gets it, so a long list does not hand over the queue once per item.
    for (const auto& item : items)
        if (item)
            HTTodayViewArchiveMarkKnown(archive_, item->identifier(), nullptr);
    HTTodayViewArchiveSave(archive_, archiveWriteQueue_);
}
