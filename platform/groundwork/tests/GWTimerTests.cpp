#include "groundwork/GWTimer.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class GWTimerTest : public testing::Test {
protected:
    FNVirtualClockScope clock_;
};

} // namespace

// Fires once, at the interval and not before; afterwards it is no longer scheduled.
TEST_F(GWTimerTest, FiresOnceAfterTheInterval)
{
    auto timer = std::make_shared<GWTimer>("test");
    int fired = 0;
    timer->scheduleWithFireIntervalHandler(1.0, [&](GWTimer& t) {
        ++fired;
        EXPECT_EQ(&t, timer.get());
    });
    EXPECT_TRUE(timer->isScheduled());
    FNRunLoopTesting::advanceTimeForTesting(0.99);
    EXPECT_EQ(fired, 0);
    FNRunLoopTesting::advanceTimeForTesting(0.02);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isScheduled());
    FNRunLoopTesting::advanceTimeForTesting(5);
    EXPECT_EQ(fired, 1);
}

// Scheduling again replaces the pending firing; cancelling or dropping the timer drops it; a
// handler may schedule its timer again.
TEST_F(GWTimerTest, RescheduleCancelAndChain)
{
    std::vector<int> fired;
    auto timer = std::make_shared<GWTimer>("test");
    timer->scheduleWithFireIntervalHandler(0.5, [&](GWTimer&) { fired.push_back(1); });
    timer->scheduleWithFireIntervalHandler(1.0, [&](GWTimer& t) {
        fired.push_back(2);
        t.scheduleWithFireIntervalHandler(0.3, [&](GWTimer&) { fired.push_back(3); });
    });
    FNRunLoopTesting::advanceTimeForTesting(1.0);
    EXPECT_EQ(fired, (std::vector<int>{2}));
    FNRunLoopTesting::advanceTimeForTesting(0.3);
    EXPECT_EQ(fired, (std::vector<int>{2, 3}));

    timer->scheduleWithFireIntervalHandler(0.1, [&](GWTimer&) { fired.push_back(4); });
    timer->cancel();
    EXPECT_TRUE(timer->isCancelled());
    auto dropped = std::make_shared<GWTimer>("dropped");
    dropped->scheduleWithFireIntervalHandler(0.1, [&](GWTimer&) { fired.push_back(5); });
    dropped.reset();
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(fired, (std::vector<int>{2, 3}));
}
