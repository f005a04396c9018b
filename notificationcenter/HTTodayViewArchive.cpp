/*
 * Keeps the order, the known identifiers and the settings of the Today view's sections in memory
 * and in a property list file. Loading reads the file, or builds an archive from the shipped
 * defaults, and fits the groups to the device: one list on a phone, two on a tablet. The setters
 * change the shared archive at once and then call HTTodayViewArchiveSave(), which copies the
 * contents and writes the copy on the caller's queue. A null queue means change without saving,
 * which lets several changes share one write. The mutex guards only the file, so the contents must
 * be used from one thread.
 */
#include "notificationcenter/HTTodayViewArchive.h"

#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNSavedFile.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

namespace {

// The file holds no more than a few thousand identifiers.
constexpr std::size_t kHTTodayViewArchiveMaximumBytes = 4 * 1024 * 1024;

// With no main screen the device counts as a phone, and a load then merges a file that holds two
// groups.
bool htTodayArchiveIsTablet()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

// The strings of a list read from the file; anything else is dropped with a log line.
std::optional<std::vector<std::string>> htTodayArchiveIdentifiers(const FNValue& value, const std::string& key)
{
    // No value means that this was not a list at all. A list whose entries are all dropped comes
    // back empty instead, and its group still exists.
    const auto* items = value.asArray();
    if (!items) {
        FNLog("Today archive: \"%@\" is not a list of identifiers; dropped", key);
        return std::nullopt;
    }
    std::vector<std::string> identifiers;
    std::size_t dropped = 0;
    for (const FNValue& item : *items) {
        // A list of "a", 5 and an empty string gives just "a", with two counted as dropped.
        const auto text = item.asString();
        if (text && !text->empty())
            identifiers.emplace_back(*text);
        else
            ++dropped;
    }
    if (dropped)
        FNLog("Today archive: %zu entries of \"%@\" are not identifiers; dropped", dropped, key);
    return identifiers;
}

FNValue htTodayArchiveList(const std::vector<std::string>& identifiers)
{
    FNValue::Array items;
    items.reserve(identifiers.size());
    for (const std::string& identifier : identifiers)
        items.emplace_back(identifier);
    return FNValue(std::move(items));
}

// Removes every occurrence and keeps the order of the rest; an identifier that is absent changes
// nothing.
void htTodayArchiveRemove(std::vector<std::string>& identifiers, const std::string& identifier)
{
    identifiers.erase(std::remove(identifiers.begin(), identifiers.end(), identifier), identifiers.end());
}

// Takes what the file holds into the archive, key by key.
void htTodayArchiveTake(const HTTodayViewArchiveRef& archive, const FNValue& root, std::vector<std::string>& defaultEnabled)
{
    // The root must be a dictionary: it is dereferenced without a test, and the caller has checked
    // it.
    for (const auto& [key, value] : *root.asDictionary()) {
        if (HTTodayViewArchiveIsGroupKey(key)) {
            // A value that is no list leaves the group absent, so the load treats the file as one
            // that never had it.
            if (auto identifiers = htTodayArchiveIdentifiers(value, key))
                archive->groups[key] = htTodayArchiveList(*identifiers);
        } else if (key == kHTTodayViewArchiveKnownKey) {
            if (auto identifiers = htTodayArchiveIdentifiers(value, key))
                archive->known.insert(identifiers->begin(), identifiers->end());
        } else if (key == kHTTodayViewArchiveDefaultEnabledKey) {
            // Goes to the caller's list and not into the archive, so the next save writes the file
            // without this key.
            if (auto identifiers = htTodayArchiveIdentifiers(value, key))
                defaultEnabled.insert(defaultEnabled.end(), identifiers->begin(), identifiers->end());
        } else if (key == kHTTodayViewArchiveDataKey) {
            const auto* entries = value.asDictionary();
            if (!entries) {
                FNLog("Today archive: \"%@\" is not a dictionary; dropped", key);
                continue;
            }
            for (const auto& [identifier, entry] : *entries) {
                if (!entry.isDictionary()) {
                    FNLog("Today archive: the settings of %@ are not a dictionary; dropped", FNLogQuoted(identifier));
                    continue;
                }
                // Works on a copy, so that a wrongly typed flag can be taken out while the
                // identifier's other settings are kept. Without the flag the identifier counts as
                // disabled.
                FNValue settings = entry;
                if (settings.contains(kHTTodayViewArchiveEnabledKey) && !settings[kHTTodayViewArchiveEnabledKey].asBoolean()) {
                    FNLog("Today archive: \"Enabled\" of %@ is not a boolean; dropped", FNLogQuoted(identifier));
                    settings.remove(kHTTodayViewArchiveEnabledKey);
                }
                archive->data.set(identifier, settings);
            }
        } else {
            // Unknown keys are carried along, and a save writes them back unchanged.
            archive->other.set(key, value);
        }
    }
}

} // namespace

