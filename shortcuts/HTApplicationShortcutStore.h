#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNQueue;
class HTSApplicationShortcutItem;

using HTApplicationShortcutItems = std::vector<std::shared_ptr<HTSApplicationShortcutItem>>;

// One application's dynamic shortcut items, kept in memory and mirrored into one binary property
// list under the shell's library; changes are written at most once every 10 seconds, on the store's
// own queue. An identifier that names no valid bundle keeps its items in memory only. Any thread.
class HTApplicationShortcutStore : public FNObject {
public:
    static constexpr double kSaveDelay = 10.0;
    static constexpr std::size_t kMaximumDataLength = 20000000;

    explicit HTApplicationShortcutStore(std::string bundleIdentifier);

    // A copy of the items, read from disk on first use; nothing when there are none.
    std::optional<HTApplicationShortcutItems> shortcutItems();
    // Nothing clears the items; an equal list changes nothing.
    void setShortcutItems(std::optional<HTApplicationShortcutItems> items);
    // Runs one save on the store's queue and waits for it.
    void saveSynchronously();
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    std::string description() const override;

private:
    std::optional<std::string> _url() const;
    void _stateLock_loadFromDiskIfNeeded();
    void _stateLock_markDirty();
    void _saveQueue_save();
    static std::optional<HTApplicationShortcutItems> _shortcutItemsFromPlistArray(const FNValue& array);
    static FNValue _plistArrayFromShortcutItems(const std::optional<HTApplicationShortcutItems>& items);

    std::mutex stateLock_;
    std::shared_ptr<FNQueue> saveQueue_;
    std::optional<HTApplicationShortcutItems> cachedShortcutItems_;
    bool isLoaded_ = false;
    bool isDirty_ = false;
    // The last write failed, so the next save writes again even without a change.
    bool writeFailed_ = false;
    const std::string bundleIdentifier_;
};
