#include "foundation/FNClock.h"
#include "foundation/FNDispatchGroup.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

// The notified block runs on its queue once every entry has left, once; an empty group notifies
// at once; a leave without an entry is refused.
TEST(FNDispatchGroup, NotifiesWhenEmpty)
{
    FNVirtualClockScope clock;
    auto group = std::make_shared<FNDispatchGroup>();
    int notified = 0;
    group->enter();
    group->enter();
    group->notify(FNQueue::main(), [&] { ++notified; });
    group->leave();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(notified, 0);
    group->leave();
    EXPECT_EQ(notified, 0) << "queued, not run on the spot";
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(notified, 1);
    group->enter();
    group->leave();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(notified, 1);

    group->notify(FNQueue::main(), [&] { ++notified; });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(notified, 2);
    EXPECT_ANY_THROW(group->leave());
}
