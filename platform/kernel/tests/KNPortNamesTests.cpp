#include "kernel/KNPortNames.h"

#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

// A notice runs once, on its queue, when the port's receiver goes; a cancelled one never runs,
// and a notice asked for a dead name runs at once.
TEST(KNPortNames, DeadNameNoticesRunOnceUnlessCancelled)
{
    const KNPortName port = KNPortAllocate();
    int heard = 0, cancelledHeard = 0, lateHeard = 0;
    auto notice = KNPortRequestDeadNameNotice(port, FNQueue::main(), [&] { ++heard; });
    auto cancelled = KNPortRequestDeadNameNotice(port, FNQueue::main(), [&] { ++cancelledHeard; });
    ASSERT_TRUE(notice);
    cancelled.reset();
    EXPECT_TRUE(KNPortIsAlive(port));
    KNPortDestroy(port);
    KNPortDestroy(port);
    EXPECT_EQ(heard, 0);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(cancelledHeard, 0);
    EXPECT_FALSE(KNPortIsAlive(port));
    auto late = KNPortRequestDeadNameNotice(port, FNQueue::main(), [&] { ++lateHeard; });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(lateHeard, 1);
}

// The null and dead names, and a name never made or let go of, cannot be watched.
TEST(KNPortNames, UnwatchableNames)
{
    const KNPortName released = KNPortAllocate();
    KNPortDeallocate(released);
    for (const KNPortName name : {KNPortNull, KNPortDead, KNPortName(12345), released})
        EXPECT_EQ(KNPortRequestDeadNameNotice(name, FNQueue::main(), [] {}), nullptr) << name;
}