std::string HTTodayViewArchivePath()
{
    return FNPathByAppendingComponent(FNDevice::homeDirectory(), kHTTodayViewArchiveRelativePath);
}

bool HTTodayViewArchiveIsGroupKey(const std::string& key)
{
    return key == kHTTodayViewArchiveTodayGroupKey || key == kHTTodayViewArchiveWidgetGroupKey;
}

// The result is never null. Identifiers are appended to defaultEnabled, which is not cleared
// first, so the caller's own entries stay in front.
HTTodayViewArchiveRef HTTodayViewArchiveLoad(std::vector<std::string>& defaultEnabled, const std::shared_ptr<FNQueue>& queue)
{
    auto archive = std::make_shared<HTTodayViewArchive>();
    // Must be a dictionary before anything else runs, since settings are set and looked up in it
    // directly.
    archive->data = FNValue::dictionary();
    archive->file = std::make_shared<FNSavedFile>(HTTodayViewArchivePath(), "Today archive", kHTTodayViewArchiveMaximumBytes);
    FNSavedFile::Reading reading;
    {
        std::lock_guard lock(archive->fileMutex);
        reading = archive->file->read();
    }
    const std::string today = HTSNotificationCenterTodaySectionIdentifier;
    const std::string tomorrow = HTSNotificationCenterTomorrowSectionIdentifier;
    const std::string calendar = kHTTodayViewArchiveCalendarWidgetIdentifier;
    const bool tablet = htTodayArchiveIsTablet();

    // A file that gives no value, or one whose root is not a dictionary, goes on to the defaults
    // below.
    if (reading.hasValue() && reading.value.isDictionary()) {
        htTodayArchiveTake(archive, reading.value, defaultEnabled);
        const bool twoGroups = archive->groups.contains(kHTTodayViewArchiveWidgetGroupKey);
        // A tablet needs the widget group and a phone must not have it. When file and device
        // agree, the archive is returned as read, with no save.
        if (twoGroups == tablet)
            return archive;
        if (!tablet) {
            // Merge: the widgets follow the Today group, Tomorrow last.
            std::vector<std::string> merged = HTTodayViewArchiveGroup(archive, kHTTodayViewArchiveTodayGroupKey);
            // Removing before inserting leaves Today once, at the front, wherever it stood;
            // Tomorrow is handled likewise at the end. A Today group of calendar, today, tomorrow
            // with widgets a and b becomes today, calendar, a, b, tomorrow.
            htTodayArchiveRemove(merged, today);
            merged.insert(merged.begin(), today);
            htTodayArchiveRemove(merged, tomorrow);
            for (const std::string& identifier : HTTodayViewArchiveGroup(archive, kHTTodayViewArchiveWidgetGroupKey))
                merged.push_back(identifier);
            merged.push_back(tomorrow);
            // No queue here: the groups are still changing, and the one save after both branches
            // writes the finished result.
            HTTodayViewArchiveSetGroup(archive, merged, kHTTodayViewArchiveTodayGroupKey, nullptr);
            if (auto widgets = archive->groups.find(kHTTodayViewArchiveWidgetGroupKey); widgets != archive->groups.end())
                archive->groups.erase(widgets);
        } else {
            // Split: Today, the calendar and Tomorrow stay; everything else becomes the widgets.
            std::vector<std::string> widgets = HTTodayViewArchiveGroup(archive, kHTTodayViewArchiveTodayGroupKey);
            // Replaces the list just copied into widgets, so the copy has to come first. From
            // today, a, calendar, b, tomorrow the Today group keeps its three fixed entries and
            // the widgets become a and b.
            HTTodayViewArchiveSetGroup(archive, {today, calendar, tomorrow}, kHTTodayViewArchiveTodayGroupKey, nullptr);
            // The calendar now stands in the Today group even if the old list lacked it, so it is
            // reported to the caller as enabled by default.
            defaultEnabled.push_back(calendar);
            htTodayArchiveRemove(widgets, today);
            htTodayArchiveRemove(widgets, tomorrow);
            htTodayArchiveRemove(widgets, calendar);
            // Stored even when empty: the key's presence tells the next load that the split is
            // done.
            HTTodayViewArchiveSetGroup(archive, widgets, kHTTodayViewArchiveWidgetGroupKey, nullptr);
        }
        HTTodayViewArchiveSave(archive, queue);
        return archive;
    }

    // A new archive from the defaults the shell ships.
    std::optional<std::vector<std::string>> defaults;
    if (auto path = FNBundle::mainBundle()->pathForResource("DefaultEnabledGlancelets", "plist")) {
        std::string why;
        const auto list = FNPropertyListSerialization::propertyListWithContentsOfFile(*path, nullptr, &why);
        if (list)
            defaults = htTodayArchiveIdentifiers(*list, "DefaultEnabledGlancelets");
        else
            FNLog("Today archive: the default list %@ cannot be read: %@", *path, why);
    }
    // The defaults are only reported to the caller here; no settings entry is made for them. If
    // the list is missing or unreadable, the archive is still built from the fixed sections.
    if (defaults)
        defaultEnabled.insert(defaultEnabled.end(), defaults->begin(), defaults->end());
    // On a tablet this gives today, calendar, tomorrow; on a phone the default widgets stand
    // between today and tomorrow in their shipped order.
    std::vector<std::string> todayGroup{today};
    if (tablet)
        todayGroup.push_back(calendar);
    else if (defaults)
        todayGroup.insert(todayGroup.end(), defaults->begin(), defaults->end());
    todayGroup.push_back(tomorrow);
    HTTodayViewArchiveSetGroup(archive, todayGroup, kHTTodayViewArchiveTodayGroupKey, nullptr);
    // These three are switched on in the archive itself as well as reported. The middle one has
    // settings but is put in no group.
    for (const std::string& identifier : {today, std::string(kHTTodayViewArchiveDaywiseIdentifier), tomorrow}) {
        HTTodayViewArchiveSetEnabled(archive, identifier, true, nullptr);
        defaultEnabled.push_back(identifier);
    }
    // The calendar already stands in the Today group, so it is taken out of the widgets. With no
    // default list there is no widget group, and the next load on a tablet makes one by splitting.
    if (tablet && defaults) {
        htTodayArchiveRemove(*defaults, calendar);
        HTTodayViewArchiveSetGroup(archive, *defaults, kHTTodayViewArchiveWidgetGroupKey, nullptr);
    }
    HTTodayViewArchiveSave(archive, queue);
    return archive;
}

