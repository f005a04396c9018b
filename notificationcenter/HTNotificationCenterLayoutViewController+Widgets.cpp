// The layout controller as the Today model's widget half: it keeps the widget datums of the
// observed widget data sources, enables widgets through their extensions' opt-in, sends each
// enabled widget to its column, counts the widgets that are new to the user and decides when the
// built-in battery widget shows.

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterWidgetController.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTTodayViewArchive.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"
#include "notificationui/NZWidgetController.h"
#include "power/BYBatteryDeviceController.h"
#include "toolkit/PWView.h"

#include <algorithm>

namespace {

// Both the datum identifier and the identifier of the represented extension are compared with this
// value, and it keys the battery widget in the maps, in the archive's order and in the calls to
// NZWidgetController.
constexpr const char* kHTTodayWidgetsBatteryIdentifier = "com.varnel.Chargewell.BatteryWidget";
constexpr const char* kHTTodayWidgetsTrafficIdentifier = "com.varnel.Waymark";
constexpr const char* kHTTodayWidgetsBatteryAlwaysAvailableNotification = "com.varnel.hearth.HTBatteryWidgetAlwaysAvailable";

bool htTodayWidgetsListed(const std::vector<std::string>& identifiers, const std::string& identifier)
{
    return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
}

std::shared_ptr<HTNotificationCenterDefaults> htTodayWidgetsDefaults()
{
    return HTDefaults::localDefaults()->notificationCenterDefaults();
}

} // namespace

// Datums.

void HTNotificationCenterLayoutViewController::widgetDataSourceReplaceWithDatum(const std::shared_ptr<NZWidgetDataSource>& dataSource,
                                                                               const std::shared_ptr<NZWidgetDatum>& datum)
{
    // Without the archive nothing is recorded at all: group, order and known marks come from it,
    // so a datum delivered earlier has to be delivered again to take effect.
    if (!dataSource || !datum || !archive_)
        return;
    const std::string source = dataSource->dataSourceIdentifier();
    if (!identifiersToWidgetDataSources_.contains(source)) {
        HTFLog("Unknown data source (%@) called observer", source);
        return;
    }
    const std::string identifier = datum->datumIdentifier();
    // A repeated delivery replaces the held datum under the same identifier. This must come before
    // the battery step below, which looks the datum up in this map.
    identifiersToWidgetDatums_[identifier] = datum;
    auto& record = dataSourceIdentifiersToDatumIdentifiers_[source];
    // The record stays free of duplicates because _repopulateWidgetHandlingViewController walks it
    // and would otherwise hand the same widget to a column twice.
    if (!htTodayWidgetsListed(record, identifier))
        record.push_back(identifier);
    if (HTNotificationCenterWidgetController::isInternalWidgetBundleIdentifier(identifier))
        HTTodayViewArchiveMarkKnown(archive_, identifier, archiveWriteQueue_);
    // An identifier waits here from a debug request made before its widget came. It is used once
    // and then dropped, so a later delivery of the same widget does not switch it on again.
    // Enabling comes before the enabled test below, which then sends this very delivery to a
    // column.
    if (htTodayWidgetsListed(defaultEnabledIDs_, identifier)) {
        _setEnabledForElementWithIdentifier(true, identifier);
        std::erase(defaultEnabledIDs_, identifier);
    }
    // This may store the publish default for the battery widget, so it has to run before the
    // publish test that follows; in the other order the first delivery with an external device
    // connected would stop there.
    if (datum->representedExtension() && datum->representedExtension()->identifier() == kHTTodayWidgetsBatteryIdentifier)
        _batteryDevicesDidChange();
    // A datum held back here stays in the maps, but no column, no disabled item and no new count
    // follows from it. _batteryDevicesDidChange can still publish it later from the held copy.
    if (!_shouldPublishWidgetDatum(*datum))
        return;
    if (_isElementWithIdentifierEnabled(identifier)) {
        identifiersToDisabledInterfaceItems_.erase(identifier);
        if (auto column = _targetViewControllerForWidgetDatum(*datum))
            column->widgetDataSourceReplaceWithDatum(datum);
    } else {
        // A disabled widget is kept as an interface item only. The enabled branch erases that
        // entry, so a published widget is either with its column or among the disabled items.
        identifiersToDisabledInterfaceItems_[identifier] =
            HTWidgetHandlingNCColumnViewController::interfaceItemForDatumFromDataSourceWithIdentifier(datum, source);
    }
    _calculateAndPostNewWidgetsCount();
}

