/*
 * Links a run-loop item back to the loops that hold it, so it can wake them or take itself out of
 * them. Registration fills one in-place slot first and a vector after it, both guarded by mutex_.
 * Invalidating and waking take those references out under the lock and call the loops only after
 * releasing it.
 */
#include "foundation/FNRunLoopItem.h"

#include "foundation/FNFormat.h"
#include "foundation/FNInPlaceVector.h"
#include "foundation/FNRunLoop.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::atomic<std::uint64_t> nextSequence{0};

} // namespace

FNRunLoopItem::FNRunLoopItem() : sequence_(nextSequence++) {}

FNRunLoopItem::~FNRunLoopItem() = default;

void FNRunLoopItem::invalidate()
{
    // The exchange lets one caller through; a later or concurrent call returns at once, perhaps
    // before the removal is finished.
    if (!valid_.exchange(false))
        return;
    // Taken whole rather than copied: nothing is allocated to let go of the loops.
    std::weak_ptr<FNRunLoop> first;
    std::vector<std::weak_ptr<FNRunLoop>> more;
    {
        std::lock_guard lock(mutex_);
        first.swap(firstRunLoop_);
        more.swap(moreRunLoops_);
    }
    releaseBlock();
    if (std::shared_ptr<FNRunLoop> loop = first.lock())
        loop->removeItemEverywhere(this);
    for (const std::weak_ptr<FNRunLoop>& each : more)
        if (std::shared_ptr<FNRunLoop> loop = each.lock())
            loop->removeItemEverywhere(this);
}

void FNRunLoopItem::wakeRunLoops() const
{
    // Signalled on every post and timer change: nearly always in one loop, woken after the lock is
    // let go.
    std::shared_ptr<FNRunLoop> first;
    bool inMore;
    {
        std::lock_guard lock(mutex_);
        first = firstRunLoop_.lock();
        inMore = !moreRunLoops_.empty();
    }
    if (first)
        first->wakeUp();
    if (!inMore)
        return;
    // The others, held in place.
    FNInPlaceVector<std::shared_ptr<FNRunLoop>, 3> more;
    {
        // The list may have changed since the first lock; whichever loops it holds now are woken.
        std::lock_guard lock(mutex_);
        for (const std::weak_ptr<FNRunLoop>& each : moreRunLoops_)
            if (std::shared_ptr<FNRunLoop> loop = each.lock())
                more.push_back(std::move(loop));
    }
    for (const std::shared_ptr<FNRunLoop>& loop : more)
        loop->wakeUp();
}

void FNRunLoopItem::addedToRunLoop(const std::shared_ptr<FNRunLoop>& runLoop, bool onlyOne)
{
    std::lock_guard lock(mutex_);
    std::erase_if(moreRunLoops_, [](const std::weak_ptr<FNRunLoop>& each) { return each.expired(); });
    // With the first loop gone and B, C in the vector, B moves into the slot and C stays.
    if (firstRunLoop_.expired() && !moreRunLoops_.empty()) {
        firstRunLoop_ = std::move(moreRunLoops_.front()); // the loops keep the order they were added in
        moreRunLoops_.erase(moreRunLoops_.begin());
    }
    const bool known = firstRunLoop_.lock() == runLoop ||
                       std::any_of(moreRunLoops_.begin(), moreRunLoops_.end(),
                                   [&](const std::weak_ptr<FNRunLoop>& each) { return each.lock() == runLoop; });
    // Checked before onlyOne, so a timer can be added to further modes of its own loop without
    // throwing.
    if (known)
        return;
    // A destroyed loop doesn't count, so its timer may join another.
    const bool inALoop = !firstRunLoop_.expired();
    if (onlyOne && inALoop)
        throw std::logic_error(FNFormat("%@ can be scheduled in one run loop only", this));
    if (inALoop)
        moreRunLoops_.push_back(runLoop);
    else
        firstRunLoop_ = runLoop;
}
