#include "foundation/FNClock.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWTransaction.h"
#include "groundwork/GWWatchdog.h"
#include "groundwork/GWWatchdogDelegate.h"

#include <gtest/gtest.h>

namespace {

class Provider : public FNObject, public GWWatchdogProvider {
public:
    double timeout = 10.0;
    double watchdogTimeout() override { return timeout; }
    bool shouldWatchdog(std::string*) override { return true; }
};

class Delegate : public FNObject, public GWWatchdogDelegate {
public:
    int started = 0;
    int fired = 0;
    void watchdogStarted(GWWatchdog&) override { ++started; }
    void watchdogFired(GWWatchdog&) override { ++fired; }
};

class GWWatchdogTest : public testing::Test {
protected:
    void SetUp() override { watchdog->setDelegate(delegate); }
    static void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    FNVirtualClockScope clock;
    std::shared_ptr<Provider> provider = std::make_shared<Provider>();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<GWWatchdog> watchdog = std::make_shared<GWWatchdog>(provider, FNQueue::main());
};

} // namespace

// Started, it fires once when the provider's time-out has passed, not a moment before, and not again.
TEST_F(GWWatchdogTest, FiresOnceWhenTheTimeoutPasses)
{
    watchdog->start();
    EXPECT_EQ(delegate->started, 1);
    advance(9.999);
    EXPECT_EQ(delegate->fired, 0);
    EXPECT_TRUE(watchdog->isRunning());
    advance(0.001);
    EXPECT_EQ(delegate->fired, 1);
    advance(100);
    EXPECT_EQ(delegate->fired, 1);
    EXPECT_FALSE(watchdog->isRunning());
}

// Invalidated, it never fires, and a later start does nothing.
TEST_F(GWWatchdogTest, NeverFiresAfterInvalidate)
{
    watchdog->start();
    advance(5);
    watchdog->invalidate();
    watchdog->start();
    advance(100);
    EXPECT_EQ(delegate->started, 1);
    EXPECT_EQ(delegate->fired, 0);
}

// Starting again re-arms with the provider's current time-out; the earlier arm never fires.
TEST_F(GWWatchdogTest, StartingAgainRearms)
{
    watchdog->start();
    advance(5);
    provider->timeout = 3;
    watchdog->start();
    advance(2.999);
    EXPECT_EQ(delegate->fired, 0);
    advance(0.001);
    EXPECT_EQ(delegate->fired, 1);
    advance(100);
    EXPECT_EQ(delegate->fired, 1);
    EXPECT_EQ(delegate->started, 2);
}

// A time-out that is not above 0 fires on the queue's next turn; a watchdog whose provider is gone never starts.
TEST_F(GWWatchdogTest, EdgesOfTheTimeoutAndTheProvider)
{
    provider->timeout = -1;
    watchdog->start();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(delegate->fired, 1);

    auto orphan = std::make_shared<GWWatchdog>(std::make_shared<Provider>(), FNQueue::main());
    orphan->setDelegate(delegate);
    orphan->start();
    advance(100);
    EXPECT_EQ(delegate->started, 1);
    EXPECT_EQ(delegate->fired, 1);
}

// A transaction provides its own time-out; whether a firing over a completed one matters is the delegate's call.
TEST_F(GWWatchdogTest, WatchesATransaction)
{
    auto transaction = std::make_shared<GWTransaction>();
    transaction->addMilestone("stuck");
    transaction->begin();
    auto overTransaction = std::make_shared<GWWatchdog>(transaction, transaction->queue());
    overTransaction->setDelegate(delegate);
    overTransaction->start();
    transaction->removeMilestone("stuck");
    advance(transaction->watchdogTimeout() - 0.001);
    EXPECT_EQ(delegate->fired, 0);
    advance(0.001);
    EXPECT_EQ(delegate->fired, 1);
    EXPECT_TRUE(transaction->isComplete());
}
