/*
 * Calls an observer's block for activities in its mask, holding the firing mark throughout so that
 * a nested run skips it.
 */
#include "foundation/FNRunLoopObserver.h"

FNRunLoopObserver::FNRunLoopObserver(unsigned activities, bool repeats, std::int64_t order, Block block)
    : activities_(activities), repeats_(repeats), order_(order), block_(std::move(block))
{
}

void FNRunLoopObserver::releaseBlock()
{
    Block block; // dies after the lock is released
    std::lock_guard lock(mutex_);
    block.swap(block_);
}

void FNRunLoopObserver::observe(FNRunLoopActivity activity)
{
    if ((activities_ & activity) == 0)
        return;
    FiringScope firing(*this);
    if (!firing || !isValid())
        return;
    if (Block block = blockToCall(block_))
        block(activity);
    // Runs after the block returns, so a throwing block leaves the observer valid.
    if (!repeats_)
        invalidate();
}
