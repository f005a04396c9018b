/*
 * Delivers named events from stream subscriptions to handlers, using one reader thread for all
 * streams. Setting a first handler subscribes to the stream and starts the thread if needed; the
 * thread polls the subscriptions' descriptors and queues each event on its handler's queue. The
 * mutex guards the entries and the stopping flag but is not held during the poll, so a change to
 * either is followed by a byte in the wake-up pipe.
 */
#include "eventstreams/ESEventStreamCenter.h"

#include "eventstreams/ESEventStreamSubscription.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

std::shared_ptr<ESEventStreamCenter> ESEventStreamCenter::sharedInstance()
{
    static const auto center = std::make_shared<ESEventStreamCenter>(ESEventStreamDirectory::systemPath());
    return center;
}

ESEventStreamCenter::ESEventStreamCenter(std::string directoryPath) : directory_(std::move(directoryPath)) {}

ESEventStreamCenter::~ESEventStreamCenter()
{
    {
        // The order matters: set the flag, wake the reader so that it sees it, join, and close the
        // pipe once the thread no longer polls it.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeReader();
    if (reader_.joinable())
        reader_.join();
    if (wakePipe_[0] >= 0) {
        ::close(wakePipe_[0]);
        ::close(wakePipe_[1]);
    }
}

bool ESEventStreamCenter::setHandlerForStream(const std::string& stream, std::shared_ptr<FNQueue> queue,
                                              Handler handler)
{
    std::unique_lock lock(mutex_);
    auto found = entries_.find(stream);
    if (found != entries_.end()) {
        // The subscription and its descriptor stay the same, so the reader need not be woken; the
        // next events it receives go to the new handler.
        found->second.queue = std::move(queue);
        found->second.handler = std::move(handler);
        return true;
    }
    auto subscription = ESEventStreamSubscription::subscribe(directory_, stream);
    if (!subscription)
        return false;
    entries_[stream] = {std::move(subscription), std::move(queue), std::move(handler)};
    // Called with the mutex held; a new thread waits for it before reading the entries.
    startReaderIfNeeded();
    lock.unlock();
    wakeReader();
    return true;
}

void ESEventStreamCenter::removeHandlerForStream(const std::string& stream)
{
    // Outlives the locked block, so this reference to the subscription is dropped after the mutex
    // is released and the reader woken.
    std::shared_ptr<ESEventStreamSubscription> ended;
    {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(stream);
        if (found == entries_.end())
            return;
        ended = std::move(found->second.subscription);
        entries_.erase(found);
    }
    wakeReader();
}

std::vector<std::string> ESEventStreamCenter::streamsWithHandlers() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> streams;
    for (const auto& [stream, entry] : entries_)
        streams.push_back(stream);
    return streams;
}

void ESEventStreamCenter::startReaderIfNeeded()
{
    if (reader_.joinable())
        return;
    // Non-blocking at both ends: a wake-up does not wait on a full pipe, and the reader's draining
    // loop ends when the pipe is empty.
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        FNLogError("event streams: cannot make the reader's wake-up pipe; events will not be delivered");
        return;
    }
    reader_ = std::thread([this] { readEvents(); });
}

void ESEventStreamCenter::wakeReader()
{
    if (wakePipe_[1] >= 0) {
        const char byte = 0;
        ssize_t ignored = ::write(wakePipe_[1], &byte, 1); // a full pipe already wakes it
        (void)ignored;
    }
}

void ESEventStreamCenter::readEvents()
{
    // The process's signals are for its main thread's sources, never for this one.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    for (;;) {
        // Rebuilt on each pass, with the wake-up pipe at index 0 and the streams from index 1.
        std::vector<pollfd> descriptors = {{wakePipe_[0], POLLIN, 0}};
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            for (const auto& [stream, entry] : entries_)
                descriptors.push_back({entry.subscription->fileDescriptor(), POLLIN, 0});
        }
        // Waits without a time limit, hence the need for wake-ups. A failed poll, as when
        // interrupted, starts a new pass.
        if (::poll(descriptors.data(), descriptors.size(), -1) < 0)
            continue;
        if (descriptors[0].revents & POLLIN) {
            char drained[64];
            // Empties the pipe, so several wake-ups lead to one new pass.
            while (::read(wakePipe_[0], drained, sizeof(drained)) > 0) {
            }
        }
        for (std::size_t index = 1; index < descriptors.size(); ++index)
            if (descriptors[index].revents & POLLIN)
                deliverEventsOfDescriptor(descriptors[index].fd);
    }
}

// Looks the descriptor up again because the entries may have changed during the poll; if its
// stream was removed, nothing matches and nothing is delivered.
void ESEventStreamCenter::deliverEventsOfDescriptor(int descriptor)
{
    std::lock_guard lock(mutex_);
    for (auto& [stream, entry] : entries_) {
        if (entry.subscription->fileDescriptor() != descriptor)
            continue;
        // The block carries its own copy of the handler, so replacing or removing the entry does
        // not affect events already queued. The handler runs on its queue, not inside this lock.
        for (std::string& eventName : entry.subscription->receiveEvents())
            entry.queue->async([handler = entry.handler, eventName = std::move(eventName)] { handler(eventName); });
        return;
    }
}
