/*
 * Simulates kernel event queues that share one process-wide list of weak pointers. A posted
 * condition is matched against each live queue's registrations, stored as a waiting event, and
 * then signalled through the queue's run-loop source. The source's callback switches itself off as
 * it runs, so the reader fetches events with nextEvent and must call enableReadCallbacks before it
 * can run again. The list's mutex and a queue's mutex are never held together.
 */
#include "kernel/KNKernelQueue.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopSource.h"

#include <algorithm>

namespace {

std::mutex& kernelQueuesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::weak_ptr<KNKernelQueue>>& kernelQueues()
{
    static std::vector<std::weak_ptr<KNKernelQueue>> queues;
    return queues;
}

const FNProcessStateReset kResetKernelQueues([] {
    std::lock_guard lock(kernelQueuesMutex());
    kernelQueues().clear();
});

} // namespace

std::shared_ptr<KNKernelQueue> KNKernelQueue::create()
{
    auto queue = std::make_shared<KNKernelQueue>();
    std::lock_guard lock(kernelQueuesMutex());
    // A dying queue does not remove its own entry, so expired ones are dropped here; otherwise the
    // list would grow with each queue made.
    std::erase_if(kernelQueues(), [](const auto& member) { return member.expired(); });
    kernelQueues().push_back(queue);
    return queue;
}

bool KNKernelQueue::registerEvent(const KNKernelEvent& change, std::string* error)
{
    auto fail = [error](const char* reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (change.filter != kKNEventFilterFileSystem)
        return fail("Invalid argument");
    if (!(change.flags & kKNEventAdd))
        return fail("No such file or directory");
    std::lock_guard lock(mutex_);
    // Ident and filter together identify a registration. Registering the pair again replaces its
    // flags and fflags for later posts, while events already waiting stay as they are.
    auto same = std::find_if(registrations_.begin(), registrations_.end(), [&](const KNKernelEvent& member) {
        return member.ident == change.ident && member.filter == change.filter;
    });
    if (same != registrations_.end())
        *same = change;
    else
        registrations_.push_back(change);
    return true;
}

std::optional<KNKernelEvent> KNKernelQueue::nextEvent()
{
    std::lock_guard lock(mutex_);
    if (pending_.empty())
        return std::nullopt;
    KNKernelEvent event = pending_.front();
    pending_.pop_front();
    return event;
}

std::shared_ptr<FNRunLoopSource> KNKernelQueue::runLoopSourceWithReadCallback(std::function<void()> callback)
{
    // The queue keeps the source in source_, so a strong pointer inside the source's callback
    // would form a cycle and neither would be freed.
    std::weak_ptr<KNKernelQueue> weakSelf = std::static_pointer_cast<KNKernelQueue>(shared_from_this());
    auto source = std::make_shared<FNRunLoopSource>(0, [weakSelf, callback = std::move(callback)] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        {
            // Checked again because the event may have been fetched between the signal and this
            // call. The lock ends before the callback, which may call nextEvent or
            // enableReadCallbacks, and both take this mutex.
            std::lock_guard lock(self->mutex_);
            if (!self->readCallbacksEnabled_ || self->pending_.empty())
                return;
            self->readCallbacksEnabled_ = false;
        }
        if (callback)
            callback();
    });
    {
        std::lock_guard lock(mutex_);
        source_ = source;
    }
    // Events posted before there was a source signalled nobody, so they are announced now.
    signalIfReady();
    return source;
}

void KNKernelQueue::enableReadCallbacks()
{
    {
        std::lock_guard lock(mutex_);
        readCallbacksEnabled_ = true;
    }
    signalIfReady();
}

void KNKernelQueue::signalIfReady()
{
    std::shared_ptr<FNRunLoopSource> source;
    {
        std::lock_guard lock(mutex_);
        if (readCallbacksEnabled_ && !pending_.empty())
            source = source_;
    }
    if (source)
        source->signal();
}

void KNKernelQueue::postFileSystemEvent(std::uint32_t fflags)
{
    std::vector<std::shared_ptr<KNKernelQueue>> queues;
    {
        std::lock_guard lock(kernelQueuesMutex());
        for (const auto& member : kernelQueues())
            if (auto queue = member.lock())
                queues.push_back(std::move(queue));
    }
    for (const auto& queue : queues) {
        {
            std::lock_guard lock(queue->mutex_);
            for (const KNKernelEvent& registration : queue->registrations_) {
                // For a registration with fflags 0x1004, posting 0x0004 matches 0x0004, and
                // posting 0x2 matches nothing.
                const std::uint32_t matched = registration.fflags & fflags;
                if (registration.filter != kKNEventFilterFileSystem || !(registration.flags & kKNEventEnable) || !matched)
                    continue;
                auto waiting = std::find_if(queue->pending_.begin(), queue->pending_.end(), [&](const KNKernelEvent& event) {
                    return event.ident == registration.ident && event.filter == registration.filter;
                });
                // With the clear flag, low disk followed by quota leaves one event with 0x0004 |
                // 0x1000 = 0x1004. Without it, each matching post is queued as its own event.
                if (waiting != queue->pending_.end() && (registration.flags & kKNEventClear))
                    waiting->fflags |= matched;
                else
                    queue->pending_.push_back({registration.ident, registration.filter, registration.flags, matched, 0});
            }
        }
        queue->signalIfReady();
    }
}