void HTTodayViewArchiveSave(const HTTodayViewArchiveRef& archive, const std::shared_ptr<FNQueue>& queue)
{
    if (!archive || !queue)
        return;
    // A copy of its own: the main thread goes on changing the archive while the write runs.
    FNValue snapshot = archive->other;
    for (const auto& [key, identifiers] : archive->groups)
        snapshot.set(key, identifiers);
    snapshot.set(kHTTodayViewArchiveKnownKey, htTodayArchiveList({archive->known.begin(), archive->known.end()}));
    snapshot.set(kHTTodayViewArchiveDataKey, archive->data);
    // The waiting write does not keep the archive alive: if the last owner lets go before the
    // block runs, that write is dropped.
    std::weak_ptr<HTTodayViewArchive> weak = archive;
    queue->async([weak, snapshot] {
        auto saving = weak.lock();
        if (!saving)
            return;
        // Keeps two accesses to the file from overlapping but does not order them. The queue must
        // run its blocks in turn for the newest snapshot to be the one left in the file.
        std::lock_guard lock(saving->fileMutex);
        // A failed write changes nothing; the next save writes the whole archive again.
        saving->file->write(snapshot, FNPropertyListFormat::XML);
    });
}

// A null archive, a key that names no group and an absent group all give an empty list. To tell an
// absent group from an empty one, look in groups, as the load does.
std::vector<std::string> HTTodayViewArchiveGroup(const HTTodayViewArchiveRef& archive, const std::string& key)
{
    std::vector<std::string> identifiers;
    if (!archive || !HTTodayViewArchiveIsGroupKey(key))
        return identifiers;
    auto found = archive->groups.find(key);
    if (found == archive->groups.end() || !found->second.asArray())
        return identifiers;
    for (const FNValue& item : *found->second.asArray())
        identifiers.push_back(item.stringValue());
    return identifiers;
}

