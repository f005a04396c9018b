/*
 * Runs events one after another from a pending list, stopping whenever a lock is held. Inserting
 * an event tries to run the list at once, while giving back the last lock schedules another try on
 * the main queue. The queue refers to its locks weakly, so a lock blocks it only as long as
 * somebody else keeps that lock alive. The queue must itself be owned by a shared_ptr, since it
 * takes references to itself.
 */
#include "groundwork/GWEventQueue.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"

#include <algorithm>

std::string GWEvent::description() const
{
    return FNFormat("<%@: %p; name = %@>", className(), static_cast<const void*>(this), name_);
}

void GWEventQueue::executeOrInsertEventAtPosition(const std::shared_ptr<GWEvent>& event, std::size_t position)
{
    if (!event)
        return;
    // The running event has already left the list, so position 0 means next in line. With two
    // events pending, position 5 becomes 2 and appends.
    position = std::min(position, pending_.size());
    pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(position), event);
    runPendingEvents();
}

std::shared_ptr<GWEventQueueLock> GWEventQueue::acquireLockForReason(const std::string& reason)
{
    auto lock = std::make_shared<GWEventQueueLock>(std::static_pointer_cast<GWEventQueue>(shared_from_this()), reason);
    locks_.push_back(lock);
    return lock;
}

bool GWEventQueue::isLocked() const
{
    return !lockReasons().empty();
}

std::vector<std::string> GWEventQueue::lockReasons() const
{
    std::vector<std::string> reasons;
    for (const auto& weakLock : locks_)
        if (auto held = weakLock.lock(); held && !held->isRelinquished())
            reasons.push_back(held->reason());
    return reasons;
}

void GWEventQueue::lockRelinquished()
{
    std::erase_if(locks_, [](const std::weak_ptr<GWEventQueueLock>& weakLock) {
        // A lock being destroyed can no longer be reached through its weak reference, so it is
        // dropped here just like one relinquished explicitly.
        auto held = weakLock.lock();
        return !held || held->isRelinquished();
    });
    if (isLocked() || pending_.empty())
        return;
    // Whoever gave the lock back may still be on its way out; what waits runs on the next turn.
    std::weak_ptr<GWEventQueue> weakSelf = std::static_pointer_cast<GWEventQueue>(shared_from_this());
    // Locks are checked again when the task runs, so one taken in the meantime still holds the
    // events back.
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock())
            self->runPendingEvents();
    });
}

void GWEventQueue::runPendingEvents()
{
    // A handler that inserts an event gets here while the loop below is running; the event stays
    // in the list and that loop picks it up after the handler returns.
    if (draining_)
        return;
    draining_ = true;
    // A handler may release the last outside reference to the queue, whose members the loop still
    // uses.
    auto keep = shared_from_this();
    while (!executing_ && !isLocked() && !pending_.empty()) {
        executing_ = pending_.front();
        pending_.pop_front();
        FNLogDebug("%@: executing event %@", name_, executing_->name());
        auto event = executing_;
        event->execute();
        executing_ = nullptr;
    }
    draining_ = false;
}

std::string GWEventQueue::description() const
{
    return FNFormat("<%@: %p; name = %@; executing = %@; pending = %lu; locks = %lu>", className(),
                    static_cast<const void*>(this), name_, executing_, pending_.size(), lockReasons().size());
}

GWEventQueueLock::~GWEventQueueLock()
{
    relinquish();
}

void GWEventQueueLock::relinquish()
{
    if (relinquished_)
        return;
    // Set before the queue is told, because the queue counts the locks not yet relinquished to
    // decide whether it may go on.
    relinquished_ = true;
    if (auto queue = queue_.lock())
        queue->lockRelinquished();
}

std::string GWEventQueueLock::description() const
{
    return FNFormat("<%@: %p; reason = %@%@>", className(), static_cast<const void*>(this), reason_,
                    relinquished_ ? std::string("; relinquished") : std::string());
}
