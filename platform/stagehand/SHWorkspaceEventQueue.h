#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class SHWorkspaceEvent;
class SHWorkspaceEventQueueLock;

// A queue that serialises display changes (the shared one, or a service's own): an event runs
// when no other event runs and no lock is held; the others wait in order. Main thread only.
class SHWorkspaceEventQueue : public FNObject {
public:
    static std::shared_ptr<SHWorkspaceEventQueue> sharedInstance();

    // A queue of its own; the name goes into its description.
    explicit SHWorkspaceEventQueue(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // The event whose handler runs now, else nullptr.
    std::shared_ptr<SHWorkspaceEvent> executingEvent() const { return executing_; }
    std::vector<std::shared_ptr<SHWorkspaceEvent>> pendingEvents() const { return {pending_.begin(), pending_.end()}; }

    void executeOrAppendEvent(const std::shared_ptr<SHWorkspaceEvent>& event);
    void executeOrPrependEvent(const std::shared_ptr<SHWorkspaceEvent>& event);
    void executeOrPrependEvents(const std::vector<std::shared_ptr<SHWorkspaceEvent>>& events);
    // At a place in the pending list (clamped to its end).
    void executeOrInsertEventAtPosition(const std::shared_ptr<SHWorkspaceEvent>& event, std::size_t position);
    void executeOrInsertEventsAtPosition(const std::vector<std::shared_ptr<SHWorkspaceEvent>>& events,
                                         std::size_t position);
    // Drops the pending events of that name; a running one goes on.
    void cancelEventsWithName(const std::string& name);
    // Hands over every pending event, none to run: the queue's owner has ended, and what the
    // events hold (their requests hold the owner) must go with it.
    std::vector<std::shared_ptr<SHWorkspaceEvent>> releasePendingEvents();

    // No event starts while the lock lives and is not relinquished.
    std::shared_ptr<SHWorkspaceEventQueueLock> acquireLockForReason(const std::string& reason);
    bool isLocked() const;
    std::vector<std::string> lockReasons() const;

    std::string description() const override;

private:
    friend class SHWorkspaceEventQueueLock;
    // An explicit relinquish runs what waits at once (events started inside a running handler wait
    // for it to return); a lock that dies lets them run on the next turn.
    void lockRelinquished(bool now);
    void runPendingEvents();

    std::string name_;
    std::shared_ptr<SHWorkspaceEvent> executing_;
    std::deque<std::shared_ptr<SHWorkspaceEvent>> pending_;
    std::vector<std::weak_ptr<SHWorkspaceEventQueueLock>> locks_;
    bool draining_ = false;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "SHWorkspaceEventQueue", [this](FNHoldReport& report) { report.addEach("workspace event queue locked", lockReasons()); });
};

// A hold on the workspace event queue, by reason; relinquished explicitly or when it dies.
class SHWorkspaceEventQueueLock : public FNObject {
public:
    SHWorkspaceEventQueueLock(std::shared_ptr<SHWorkspaceEventQueue> queue, std::string reason);
    ~SHWorkspaceEventQueueLock() override;
    static std::shared_ptr<SHWorkspaceEventQueueLock> initWithReason(const std::string& reason);

    const std::string& reason() const { return reason_; }
    bool isRelinquished() const { return relinquished_; }
    void relinquish();
    std::string description() const override;

private:
    std::weak_ptr<SHWorkspaceEventQueue> queue_;
    std::string reason_;
    bool relinquished_ = false;
};
