#include "foundation/FNRunLoopItem.h"

#include "foundation/FNFormat.h"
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
    if (!valid_.exchange(false))
        return;
    std::vector<std::shared_ptr<FNRunLoop>> loops = runLoops();
    {
        std::lock_guard lock(mutex_);
        runLoops_.clear();
    }
    releaseBlock();
    for (const std::shared_ptr<FNRunLoop>& loop : loops)
        loop->removeItemEverywhere(this);
}

std::vector<std::shared_ptr<FNRunLoop>> FNRunLoopItem::runLoops() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<FNRunLoop>> loops;
    for (const std::weak_ptr<FNRunLoop>& each : runLoops_)
        if (std::shared_ptr<FNRunLoop> loop = each.lock())
            loops.push_back(std::move(loop));
    return loops;
}

void FNRunLoopItem::wakeRunLoops() const
{
    for (const std::shared_ptr<FNRunLoop>& loop : runLoops())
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
