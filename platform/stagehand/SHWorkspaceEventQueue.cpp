/*
 * Runs workspace events one after another while no lock is held. Inserting puts events into
 * pending_ and then drains it on the spot, unless a drain is already under way. The queue knows
 * its locks only weakly; a lock reports back when it is relinquished or destroyed, and that starts
 * the drain again, at once or on the main queue's next turn.
 */
#include "stagehand/SHWorkspaceEventQueue.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHWorkspaceEvent.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace {

// At the place (clamped to the end), in their order; null events are left out.
void insertEvents(std::deque<std::shared_ptr<SHWorkspaceEvent>>& pending,
                  std::span<const std::shared_ptr<SHWorkspaceEvent>> events, std::size_t position)
{
    // With A and B pending, inserting X, null and Y at 1 gives A, X, Y, B, since only real events
    // advance the position. A position of 9 would become 2.
    position = std::min(position, pending.size());
    for (const auto& event : events)
        if (event)
            pending.insert(pending.begin() + static_cast<std::ptrdiff_t>(position++), event);
}

} // namespace

std::shared_ptr<SHWorkspaceEventQueue> SHWorkspaceEventQueue::sharedInstance()
{
    static FNProcessWide<SHWorkspaceEventQueue> queue;
    return queue.get();
}

void SHWorkspaceEventQueue::executeOrAppendEvent(const std::shared_ptr<SHWorkspaceEvent>& event)
{
    executeOrInsertEventAtPosition(event, pending_.size());
}

void SHWorkspaceEventQueue::executeOrPrependEvent(const std::shared_ptr<SHWorkspaceEvent>& event)
{
    // Position 0 is next in line: the event being executed has already left pending_ and is not
    // interrupted.
    executeOrInsertEventAtPosition(event, 0);
}

void SHWorkspaceEventQueue::executeOrPrependEvents(const std::vector<std::shared_ptr<SHWorkspaceEvent>>& events)
{
    executeOrInsertEventsAtPosition(events, 0);
}

void SHWorkspaceEventQueue::executeOrInsertEventAtPosition(const std::shared_ptr<SHWorkspaceEvent>& event,
                                                          std::size_t position)
{
    // One event, as nearly every caller has, goes in without a list made for it.
    insertEvents(pending_, std::span(&event, 1), position);
    // Called from within a handler this returns at once, and the drain already running picks the
    // event up later.
    runPendingEvents();
}

void SHWorkspaceEventQueue::executeOrInsertEventsAtPosition(
    const std::vector<std::shared_ptr<SHWorkspaceEvent>>& events, std::size_t position)
{
    insertEvents(pending_, events, position);
    runPendingEvents();
}

void SHWorkspaceEventQueue::cancelEventsWithName(const std::string& name)
{
    // Reaches waiting events only; the one being executed runs to its end. Names are read without
    // a null check because insertEvents keeps nulls out.
    std::erase_if(pending_, [&](const auto& event) { return event->name() == name; });
}

std::vector<std::shared_ptr<SHWorkspaceEvent>> SHWorkspaceEventQueue::releasePendingEvents()
{
    std::vector<std::shared_ptr<SHWorkspaceEvent>> released(std::make_move_iterator(pending_.begin()),
                                                            std::make_move_iterator(pending_.end()));
    // The moves leave null pointers behind, which the drain would otherwise dereference.
    pending_.clear();
    return released;
}

std::shared_ptr<SHWorkspaceEventQueueLock> SHWorkspaceEventQueue::acquireLockForReason(const std::string& reason)
{
    auto self = std::static_pointer_cast<SHWorkspaceEventQueue>(shared_from_this());
    auto lock = std::make_shared<SHWorkspaceEventQueueLock>(self, reason);
    // Stored weakly, so the caller's pointer is what holds the lock; dropping the last one
    // releases it.
    locks_.push_back(lock);
    return lock;
}

