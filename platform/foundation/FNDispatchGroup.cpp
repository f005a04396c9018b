/*
 * Holds blocks until the count of entered work is zero, then hands them to their queues.
 */
#include "foundation/FNDispatchGroup.h"

#include "foundation/FNAssert.h"
#include "foundation/FNQueue.h"

void FNDispatchGroup::leave()
{
    FN_ASSERT(count_ > 0, "a group left more often than entered");
    if (--count_ == 0)
        flush();
}

void FNDispatchGroup::notify(const std::shared_ptr<FNQueue>& queue, std::function<void()> block)
{
    waiting_.emplace_back(queue, std::move(block));
    if (count_ == 0)
        flush();
}

void FNDispatchGroup::flush()
{
    // Emptied before the loop, so adding blocks meanwhile cannot disturb it.
    for (auto& [queue, block] : std::exchange(waiting_, {}))
        queue->async(std::move(block));
}
