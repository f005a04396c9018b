#include "framekeep/FKSnapshotImageCache.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "toolkit/PWApplication.h"

#include <algorithm>
#include <iterator>

namespace {

// Two full-screen pictures of the largest screen, or a dozen of a phone's.
constexpr std::size_t kDefaultBudget = 48u << 20;

} // namespace

std::shared_ptr<FKSnapshotImageCache> FKSnapshotImageCache::sharedInstance()
{
    static FNProcessWide<FKSnapshotImageCache> shared;
    return shared.get();
}

FKSnapshotImageCache::FKSnapshotImageCache() : budget_(kDefaultBudget)
{
    memoryWarnings_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr, [this](const auto&) { purgeAll(); });
}

// The observation ends with the cache.
FKSnapshotImageCache::~FKSnapshotImageCache() = default;

void FKSnapshotImageCache::noteImageOfSnapshot(const std::shared_ptr<const FKApplicationSnapshot>& snapshot, std::size_t bytes)
{
    if (!snapshot)
        return;
    std::list<Entry> evicted;
    {
        std::lock_guard lock(mutex_);
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.snapshot.lock() == snapshot; });
        if (found != entries_.end()) {
            held_ -= found->bytes;
            entries_.erase(found);
        }
        entries_.push_front({snapshot, bytes});
        held_ += bytes;
        evicted = evictLocked();
    }
    letGo(evicted);
}

void FKSnapshotImageCache::letGo(const std::list<Entry>& evicted)
{
    for (const auto& entry : evicted)
        if (auto held = entry.snapshot.lock())
            held->_purgeImagesReadFromFile();
}

std::list<FKSnapshotImageCache::Entry> FKSnapshotImageCache::evictLocked()
{
    std::list<Entry> evicted;
    // Snapshots gone already hold nothing.
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (entry->snapshot.expired()) {
            held_ -= entry->bytes;
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
    while (held_ > budget_ && entries_.size() > 1) {
        held_ -= entries_.back().bytes;
        evicted.splice(evicted.end(), entries_, std::prev(entries_.end()));
    }
    return evicted;
}

void FKSnapshotImageCache::forgetSnapshot(const FKApplicationSnapshot* snapshot)
{
    std::lock_guard lock(mutex_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry)
        if (entry->snapshot.lock().get() == snapshot) {
            held_ -= entry->bytes;
            entries_.erase(entry);
            return;
        }
}

void FKSnapshotImageCache::purgeAll()
{
    std::list<Entry> evicted;
    {
        std::lock_guard lock(mutex_);
        evicted.swap(entries_);
        held_ = 0;
    }
    letGo(evicted);
}

std::size_t FKSnapshotImageCache::budget() const
{
    std::lock_guard lock(mutex_);
    return budget_;
}

void FKSnapshotImageCache::setBudget(std::size_t bytes)
{
    std::list<Entry> evicted;
    {
        std::lock_guard lock(mutex_);
        budget_ = bytes;
        evicted = evictLocked();
    }
    letGo(evicted);
}

std::size_t FKSnapshotImageCache::bytesHeld() const
{
    std::lock_guard lock(mutex_);
    return held_;
}