void HTNotificationCenterLayoutViewController::widgetDataSourceRemoveDatum(const std::shared_ptr<NZWidgetDataSource>& dataSource,
                                                                          const std::shared_ptr<NZWidgetDatum>& datum)
{
    if (!datum)
        return;
    const std::string source = dataSource ? dataSource->dataSourceIdentifier() : std::string();
    // Unlike a delivery, a removal from an unknown source is only logged and then carried out,
    // since the datum is looked up by its own identifier.
    if (!identifiersToWidgetDataSources_.contains(source))
        HTFLog("Unknown data source (%@) called observer", source);
    const std::string identifier = datum->datumIdentifier();
    const auto held = identifiersToWidgetDatums_.find(identifier);
    if (held == identifiersToWidgetDatums_.end()) {
        HTFLog("Asked to remove widget datum (%@) we don't have", identifier);
        return;
    }
    // The column is told about the datum held here, not the caller's object, which may be a
    // different instance with the same identifier. This has to happen before the erase below,
    // which ends the iterator's validity.
    if (_isElementWithIdentifierEnabled(identifier))
        if (auto column = _targetViewControllerForWidgetDatum(*held->second))
            column->widgetDataSourceRemoveDatum(held->second);
    identifiersToWidgetDatums_.erase(held);
    identifiersToDisabledInterfaceItems_.erase(identifier);
    // The record is looked up with find because indexing the map would leave an empty entry behind
    // for a source that never delivered anything.
    if (const auto record = dataSourceIdentifiersToDatumIdentifiers_.find(source); record != dataSourceIdentifiersToDatumIdentifiers_.end())
        std::erase(record->second, identifier);
    // A widget that goes (its application deleted) no longer waits as new.
    _calculateAndPostNewWidgetsCount();
}

// Today takes the widget in one column, while there is no widgets column yet, and when the archive
// lists the widget in the Today group. The result is null as long as the chosen column has not
// been made, so callers test it.
std::shared_ptr<HTWidgetHandlingNCColumnViewController>
HTNotificationCenterLayoutViewController::_targetViewControllerForWidgetDatum(const NZWidgetDatum& datum) const
{
    if (!_isTwoColumnLayout() || !widgetsViewController_ ||
        htTodayWidgetsListed(HTTodayViewArchiveGroup(archive_, kHTTodayViewArchiveTodayGroupKey), datum.datumIdentifier()))
        return todayViewController_;
    return widgetsViewController_;
}

bool HTNotificationCenterLayoutViewController::_shouldPublishWidgetDatum(const NZWidgetDatum& datum) const
{
    return datum.datumIdentifier() != kHTTodayWidgetsBatteryIdentifier || _shouldPublishBatteryWidget();
}

// Brings the extension's opt-in to the wanted state and calls it only when the state differs. The
// result tells whether a held widget with an extension was found: a refused opt-in or opt-out is
// logged and still gives true, while an identifier without a held datum gives false.
bool HTNotificationCenterLayoutViewController::_setWidgetExtensionOptedIn(bool enabled, const std::string& identifier)
{
    const auto held = identifiersToWidgetDatums_.find(identifier);
    auto extension = held == identifiersToWidgetDatums_.end() ? nullptr : held->second->representedExtension();
    if (!extension)
        return false;
    FNError error;
    if (enabled && !extension->optedIn() && !extension->attemptOptIn(&error))
        FNLog("Encountered error attempting to opt in extension with ID '%@': %@", extension->identifier(), error.description);
    else if (!enabled && extension->optedIn() && !extension->attemptOptOut(&error))
        FNLog("Encountered error attempting to opt out extension with ID '%@': %@", extension->identifier(), error.description);
    return true;
}

