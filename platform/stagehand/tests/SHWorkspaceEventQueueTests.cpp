#include "foundation/FNRunLoopTesting.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"

#include <gtest/gtest.h>

namespace {

class SHWorkspaceEventQueueTest : public testing::Test {
protected:
    std::shared_ptr<SHWorkspaceEvent> event(const std::string& name, std::function<void()> also = {})
    {
        return SHWorkspaceEvent::eventWithNameHandler(name, [this, name, also] {
            ran_.push_back(name);
            if (also)
                also();
        });
    }

    std::shared_ptr<SHWorkspaceEventQueue> queue_ = std::make_shared<SHWorkspaceEventQueue>();
    std::vector<std::string> ran_;
};

} // namespace

// An idle queue runs an event at once; events queued while one runs wait their turn, in order,
// with prepends ahead of appends.
TEST_F(SHWorkspaceEventQueueTest, RunsOneEventAtATimeInOrder)
{
    queue_->executeOrAppendEvent(event("first", [&] {
        EXPECT_EQ(queue_->executingEvent()->name(), "first");
        queue_->executeOrAppendEvent(event("appended"));
        queue_->executeOrPrependEvent(event("prepended"));
        queue_->executeOrInsertEventAtPosition(event("inserted"), 1);
        EXPECT_EQ(ran_.size(), 1u);
    }));
    EXPECT_EQ(ran_, (std::vector<std::string>{"first", "prepended", "inserted", "appended"}));
    EXPECT_EQ(queue_->executingEvent(), nullptr);
}

// While any lock is held no later event starts; the last relinquish lets them run, and a lock
// that dies counts as relinquished.
TEST_F(SHWorkspaceEventQueueTest, LocksHoldLaterEvents)
{
    auto suspended = queue_->acquireLockForReason("HTWorkspaceSuspended");
    auto other = queue_->acquireLockForReason("CurrentTransaction");
    queue_->executeOrAppendEvent(event("a"));
    queue_->executeOrAppendEvent(event("b"));
    queue_->executeOrAppendEvent(event("a"));
    queue_->cancelEventsWithName("a");
    EXPECT_EQ(queue_->lockReasons(), (std::vector<std::string>{"HTWorkspaceSuspended", "CurrentTransaction"}));
    suspended->relinquish();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(ran_.empty());
    other.reset();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(ran_, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(queue_->isLocked());
}

// An event that takes a lock in its handler holds the queue until the lock goes.
TEST_F(SHWorkspaceEventQueueTest, LockTakenByAnEventHoldsTheQueue)
{
    std::shared_ptr<SHWorkspaceEventQueueLock> transaction;
    queue_->executeOrAppendEvent(event("launch", [&] { transaction = queue_->acquireLockForReason("CurrentTransaction"); }));
    queue_->executeOrAppendEvent(event("next"));
    EXPECT_EQ(ran_, (std::vector<std::string>{"launch"}));
    transaction->relinquish();
    transaction->relinquish();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(ran_, (std::vector<std::string>{"launch", "next"}));
}

// A queue of a service's own says its name where it describes itself; the shared one has none.
TEST_F(SHWorkspaceEventQueueTest, AServicesQueueDescribesItselfByName)
{
    auto named = std::make_shared<SHWorkspaceEventQueue>("com.example.queue");
    EXPECT_EQ(named->name(), "com.example.queue");
    EXPECT_NE(named->description().find("; name = com.example.queue;"), std::string::npos) << named->description();
    EXPECT_EQ(queue_->description().find("name ="), std::string::npos) << queue_->description();
}
