#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

class FKApplicationSnapshot;
class FNNotificationObservation;

// The pictures of saved snapshots kept decoded in memory, the most recently shown first, within a
// budget of bytes: showing one again costs no decode, and a long session of many applications
// keeps only the latest few (every snapshot can read its picture again from its file). A memory
// warning lets them all go. Any thread.
class FKSnapshotImageCache {
public:
    static std::shared_ptr<FKSnapshotImageCache> sharedInstance();
    FKSnapshotImageCache();
    ~FKSnapshotImageCache();

    // The snapshot holds a picture of this many bytes that its file can give again; those shown
    // least recently let theirs go while the budget is passed (never the one just noted). Called
    // without the snapshot's own lock held.
    void noteImageOfSnapshot(const std::shared_ptr<const FKApplicationSnapshot>& snapshot, std::size_t bytes);
    // The snapshot let its picture go by itself.
    void forgetSnapshot(const FKApplicationSnapshot* snapshot);
    void purgeAll();

    std::size_t budget() const;
    void setBudget(std::size_t bytes);
    std::size_t bytesHeld() const;

private:
    struct Entry {
        std::weak_ptr<const FKApplicationSnapshot> snapshot;
        std::size_t bytes = 0;
    };
    // What the over-budget entries name, to let go of outside the cache's lock.
    std::list<Entry> evictLocked();
    std::size_t budgetLocked() const;
    // Tells the evicted snapshots to let their pictures go (without the cache's lock).
    static void letGo(const std::list<Entry>& evicted);

    mutable std::mutex mutex_;
    std::list<Entry> entries_; // most recent first
    std::size_t held_ = 0;
    // Set, or four full-screen pictures of the main screen as it is now (no less than 48 MiB).
    std::optional<std::size_t> budget_;
    std::shared_ptr<FNNotificationObservation> memoryWarnings_;
};
