#include "compositing/LYDisplayLink.h"
#include "device/HTPreciseClockTimer.h"
#include "foundation/FNClock.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The minute timer on the virtual clock, which starts on a minute boundary.
class HTPreciseClockTimerTest : public testing::Test {
protected:
    ~HTPreciseClockTimerTest() override { FNProcessState::resetForTesting(); }
    static double secondsPastMinute(FNDate date)
    {
        const double seconds = date.timeIntervalSince1970();
        return seconds - std::floor(seconds / 60) * 60;
    }
    static void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    FNVirtualClockScope clock_;
};

} // namespace

// Started half-way through a minute, the handler hears that minute at once and the next one
// 0.05 s before it turns; the link runs at a quarter rate until the last 8/60 s of the minute.
TEST_F(HTPreciseClockTimerTest, MinuteUpdatesAndFrameRate)
{
    advance(30);
    auto timer = HTPreciseClockTimer::sharedInstance();
    std::vector<double> heard;
    const unsigned token = timer->startMinuteUpdatesWithHandler([&heard](FNDate date) { heard.push_back(date.timeIntervalSince1970()); });
    const double start = FNDate::now().timeIntervalSince1970();
    advance(LYDisplayLink::kFrameDuration);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0] - start, 0.05 + LYDisplayLink::kFrameDuration, 1e-6);
    EXPECT_EQ(timer->displayLink()->frameInterval(), 4u);

    const double minuteStart = std::floor(start / 60) * 60;
    struct Step {
        double at; // seconds past the start minute
        unsigned interval;
        std::size_t heard;
    };
    const Step steps[] = {{59.5, 4, 1}, {59.75, 4, 1}, {59.9, 1, 1}, {59.94, 1, 1}, {59.97, 4, 2}, {61, 4, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        advance(minuteStart + step.at - FNDate::now().timeIntervalSince1970());
        EXPECT_EQ(timer->displayLink()->frameInterval(), step.interval);
        EXPECT_EQ(heard.size(), step.heard);
    }
    // The new minute was heard within a frame of 0.05 s before it turned.
    EXPECT_LT(secondsPastMinute(FNDate::withTimeIntervalSince1970(heard[1])), 1.5 * LYDisplayLink::kFrameDuration);

    timer->stopMinuteUpdatesForToken(token);
    EXPECT_EQ(timer->displayLink(), nullptr);
    heard.clear();
    timer->startMinuteUpdatesWithHandler([&heard](FNDate date) { heard.push_back(date.timeIntervalSince1970()); });
    advance(LYDisplayLink::kFrameDuration);
    EXPECT_EQ(heard.size(), 1u);
}