// Decides what counts as new in _countNewWidgetsStep. Internal widgets are known even without an
// archive; other widgets are known only once the archive has them marked.
bool HTNotificationCenterLayoutViewController::_isElementWithIdentifierKnown(const std::string& identifier) const
{
    return (archive_ && HTTodayViewArchiveIsKnown(archive_, identifier)) ||
           HTNotificationCenterWidgetController::isInternalWidgetBundleIdentifier(identifier);
}

// Groups.

std::string HTNotificationCenterLayoutViewController::_defaultGroupForInterfaceItemWithIdentifier(const std::string& identifier) const
{
    // The calendar widget belongs to Today even where two columns are managed, and with a single
    // managed column everything does. _repopulateWidgetHandlingViewController falls back on this
    // rule for widgets that stand in neither group.
    if (!_managesTwoColumns() || identifier == kHTTodayViewArchiveCalendarWidgetIdentifier)
        return kHTTodayViewArchiveTodayGroupKey;
    return kHTTodayViewArchiveWidgetGroupKey;
}

std::string HTNotificationCenterLayoutViewController::todayViewSettingsViewControllerDefaultGroupForInterfaceItem(
    const HTTodayViewSettingsViewController&, const HTInterfaceItemInfo& item)
{
    return _defaultGroupForInterfaceItemWithIdentifier(item.identifier());
}

std::optional<std::vector<std::string>>
HTNotificationCenterLayoutViewController::groupsForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&)
{
    // The test is whether two columns are managed, not whether two are showing now, so both groups
    // are still offered while the layout is down to one column.
    if (_managesTwoColumns())
        return std::vector<std::string>{kHTTodayViewArchiveTodayGroupKey, kHTTodayViewArchiveWidgetGroupKey};
    return std::vector<std::string>{kHTTodayViewArchiveTodayGroupKey};
}

// Each call brings the order of one group. The first is held, and the second completes the pair
// and sends one merged order to the Today column. For example, Today with [A, Tomorrow] and
// Widgets with [B] become [A, B, Tomorrow], the same arrangement that
// orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController builds from the archive.
void HTNotificationCenterLayoutViewController::_reorderHeldGroupsIfComplete(const Items& items, const std::string& group)
{
    if (!groupNamesToPendingOrderedInterfaceItems_)
        groupNamesToPendingOrderedInterfaceItems_.emplace();
    auto& held = *groupNamesToPendingOrderedInterfaceItems_;
    // The first order given for a group stands until the merge; a repeated call for the same group
    // changes nothing and does not complete the pair.
    if (!held.contains(group))
        held[group] = items;
    if (held.size() < 2)
        return;
    // One column shows both groups: the widgets follow the Today group, Tomorrow stays last.
    Items merged;
    bool hadTomorrow = false;
    for (const auto& item : held[kHTTodayViewArchiveTodayGroupKey]) {
        if (tomorrowSectionInfo_ && item == std::static_pointer_cast<HTInterfaceItemInfo>(tomorrowSectionInfo_))
            hadTomorrow = true;
        else
            merged.push_back(item);
    }
    for (const auto& item : held[kHTTodayViewArchiveWidgetGroupKey])
        merged.push_back(item);
    if (hadTomorrow)
        merged.push_back(tomorrowSectionInfo_);
    // Emptied before the column is told, so the next reorder starts a fresh pair. The reference
    // held points into this storage and must not be used from here on.
    groupNamesToPendingOrderedInterfaceItems_.reset();
    if (todayViewController_)
        todayViewController_->didReorderInterfaceItemsInGroup(merged, kHTTodayViewArchiveTodayGroupKey);
}

