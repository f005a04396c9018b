#include "foundation/FNClock.h"
#include "postwall/POBehaviorOverride.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// 2027-01-01 plus hours, in the system time zone of the tests (GMT).
FNDate at(double hours) { return FNDate::withTimeIntervalSince1970(1798761600.0 + hours * 3600); }

} // namespace

// A period across midnight is active from its start to its end; the next transition after a date
// is the nearer of its start and end, tomorrow's when today's have passed; a period that starts
// where it ends never applies and has no transition; times outside a day are brought into it.
TEST(POBehaviorOverrideTest, DailyPeriodsAndTheirTransitions)
{
    FNVirtualClockScope clock;
    const POBehaviorOverride night(POBehaviorOverrideTypeQuietMode, POBehaviorOverrideModeScheduled, {22, 0}, {7, 0});
    struct Case {
        double hours;
        bool active;
        double next;
    };
    const Case cases[] = {{0, true, 7}, {6.99, true, 7}, {7, false, 22}, {12, false, 22}, {22, true, 31}, {23.5, true, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(night.isActiveForDate(at(c.hours)), c.active);
        const std::optional<FNDate> next = night.nextOverrideTransitionDateAfterDate(at(c.hours));
        ASSERT_TRUE(next);
        EXPECT_NEAR(next->timeIntervalSinceDate(at(c.next)), 0, 1e-6);
    }

    const POBehaviorOverride day(POBehaviorOverrideTypeQuietMode, POBehaviorOverrideModeScheduled, {9, 30}, {17, 0});
    EXPECT_FALSE(day.isActiveForDate(at(9.25)));
    EXPECT_TRUE(day.isActiveForDate(at(9.5)));
    EXPECT_FALSE(day.isActiveForDate(at(17)));

    const POBehaviorOverride never(POBehaviorOverrideTypeQuietMode, POBehaviorOverrideModeScheduled, {9, 0}, {9, 0});
    EXPECT_FALSE(never.isActiveForDate(at(9)));
    EXPECT_FALSE(never.nextOverrideTransitionDateAfterDate(at(0)));

    const POBehaviorOverride odd(POBehaviorOverrideTypeQuietMode, POBehaviorOverrideModeScheduled, {-3, 99}, {30, -1});
    EXPECT_EQ(odd.fromTime().hour, 0);
    EXPECT_EQ(odd.fromTime().minute, 59);
    EXPECT_EQ(odd.toTime().hour, 23);
    EXPECT_EQ(odd.toTime().minute, 0);
}
