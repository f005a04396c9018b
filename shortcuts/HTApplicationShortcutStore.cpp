/*
 * Keeps one application's shortcut items in memory and mirrors them to a property list file named
 * after its bundle identifier. The file is read on first use, under the state lock, and a change
 * marks the list dirty and schedules a delayed save on a serial queue. The save encodes the list
 * under the lock but touches the disk after releasing it, so callers do not wait for a write. The
 * loaded flag guards the file: until its contents have been read or ruled out, new items are
 * refused and nothing is saved.
 */
#include "shortcuts/HTApplicationShortcutStore.h"

#include "core/HTCommon.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNDevice.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthservices/HTSApplicationService.h"
#include "stagehand/SHApplicationInfo.h"

#include <cerrno>

HTApplicationShortcutStore::HTApplicationShortcutStore(std::string bundleIdentifier)
    : saveQueue_(FNQueue::serial("com.varnel.hearth.htapplicationshortcutstore.save")),
      bundleIdentifier_(std::move(bundleIdentifier))
{
}

// Takes no lock, because the loading and saving code calls it for log messages while already
// holding stateLock_.
std::string HTApplicationShortcutStore::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bundleIdentifier_, "bundleIdentifier");
    return builder->build();
}

// The first call may read the disk on the caller's thread. An empty optional means that there is
// no list or that it could not be read; in the second case the next call tries again.
std::optional<HTApplicationShortcutItems> HTApplicationShortcutStore::shortcutItems()
{
    std::lock_guard lock(stateLock_);
    _stateLock_loadFromDiskIfNeeded();
    return cachedShortcutItems_;
}

// Compares in order, so the same items rearranged count as a change. Two missing lists are
// reported as different, not equal.
static bool HTApplicationShortcutStoreItemsEqual(const std::optional<HTApplicationShortcutItems>& a,
                                                 const std::optional<HTApplicationShortcutItems>& b)
{
    if (!a || !b || a->size() != b->size())
        return false;
    for (std::size_t index = 0; index < a->size(); ++index) {
        const auto& left = (*a)[index];
        const auto& right = (*b)[index];
        // The same pointer, or null on both sides, passes at once; a null beside an item differs,
        // and isEqual is reached only with both present.
        if (left != right && (!left || !right || !left->isEqual(right.get())))
            return false;
    }
    return true;
}

void HTApplicationShortcutStore::setShortcutItems(std::optional<HTApplicationShortcutItems> items)
{
    std::lock_guard lock(stateLock_);
    // Loaded before the comparison, so that setting what is already on disk causes no write.
    _stateLock_loadFromDiskIfNeeded();
    // The existing file could not be read, so accepting new items would later overwrite contents
    // nobody has seen. The request is dropped and memory stays as it was.
    if (!isLoaded_) {
        FNValue described = FNValue::array();
        if (items)
            for (const auto& item : *items)
                described.append(FNValue(item ? item->description() : std::string("(null)")));
        FNLog("%@: Ignoring request to save shortcut items because existing shortcuts could not be read from disk: %@",
              description(), described);
        return;
    }
    // Only a present list can be skipped as unchanged; passing no list marks the store dirty even
    // if there was none before.
    if (items && HTApplicationShortcutStoreItemsEqual(items, cachedShortcutItems_))
        return;
    cachedShortcutItems_ = std::move(items);
    _stateLock_markDirty();
}

void HTApplicationShortcutStore::saveSynchronously()
{
    // Waits for the save to finish, so it must not be called from saveQueue_ itself or with
    // stateLock_ held, which the save takes. A delayed save still pending then finds nothing
    // dirty, unless this write failed, in which case it tries again.
    saveQueue_->sync([this] { _saveQueue_save(); });
}

std::optional<std::string> HTApplicationShortcutStore::_url() const
{
    // The identifier names the file: one that is no valid bundle identifier (a path, "..") has none.
    if (bundleIdentifier_.empty() || !SHIsValidBundleIdentifier(bundleIdentifier_))
        return std::nullopt;
    return FNPathByAppendingComponent(FNPathByAppendingComponent(HTLibraryDirectoryPath(), "ApplicationShortcuts"),
                                      bundleIdentifier_ + ".plist");
}

// Needs stateLock_ held. isLoaded_ becomes true once nothing on disk is left to lose: no file
// name, no file, a decoded array, or an unusable file removed. A failed read or removal leaves it
// false, so the next access starts over.
void HTApplicationShortcutStore::_stateLock_loadFromDiskIfNeeded()
{
    if (isLoaded_)
        return;
    const auto url = _url();
    HTFLog("%@: Reading from disk at url: %@", description(), url.value_or("(null)"));
    cachedShortcutItems_.reset();
    if (!url) {
        // Nothing on disk to read or to lose: the items live in memory only.
        isLoaded_ = true;
        return;
    }
    auto files = FNFileManager::defaultManager();
    if (!files->fileExistsAtPath(*url)) {
        HTFLog("%@: File doesn't exist", description());
        isLoaded_ = true;
        return;
    }
    std::string error;
    const auto data = FNDataWithContentsOfFile(*url, &error);
    if (!data) {
        FNLog("%@: Failed to read application shortcuts for bundleID: %@ from URL: %@. Error: %@", description(),
              bundleIdentifier_, *url, error);
        return;
    }
    const auto plist = FNPropertyListSerialization::propertyListWithData(*data);
    if (plist && plist->asArray()) {
        // An array with an undecodable element still counts as loaded, with no list in memory; its
        // file stays until a later save replaces or deletes it.
        cachedShortcutItems_ = _shortcutItemsFromPlistArray(*plist);
        isLoaded_ = true;
        HTFLog("%@: Read from disk. Count=%d", description(),
               static_cast<int>(cachedShortcutItems_ ? cachedShortcutItems_->size() : 0));
        return;
    }
    if (!plist)
        HTFLog("%@: Failed to convert application shortcut data to plist. Data length:%ld", description(),
               static_cast<long>(data->size()));
    else
        HTFLog("%@: Found unexpected application shortcut plist on disk: %@", description(), *plist);
    // Contents that are not an array would fail the same way on each load, so the file is removed
    // to let the store accept items again.
    HTFLog("Removing file at url: %@", *url);
    FNError removeError;
    if (files->removeItemAtPath(*url, &removeError))
        isLoaded_ = true;
    else
        HTFLog("Failed to remove file at url: %@. Error: %@", *url, removeError.description);
}

