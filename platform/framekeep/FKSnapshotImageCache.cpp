/*
 * Counts the bytes of images that snapshots have loaded and makes the least recently noted
 * snapshots drop theirs once the total exceeds a budget. Entries refer to snapshots weakly, newest
 * at the front, and held_ is kept equal to the sum of their bytes under the mutex. Evicted entries
 * move to a local list, and their snapshots are purged after the mutex is released. A memory
 * warning empties the whole list.
 */
#include "framekeep/FKSnapshotImageCache.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <iterator>

namespace {

// A dozen full-screen pictures of a phone's at least.
constexpr std::size_t kSmallestDefaultBudget = 48u << 20;

// A launch and the way home hold three full-screen pictures at once (the launch image shown, the
// picture being replaced and its replacement) beside a smaller copy for the switcher: four of the
// main screen's, so that a large screen's launch image is not read again at every launch.
std::size_t defaultBudget()
{
    const auto screen = PWScreen::mainScreen();
    if (!screen)
        return kSmallestDefaultBudget;
    const FNSize size = screen->_referenceBounds().size;
    const double pixels = size.width * screen->scale() * size.height * screen->scale();
    // A 1024 x 1366 point screen at scale 2 has 5,595,136 pixels, giving 89,522,176 bytes; small
    // screens get the floor. With 0.0 as first argument, std::max also turns NaN into 0 before the
    // conversion.
    return std::max(kSmallestDefaultBudget, std::size_t(std::max(0.0, pixels)) * 4 * 4);
}

} // namespace

std::shared_ptr<FKSnapshotImageCache> FKSnapshotImageCache::sharedInstance()
{
    static FNProcessWide<FKSnapshotImageCache> shared;
    return shared.get();
}

FKSnapshotImageCache::FKSnapshotImageCache()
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
        // Noting a snapshot again replaces its count and moves it to the front: 10 bytes, then 30,
        // leaves 30 held, not 40.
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

// Call without mutex_ held: a purge runs the snapshot's code, and releasing the last reference
// here may destroy it.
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
    const std::size_t budget = budgetLocked();
    // With a budget of 100 and 60, 30, 40 held from newest to oldest, the 40 goes and 90 remain.
    // The newest entry stays even when it alone exceeds the budget.
    while (held_ > budget && entries_.size() > 1) {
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
            // The erased iterator cannot be advanced, and a snapshot has at most one entry, so the
            // search ends here.
            return;
        }
}

void FKSnapshotImageCache::purgeAll()
{
    std::list<Entry> evicted;
    {
        std::lock_guard lock(mutex_);
        // Unlike eviction, this takes the newest entry too.
        evicted.swap(entries_);
        held_ = 0;
    }
    letGo(evicted);
}

std::size_t FKSnapshotImageCache::budget() const
{
    std::lock_guard lock(mutex_);
    return budgetLocked();
}

std::size_t FKSnapshotImageCache::budgetLocked() const
{
    // A set budget of 0 counts as set; the default is worked out afresh at each call.
    return budget_ ? *budget_ : defaultBudget();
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
    // May include snapshots already gone, until the next eviction pass drops their entries.
    return held_;
}