// Debug enabling: widgets not delivered yet are enabled when they come.
void HTNotificationCenterLayoutViewController::widgetHandlingNCColumnViewControllerRequestsEnablingForDebuggingWidgetsWithIdentifiers(
    HTWidgetHandlingNCColumnViewController&, const std::set<std::string>& identifiers)
{
    for (const auto& identifier : identifiers) {
        const auto held = identifiersToWidgetDatums_.find(identifier);
        // The identifier waits in defaultEnabledIDs_ until widgetDataSourceReplaceWithDatum meets
        // it, or until the view disappears and the list is cleared.
        if (held == identifiersToWidgetDatums_.end()) {
            if (!htTodayWidgetsListed(defaultEnabledIDs_, identifier))
                defaultEnabledIDs_.push_back(identifier);
            continue;
        }
        // The shared pointer is copied so that the datum stays alive and reachable even if
        // enabling changes the map that the iterator points into.
        const auto datum = held->second;
        // If enabling fails, the widget keeps its disabled item and no column hears of it.
        if (!_setEnabledForElementWithIdentifier(true, identifier))
            continue;
        identifiersToDisabledInterfaceItems_.erase(identifier);
        if (auto column = _targetViewControllerForWidgetDatum(*datum))
            column->widgetDataSourceReplaceWithDatum(datum);
    }
}

// The count of new widgets: one short main-queue turn per widget datum, so a burst of deliveries
// never holds the main queue for the whole count; the result is posted at the end.
void HTNotificationCenterLayoutViewController::_calculateAndPostNewWidgetsCount()
{
    // The datums are copied, so deliveries and removals between turns cannot disturb the walk.
    // Such a change starts a count of its own, and several counts may be under way at once. With
    // three datums there are four turns: one for each datum and a last one that posts.
    auto count = std::make_shared<NewWidgetsCount>();
    for (const auto& entry : identifiersToWidgetDatums_)
        count->datums.push_back(entry.second);
    // The queued steps hold the controller weakly: a count does not keep it alive, and ends
    // without a post once it is gone.
    std::weak_ptr<HTNotificationCenterLayoutViewController> weak = self();
    FNQueue::main()->async([weak, count] { _countNewWidgetsStep(weak, count); });
}

void HTNotificationCenterLayoutViewController::_countNewWidgetsStep(const std::weak_ptr<HTNotificationCenterLayoutViewController>& weak,
                                                                    const std::shared_ptr<NewWidgetsCount>& count)
{
    auto controller = weak.lock();
    if (!controller)
        return;
    if (count->next < count->datums.size()) {
        const auto& datum = count->datums[count->next++];
        // Both tests run in the datum's own turn, so they see the defaults and known marks of that
        // moment and not those from when the count began.
        if (controller->_shouldPublishWidgetDatum(*datum) && !controller->_isElementWithIdentifierKnown(datum->datumIdentifier()))
            ++count->count;
        FNQueue::main()->async([weak, count] { _countNewWidgetsStep(weak, count); });
        return;
    }
    // A count of zero is posted too, which lets observers learn that no new widgets are left.
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTNotificationCenterAvailableWidgetsUpdatedNotification, controller,
        FNValue::dictionary({{HTNotificationCenterNewWidgetsCountKey, FNValue(count->count)}}));
}

// The battery widget.

void HTNotificationCenterLayoutViewController::_beginObservingBatteryDevices()
{
    // Two events lead to the same decision: a change of the connected devices and the
    // always-available notification. Both handlers run on the main queue and hold the controller
    // weakly, so neither registration keeps it alive.
    std::weak_ptr<HTNotificationCenterLayoutViewController> weak = self();
    FNNotificationCenter::defaultCenter()->addObserverForName(weak, BYBatteryDeviceControllerConnectedDevicesDidChangeNotification, nullptr,
                                                             FNQueue::main(), [weak](const auto&) {
                                                                 if (auto controller = weak.lock())
                                                                     controller->_batteryDevicesDidChange();
                                                             });
    batteryAlwaysAvailableToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(kHTTodayWidgetsBatteryAlwaysAvailableNotification,
                                                                                      FNQueue::main(), [weak](int) {
                                                                                          if (auto controller = weak.lock())
                                                                                              controller->_batteryDevicesDidChange();
                                                                                      });
}

