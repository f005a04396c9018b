#pragma once

#include "foundation/FNFileDescriptor.h"
#include "foundation/FNFlatDictionary.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNValue.h"
#include "stagehand/SHApplicationInfo.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FNBundle;
struct stat;

// What the bundles' files held at the last load of the installed applications, kept across boots
// in one file of the device's caches, so that a later boot reads no bundle that did not change. An
// entry serves only while every item it was read from (the bundle's folder, its information,
// entitlements and localization files) still has the file number, size and change times noted
// then; a changed, added or removed bundle is read again, a bundle whose reading logged anything
// or that holds links is never kept. A corrupt file is set aside with a log line and the load reads
// the bundles; an unreadable one is left as it is and not written. Thread-safe: the bundles of one
// load may be looked at from several threads at once, the files of each outside the lock.
class SHApplicationInfoCache {
public:
    SHApplicationInfoCache();

    // The cache's device path.
    static std::string path();

    // Starts a load for the preferred languages: the file is read on the first load, and every
    // entry is dropped when the languages differ from those it was kept for.
    void beginLoad(const std::vector<std::string>& preferredLanguages);
    // The contents kept for the bundle when its files are as they were then.
    std::optional<SHBundleContents> contentsForBundle(const FNBundle& bundle);
    // Keeps what was just read from the bundle's files when it was read quietly and holds no links,
    // with the stamps the read's own opens took before the contents were read: a change made while
    // it was read shows at the next look. The caller leaves out the folder's status when the
    // bundle's folder is a link.
    void noteContents(const FNBundle& bundle, const SHBundleContents& contents);
    // Bundles the load did not see are dropped; the file is written when anything changed, on a
    // writer queue of the caches, so the load does not wait for it.
    void endLoad();
    // Waits until the files handed to the writer queue are written.
    static void waitForWrites();

private:
    // The stamps of the items the bundle's contents come from, its folder's and information's those
    // the read took; nothing when it may not be kept.
    std::optional<FNValue> stampsOfBundle(const FNBundle& bundle, const SHBundleContents& contents);
    // Where the bundle's folder is looked at from: the folder holding it, which a load opens once,
    // and its name there; a folder with no such name comes open itself (not followed when it is a
    // link), with no name. Nothing open (errno says why) when it cannot be. Under the lock; the
    // place keeps the folder it looks from open, so it serves after the lock is let go.
    struct Place {
        int at = -1;
        std::string_view name;
        FNFileDescriptor own;
        std::shared_ptr<const FNFileDescriptor> held;
    };
    Place placeOf(const std::string& folder);
    // The bundle's folder, opened as the device mapping opens its path (not followed when it is a
    // link), by its name beneath the folder holding it; error is errno.
    FNFileDescriptor openBundleFolder(const std::string& folder, int& error);
    // Whether every item of the bundle still has its kept stamp, each looked at by its path beneath
    // the folder holding the bundle, its last name not followed. A link swapped in for a folder on
    // such a path between two looks could lead one elsewhere, so every item is looked at before the
    // folders on its path, the bundle's folder last: a folder that still has its kept stamp was not
    // moved since (a move changes its change time), so each path led through the folders kept.
    bool hasKeptStamps(const std::string& folder, const FNValue::Dictionary& stamps);
    // Looks at the item by its path beneath the place, its last name not followed; errno says why not.
    static bool lookBeneath(const Place& place, std::string_view relative, struct stat& status);

    // The stamps and contents of a bundle, and whether the current load saw it.
    struct Entry {
        FNValue value;
        bool seen = false;
    };
    using Entries = FNFlatDictionary<Entry>;
    // The bundle's entry; a load asks in the entries' order, so the one after the last found is
    // tried first. Under the lock.
    Entries::iterator find(std::string_view bundlePath);

    std::mutex mutex_;
    // Shared with the writes handed to the writer queue; only they write it.
    const std::shared_ptr<FNSavedFile> file_;
    bool read_ = false;
    FNValue languages_;
    // By bundle path; a load marks what it sees in place rather than copying it into a second map.
    Entries entries_;
    std::size_t lastFound_ = 0;
    // What the load read and may keep, joined to the entries when it ends. Under the lock.
    std::vector<std::pair<std::string, Entry>> noted_;
    void joinNoted();
    // The folder holding the bundles the load looks at, while it lasts.
    std::string heldFolderPath_;
    std::shared_ptr<const FNFileDescriptor> heldFolder_;
    bool changed_ = false;
};
