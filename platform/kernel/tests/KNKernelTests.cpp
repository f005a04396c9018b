#include "kernel/KNKernel.h"

#include "foundation/FNThread.h"

#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

// Trace points are kept in order with their arguments, and the record stays bounded.
TEST(KNKernel, TracePointsAreRecordedInOrderAndBounded)
{
    KNEmitTracePoint(0x2B84002C);
    KNEmitTracePoint(0x2B840030, 1, 2, 3, 4);
    auto points = KNRecentTracePointsForTesting();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].code, 0x2B84002Cu);
    EXPECT_EQ(points[1].arguments[3], 4u);
    for (int i = 0; i < 1000; ++i)
        KNEmitTracePoint(static_cast<std::uint32_t>(i));
    points = KNRecentTracePointsForTesting();
    EXPECT_EQ(points.size(), 256u);
    EXPECT_EQ(points.back().code, 999u);
}

// Asking for a priority never fails the caller; an ordinary priority is always accepted.
TEST(KNKernel, ThreadPriority)
{
    EXPECT_TRUE(SetAppThreadPriorityForcingFixed(47, false));
    SetAppThreadPriorityForcingFixed(47, true); // may lack the privilege; must not throw
}

// A fixed priority stays with the thread that asked for it: threads it starts afterwards run with
// ordinary scheduling.
TEST(KNKernel, FixedPriorityStaysWithTheMainThread)
{
    if (!SetAppThreadPriorityForcingFixed(47, true))
        GTEST_SKIP() << "no privilege for a real-time priority here";
    auto policyOf = [] {
        int policy = -1;
        sched_param parameters{};
        pthread_getschedparam(pthread_self(), &policy, &parameters);
        return policy;
    };
    int started = -1;
    FNStartThread("priority", [&] { started = policyOf(); }).join();
    EXPECT_EQ(policyOf(), SCHED_RR);
    EXPECT_EQ(started, SCHED_OTHER);
    SetAppThreadPriorityForcingFixed(0, false);
}