bool HTNotificationCenterLayoutViewController::_shouldPublishBatteryWidget() const
{
    auto defaults = htTodayWidgetsDefaults();
    return defaults->publishBatteryWidget() || defaults->isBatteryWidgetAlwaysAvailable();
}

// Does nothing until the battery datum is held and the archive is there, because placing the
// widget writes its group's order. Afterwards a stored default decides between leaving the widget
// alone and updating its content flag, and with no stored default an external device or the
// always-available setting enables it.
void HTNotificationCenterLayoutViewController::_batteryDevicesDidChange()
{
    if (!archive_ || !identifiersToWidgetDatums_.contains(kHTTodayWidgetsBatteryIdentifier))
        return;
    auto defaults = htTodayWidgetsDefaults();
    const bool stored = defaults->publishBatteryWidgetExists();
    const bool publish = _shouldPublishBatteryWidget();
    // A stored default of false wins over any connected device, unless the always-available
    // setting overrides it.
    if (stored && !publish)
        return;
    bool external = false;
    for (const auto& device : BYBatteryDeviceController::sharedInstance()->connectedDevices())
        if (!device->isInternal()) {
            external = true;
            break;
        }
    // Example: nothing is stored and a first external device connects, so this test fails and the
    // widget is enabled below. That stores true, so when the device leaves again this branch runs
    // and passes false, unless the widget is always available. The widget stays enabled and only
    // its content flag changes.
    if (stored || (!external && !publish)) {
        HTFLog("%s: setHasContent:%@ for battery widget", "_batteryDevicesDidChange", external ? "YES" : "NO");
        NZWidgetController::widgetController()->setHasContentForWidgetWithBundleIdentifier(
            external || defaults->isBatteryWidgetAlwaysAvailable(), kHTTodayWidgetsBatteryIdentifier);
        return;
    }
    HTFLog("%s: enabling battery widget", "_batteryDevicesDidChange");
    // Stored before publishing, so that _shouldPublishWidgetDatum accepts the widget from now on
    // and later device changes take the content branch instead of enabling it again.
    defaults->setPublishBatteryWidget(true);
    _publishBatteryWidget();
}

void HTNotificationCenterLayoutViewController::_publishBatteryWidget()
{
    const auto held = identifiersToWidgetDatums_.find(kHTTodayWidgetsBatteryIdentifier);
    if (held == identifiersToWidgetDatums_.end())
        return;
    const auto datum = held->second;
    auto column = _targetViewControllerForWidgetDatum(*datum);
    const std::string group = _managesTwoColumns() ? kHTTodayViewArchiveWidgetGroupKey : kHTTodayViewArchiveTodayGroupKey;
    auto order = HTTodayViewArchiveGroup(archive_, group);
    // A position the archive already has is kept; only a battery widget missing from its group
    // gets a place.
    if (!htTodayWidgetsListed(order, kHTTodayWidgetsBatteryIdentifier)) {
        // After the traffic conditions, else after the Today summary, else first.
        auto after = std::find(order.begin(), order.end(), kHTTodayWidgetsTrafficIdentifier);
        if (after == order.end())
            after = std::find(order.begin(), order.end(), HTSNotificationCenterTodaySectionIdentifier);
        // With [Today summary, calendar] and no traffic entry the result is [Today summary,
        // battery, calendar]. With neither anchor in the group the widget goes to the front.
        order.insert(after == order.end() ? order.begin() : after + 1, kHTTodayWidgetsBatteryIdentifier);
        HTTodayViewArchiveSetGroup(archive_, order, group, archiveWriteQueue_);
    }
    // The column reloads its order before the datum arrives, so that it already knows the new
    // widget's place when it inserts it.
    if (column)
        column->reloadSortOrder();
    _setEnabledForElementWithIdentifier(true, kHTTodayWidgetsBatteryIdentifier);
    identifiersToDisabledInterfaceItems_.erase(kHTTodayWidgetsBatteryIdentifier);
    if (column)
        column->widgetDataSourceReplaceWithDatum(datum);
}
