#include "foundation/FNWorkAhead.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

// The work runs on a thread of its own while the caller goes on; a second start while it is under
// way is refused; waiting returns once it is done, and a work that throws still ends the wait, so
// the next one starts.
TEST(FNWorkAhead, RunsAheadOnceAtATimeAndIsWaitedFor)
{
    FNWorkAhead ahead;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id ranOn;
    int done = 0;
    ASSERT_TRUE(ahead.start("ahead", [&, released] {
        ranOn = std::this_thread::get_id();
        released.wait();
        ++done;
    }));
    EXPECT_FALSE(ahead.start("second", [&] { done += 10; }));
    release.set_value();
    ahead.wait();
    EXPECT_EQ(done, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    ASSERT_TRUE(ahead.start("throws", [] { throw std::runtime_error("unreadable"); }));
    ahead.wait();
    ASSERT_TRUE(ahead.start("again", [&] { ++done; }));
    ahead.wait();
    EXPECT_EQ(done, 2);
}

// Going away waits for the work under way.
TEST(FNWorkAhead, GoingAwayWaitsForTheWork)
{
    bool done = false;
    {
        FNWorkAhead ahead;
        ahead.start("ahead", [&] { done = true; });
    }
    EXPECT_TRUE(done);
}
