/*
 * Collects blocks in a deque and runs them from a single drain loop, which is started by a task on
 * the main queue or directly by sync. Suspending stops the loop before its next block, and the
 * resume that brings the count back to zero schedules it again. The queue must be owned by a
 * shared_ptr, because scheduling and draining take references to it.
 */
#include "groundwork/GWSerialQueue.h"

#include "foundation/FNAssert.h"
#include "foundation/FNDispatchGroup.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"

void GWSerialQueue::async(Block block)
{
    if (!block)
        return;
    blocks_.push_back(std::move(block));
    scheduleDrain();
}

void GWSerialQueue::asyncInGroup(const std::shared_ptr<FNDispatchGroup>& group, Block block)
{
    if (!group)
        return async(std::move(block));
    group->enter();
    // The group is left when the block has run or is dropped with the queue.
    struct Leaver {
        explicit Leaver(std::shared_ptr<FNDispatchGroup> entered) : group(std::move(entered)) {}
        Leaver(const Leaver&) = delete;
        Leaver& operator=(const Leaver&) = delete;
        ~Leaver() { group->leave(); }
        const std::shared_ptr<FNDispatchGroup> group;
    };
    // Copies of the block share this one object, so the group is left once, when the last copy
    // goes. A null block still queues the wrapper and leaves the group in its turn.
    auto leaver = std::make_shared<Leaver>(group);
    async([leaver, block = std::move(block)] {
        if (block)
            block();
    });
}

void GWSerialQueue::sync(const Block& block)
{
    if (!isSuspended())
        drain();
    if (block)
        block();
}

void GWSerialQueue::resume()
{
    FN_PARAMETER_ASSERT_TEXT(suspensions_ > 0, "queue is suspended");
    // After two suspends the first resume leaves the count at 1 and schedules nothing.
    if (--suspensions_ == 0 && !blocks_.empty())
        scheduleDrain();
}

void GWSerialQueue::setSpecificForKey(const std::string& key, long value)
{
    // Reading a missing key gives 0, so erasing the entry reads the same as storing 0.
    if (value == 0)
        specifics_.erase(key);
    else
        specifics_[key] = value;
}

long GWSerialQueue::getSpecific(const std::string& key) const
{
    const auto found = specifics_.find(key);
    return found == specifics_.end() ? 0 : found->second;
}

void GWSerialQueue::scheduleDrain()
{
    // Several blocks added in one turn share one scheduled drain.
    if (drainScheduled_ || isSuspended())
        return;
    drainScheduled_ = true;
    std::weak_ptr<GWSerialQueue> weak = std::static_pointer_cast<GWSerialQueue>(shared_from_this());
    FNQueue::main()->async([weak] {
        if (auto queue = weak.lock()) {
            // Cleared even if the queue has been suspended since and the drain runs nothing;
            // otherwise resume could not schedule a new one.
            queue->drainScheduled_ = false;
            queue->drain();
        }
    });
}

void GWSerialQueue::drain()
{
    // A block that syncs onto its own queue runs inline rather than restarting the drain.
    if (running_)
        return;
    running_ = true;
    auto keep = shared_from_this();
    while (!isSuspended() && !blocks_.empty()) {
        // Taken off the deque before it runs, since the block may append others while it executes.
        Block block = std::move(blocks_.front());
        blocks_.pop_front();
        try {
            block();
        } catch (...) {
            // Without this reset a throwing block would leave the queue marked as running, and
            // every later drain would return at once.
            running_ = false;
            throw;
        }
    }
    running_ = false;
}

std::string GWSerialQueue::description() const
{
    return FNFormat("<%@: %p; label = %@; suspended = %d; pending = %zu>", className(), static_cast<const void*>(this), label_,
                    suspensions_, blocks_.size());
}
