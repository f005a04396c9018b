#include "foundation/FNRunLoopItem.h"

#include "foundation/FNFormat.h"
#include "foundation/FNRunLoop.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

std::atomic<std::uint64_t> nextSequence{0};

} // namespace

FNRunLoopItem::FNRunLoopItem() : sequence_(nextSequence++) {}

FNRunLoopItem::~FNRunLoopItem() = default;

void FNRunLoopItem::invalidate()
{
    if (!valid_.exchange(false))
        return;
    // Taken whole rather than copied: nothing is allocated to let go of the loops.
    std::vector<std::weak_ptr<FNRunLoop>> loops;
    {
        std::lock_guard lock(mutex_);
        loops.swap(runLoops_);
    }
    releaseBlock();
    for (const std::weak_ptr<FNRunLoop>& each : loops)
        if (std::shared_ptr<FNRunLoop> loop = each.lock())
            loop->removeItemEverywhere(this);
}

void FNRunLoopItem::wakeRunLoops() const
{
    // Signalled on every post and timer change: an item is nearly always in one or two run loops, so
    // those are held on the stack; the loops are woken after the lock is let go, as before.
    constexpr std::size_t kHeldOnStack = 4;
    std::array<std::shared_ptr<FNRunLoop>, kHeldOnStack> held;
    std::vector<std::shared_ptr<FNRunLoop>> more;
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        for (const std::weak_ptr<FNRunLoop>& each : runLoops_)
            if (std::shared_ptr<FNRunLoop> loop = each.lock()) {
                if (count < kHeldOnStack)
                    held[count++] = std::move(loop);
                else
                    more.push_back(std::move(loop));
            }
    }
    for (std::size_t i = 0; i < count; ++i)
        held[i]->wakeUp();
    for (const std::shared_ptr<FNRunLoop>& loop : more)
        loop->wakeUp();
}

void FNRunLoopItem::addedToRunLoop(const std::shared_ptr<FNRunLoop>& runLoop, bool onlyOne)
{
    std::lock_guard lock(mutex_);
    std::erase_if(runLoops_, [](const std::weak_ptr<FNRunLoop>& each) { return each.expired(); });
    const bool known = std::any_of(runLoops_.begin(), runLoops_.end(),
                                   [&](const std::weak_ptr<FNRunLoop>& each) { return each.lock() == runLoop; });
    if (known)
        return;
    if (onlyOne && !runLoops_.empty())
        throw std::logic_error(FNFormat("%@ can be scheduled in one run loop only", this));
    runLoops_.push_back(runLoop);
}