// Needs stateLock_ held. The dirty flag doubles as a sign that a save is scheduled: five changes
// within the delay queue one save, which writes the list as it stands when it runs.
void HTApplicationShortcutStore::_stateLock_markDirty()
{
    if (isDirty_)
        return;
    isDirty_ = true;
    // Every change inside the delay is written by this one save; the store outlives it (stores
    // are never dropped), but a weak reference keeps the queue from reaching a dead one.
    std::weak_ptr<HTApplicationShortcutStore> weakSelf =
        std::static_pointer_cast<HTApplicationShortcutStore>(shared_from_this());
    saveQueue_->asyncAfter(kSaveDelay, [weakSelf] {
        if (auto store = weakSelf.lock())
            store->_saveQueue_save();
    });
}

// Runs on saveQueue_, whose serial order keeps two saves from touching the file at once. The
// decision and the encoded bytes are taken under the lock, and the file work uses only those
// copies.
void HTApplicationShortcutStore::_saveQueue_save()
{
    enum class Outcome { Nothing, Write, Delete } outcome = Outcome::Nothing;
    FNData data;
    {
        std::lock_guard lock(stateLock_);
        // A failed write is enough to save again even if the list has not changed since.
        if ((isDirty_ || writeFailed_) && isLoaded_) {
            const FNValue array = _plistArrayFromShortcutItems(cachedShortcutItems_);
            if (array.count() == 0) {
                outcome = Outcome::Delete;
            } else {
                std::string error;
                auto serialized = FNPropertyListSerialization::dataWithPropertyList(array, FNPropertyListFormat::Binary, &error);
                // A list that cannot be serialized or is over the limit leaves the outcome at
                // Nothing: the file keeps its earlier contents, and this list is not tried again
                // until another change.
                if (!serialized) {
                    HTFLog("%@: Faled to serialize shortcuts to property list. Error: %@", description(), error);
                } else if (serialized->size() > kMaximumDataLength) {
                    FNLog("%@: Ignoring save request because the client requested to save too much data. Size = %ld bytes. Limit = %ld bytes.",
                          description(), static_cast<long>(serialized->size()), static_cast<long>(kMaximumDataLength));
                } else {
                    data = std::move(*serialized);
                    outcome = Outcome::Write;
                }
            }
            // Cleared under the same lock as the encoding, so a change arriving during the write
            // marks the store dirty afresh and schedules its own save.
            isDirty_ = false;
            writeFailed_ = false;
        } else {
            HTFLog("%@: Ignoring save request because not dirty", description());
        }
    }

    const auto url = _url();
    if (!url)
        return;
    auto files = FNFileManager::defaultManager();
    if (outcome == Outcome::Write) {
        HTFLog("%@: Saving data (length=%ld) to url: %@", description(), static_cast<long>(data.size()), *url);
        FNError directoryError;
        bool written = false;
        if (!files->createDirectoryAtPath(FNPathByDeletingLastComponent(*url), true, &directoryError)) {
            FNLog("%@: Failed to create directory for saving application shortcuts at url: %@. Error: %@", description(),
                  *url, directoryError.description);
        } else {
            std::string error;
            written = FNDataWriteToFile(data, *url, &error);
            if (!written)
                FNLog("%@: Failed to write shortcuts to url: %@. Error: %@", description(), *url, error);
        }
        if (!written) {
            // Tried again by the next save, so items set before a full disk still reach it.
            std::lock_guard lock(stateLock_);
            // Kept apart from isDirty_, because _stateLock_markDirty returns early when that is
            // set: raising it here, with no save scheduled, would keep later changes from
            // scheduling one.
            writeFailed_ = true;
        }
    } else if (outcome == Outcome::Delete) {
        if (files->fileExistsAtPath(*url)) {
            HTFLog("%@: No shortcuts to save, so deleting file at: %@", description(), *url);
            files->removeItemAtPath(*url);
        } else {
            HTFLog("%@: No shortcuts to save", description());
        }
    }
}

// All or nothing: three elements with a bad second one give no list, not a list of two. An empty
// array gives an empty list.
std::optional<HTApplicationShortcutItems> HTApplicationShortcutStore::_shortcutItemsFromPlistArray(const FNValue& array)
{
    const auto* elements = array.asArray();
    if (!elements)
        return std::nullopt;
    HTApplicationShortcutItems items;
    for (const FNValue& element : *elements) {
        auto item = HTSApplicationShortcutItem::itemWithEncoding(element);
        if (!item)
            return std::nullopt; // one undecodable element spoils the list
        items.push_back(std::move(item));
    }
    return items;
}

// A missing list and an empty one both become an empty array, for which the save deletes the file,
// so after a reload either comes back as no list.
FNValue HTApplicationShortcutStore::_plistArrayFromShortcutItems(const std::optional<HTApplicationShortcutItems>& items)
{
    return items ? HTSApplicationShortcutItem::encodingsOfItems(*items) : FNValue::array();
}