bool SHWorkspaceEventQueue::isLocked() const
{
    return std::any_of(locks_.begin(), locks_.end(), [](const auto& lock) {
        auto held = lock.lock();
        return held && !held->isRelinquished();
    });
}

std::vector<std::string> SHWorkspaceEventQueue::lockReasons() const
{
    std::vector<std::string> reasons;
    for (const auto& lock : locks_)
        if (auto held = lock.lock(); held && !held->isRelinquished())
            reasons.push_back(held->reason());
    return reasons;
}

// True comes from relinquish(), false from the lock's destructor.
void SHWorkspaceEventQueue::lockRelinquished(bool now)
{
    // A lock being destroyed can no longer be locked through its weak pointer, so its entry goes
    // here as well.
    std::erase_if(locks_, [](const auto& lock) {
        auto held = lock.lock();
        return !held || held->isRelinquished();
    });
    if (now) {
        runPendingEvents();
        return;
    }
    // A lock that dies may be going with whatever owned it; what waits runs on the next turn.
    if (!isLocked() && !pending_.empty()) {
        // Weak, so the waiting block does not keep the queue alive. The drain checks the locks
        // again on that turn, as a new one may have been taken meanwhile.
        std::weak_ptr<SHWorkspaceEventQueue> weakSelf = std::static_pointer_cast<SHWorkspaceEventQueue>(shared_from_this());
        FNQueue::main()->async([weakSelf] {
            if (auto self = weakSelf.lock())
                self->runPendingEvents();
        });
    }
}

void SHWorkspaceEventQueue::runPendingEvents()
{
    // A handler that adds events or relinquishes a lock gets here during the loop below; returning
    // keeps events from running inside one another.
    if (draining_)
        return;
    draining_ = true;
    // Checked afresh for each event, because a handler may take a lock, cancel what waits or put
    // something in front.
    while (!executing_ && !isLocked() && !pending_.empty()) {
        executing_ = pending_.front();
        pending_.pop_front();
        FNLogDebug("Executing workspace event %@", executing_->name());
        auto event = executing_;
        try {
            event->execute();
        } catch (...) {
            // Without resetting both, the queue would never run again. The event that threw is
            // gone; the others wait for the next drain.
            executing_ = nullptr;
            draining_ = false;
            throw;
        }
        executing_ = nullptr;
    }
    draining_ = false;
}

std::string SHWorkspaceEventQueue::description() const
{
    const std::string named = name_.empty() ? std::string() : FNFormat("; name = %@", name_);
    return FNFormat("<%@: %p%@; executing = %@; pending = %lu; locks = %lu>", className(), static_cast<const void*>(this),
                    named, executing_, pending_.size(), lockReasons().size());
}

SHWorkspaceEventQueueLock::SHWorkspaceEventQueueLock(std::shared_ptr<SHWorkspaceEventQueue> queue, std::string reason)
    : queue_(std::move(queue)), reason_(std::move(reason))
{
}

SHWorkspaceEventQueueLock::~SHWorkspaceEventQueueLock()
{
    // A lock already relinquished has told the queue and does not do so twice.
    if (!relinquished_) {
        relinquished_ = true;
        if (auto queue = queue_.lock())
            queue->lockRelinquished(false);
    }
}

std::shared_ptr<SHWorkspaceEventQueueLock> SHWorkspaceEventQueueLock::initWithReason(const std::string& reason)
{
    return SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason(reason);
}

void SHWorkspaceEventQueueLock::relinquish()
{
    if (relinquished_)
        return;
    // Set before the queue is told, because the queue goes by this flag: otherwise this lock would
    // still count as held and stop the drain it is meant to start.
    relinquished_ = true;
    if (auto queue = queue_.lock())
        queue->lockRelinquished(true);
}

std::string SHWorkspaceEventQueueLock::description() const
{
    return FNFormat("<%@: %p; reason = %@%@>", className(), static_cast<const void*>(this), reason_,
                    relinquished_ ? std::string("; relinquished") : std::string());
}