void HTTodayViewArchiveSetGroup(const HTTodayViewArchiveRef& archive, const std::vector<std::string>& identifiers,
                                const std::string& key, const std::shared_ptr<FNQueue>& queue)
{
    if (!archive || !HTTodayViewArchiveIsGroupKey(key))
        return;
    archive->groups[key] = htTodayArchiveList(identifiers);
    // Each identifier is marked without a queue, so the whole change costs one save. One that
    // later leaves the group stays known.
    for (const std::string& identifier : identifiers)
        HTTodayViewArchiveMarkKnown(archive, identifier, nullptr);
    HTTodayViewArchiveSave(archive, queue);
}

void HTTodayViewArchiveSetEnabled(const HTTodayViewArchiveRef& archive, const std::string& identifier, bool enabled,
                                  const std::shared_ptr<FNQueue>& queue)
{
    // Makes the settings entry if there is none; null comes back only for a null archive or an
    // empty identifier.
    FNValue* entry = HTTodayViewArchiveDataForIdentifier(archive, identifier);
    if (!entry)
        return;
    entry->set(kHTTodayViewArchiveEnabledKey, enabled);
    HTTodayViewArchiveMarkKnown(archive, identifier, nullptr);
    HTTodayViewArchiveSave(archive, queue);
}

bool HTTodayViewArchiveIsEnabled(const HTTodayViewArchiveRef& archive, const std::string& identifier)
{
    // Even this question adds an empty entry for a new identifier, so it counts as a change to the
    // archive and belongs on the same thread as the setters. A new identifier is disabled.
    const FNValue* entry = HTTodayViewArchiveDataForIdentifier(archive, identifier);
    return entry && (*entry)[kHTTodayViewArchiveEnabledKey].asBoolean().value_or(false);
}

void HTTodayViewArchiveMarkKnown(const HTTodayViewArchiveRef& archive, const std::string& identifier,
                                 const std::shared_ptr<FNQueue>& queue)
{
    if (!archive || identifier.empty())
        return;
    archive->known.insert(identifier);
    HTTodayViewArchiveSave(archive, queue);
}

bool HTTodayViewArchiveIsKnown(const HTTodayViewArchiveRef& archive, const std::string& identifier)
{
    return archive && archive->known.contains(identifier);
}

// The pointer leads into the archive's own dictionary: use it at once, and do not keep it while
// entries are added or removed.
FNValue* HTTodayViewArchiveDataForIdentifier(const HTTodayViewArchiveRef& archive, const std::string& identifier)
{
    if (!archive || identifier.empty())
        return nullptr;
    auto& entries = archive->data.mutableDictionary();
    auto found = entries.find(identifier);
    if (found == entries.end()) {
        archive->data.set(identifier, FNValue::dictionary());
        // Looked up again because adding the entry may have invalidated the iterator.
        found = archive->data.mutableDictionary().find(identifier);
    }
    // An entry of another type is replaced by an empty dictionary, so callers can set keys on the
    // result without testing it.
    if (!found->second.isDictionary())
        found->second = FNValue::dictionary();
    return &found->second;
}
