#pragma once

#include "foundation/FNObject.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GWEventQueueLock;

// A named piece of work run by a GWEventQueue.
class GWEvent : public FNObject {
public:
    GWEvent(std::string name, std::function<void()> handler) : name_(std::move(name)), handler_(std::move(handler)) {}
    static std::shared_ptr<GWEvent> eventWithNameHandler(const std::string& name, std::function<void()> handler)
    {
        return std::make_shared<GWEvent>(name, std::move(handler));
    }
    const std::string& name() const { return name_; }
    void execute()
    {
        if (handler_)
            handler_();
    }
    std::string description() const override;

private:
    std::string name_;
    std::function<void()> handler_;
};

// A named serial queue of events on the main queue: an event runs when no other runs and no lock
// of the queue is held; the others wait in order. An event that takes a lock for work that
// outlives its handler keeps the queue waiting until it gives the lock back. Main thread only.
class GWEventQueue : public FNObject {
public:
    explicit GWEventQueue(std::string name) : name_(std::move(name)) {}
    static std::shared_ptr<GWEventQueue> eventQueueWithName(const std::string& name)
    {
        return std::make_shared<GWEventQueue>(name);
    }

    const std::string& name() const { return name_; }
    std::shared_ptr<GWEvent> executingEvent() const { return executing_; }
    std::vector<std::shared_ptr<GWEvent>> pendingEvents() const { return {pending_.begin(), pending_.end()}; }

    // At a place in the pending list (clamped to its end).
    void executeOrInsertEventAtPosition(const std::shared_ptr<GWEvent>& event, std::size_t position);

    std::shared_ptr<GWEventQueueLock> acquireLockForReason(const std::string& reason);
    bool isLocked() const;
    std::vector<std::string> lockReasons() const;
    std::string description() const override;

private:
    friend class GWEventQueueLock;
    void lockRelinquished();
    void runPendingEvents();

    std::string name_;
    std::shared_ptr<GWEvent> executing_;
    std::deque<std::shared_ptr<GWEvent>> pending_;
    std::vector<std::weak_ptr<GWEventQueueLock>> locks_;
    bool draining_ = false;
};

// A hold on a GWEventQueue; relinquished explicitly or when it dies (what waits then runs on the
// next turn of the main queue).
class GWEventQueueLock : public FNObject {
public:
    GWEventQueueLock(std::weak_ptr<GWEventQueue> queue, std::string reason)
        : queue_(std::move(queue)), reason_(std::move(reason))
    {
    }
    ~GWEventQueueLock() override;
    const std::string& reason() const { return reason_; }
    bool isRelinquished() const { return relinquished_; }
    void relinquish();
    std::string description() const override;

private:
    std::weak_ptr<GWEventQueue> queue_;
    std::string reason_;
    bool relinquished_ = false;
};
