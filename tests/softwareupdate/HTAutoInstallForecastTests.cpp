/*
 * Checks how an automatic install's forecast window becomes a schedule type, dates on full hours
 * and text for the user, and how a handler cancels an offer that was not accepted. Operations are
 * built at a chosen moment of the virtual clock, and the first question about one creates a
 * forecast cache that keeps the answer for that moment. A test that wants a window classed at
 * another moment therefore needs a new operation.
 */
#include "softwareupdate/HTAutoInstallOperation+Hearth.h"

#include "foundation/FNClock.h"
#include "foundation/FNLocale.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "osupdate/OUManagerClient.h"
#include "support/HTDemoDevice.h"

#include <gtest/gtest.h>

namespace {

// 2027-01-01 00:00 UTC, the device's zone when none is set.
constexpr double kHTForecastTestDay = 1798761600.0;

// Plain addition from the base midnight, with days counted from 0: (1, 4) is 86400 + 14400 seconds
// after it, 04:00 on the second day. Whole seconds of this size are exact in a double, so the
// dates can be compared for equality.
FNDate htForecastTestAt(int day, int hour, int minute = 0, int second = 0)
{
    return FNDate::withTimeIntervalSince1970(kHTForecastTestDay + day * 86400.0 + hour * 3600.0 + minute * 60.0 + second);
}

class HTAutoInstallForecastTest : public testing::Test {
protected:
    // Moves the clock shared by the whole test, so a second call also changes the present for
    // operations made earlier.
    std::shared_ptr<OUAutoInstallOperation> operationAt(FNDate now, std::optional<FNDate> start, std::optional<FNDate> end)
    {
        clock_.clock().setNow(now);
        return std::make_shared<OUAutoInstallOperation>("op", OUAutoInstallForecast{start, end});
    }
    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{kDemoPhone};
};

// The window is rounded out to full hours and classed against the moment of the first question.
TEST_F(HTAutoInstallForecastTest, ScheduleTypeAgainstTheTonightRanges)
{
    struct Case {
        const char* what;
        FNDate now;
        std::optional<FNDate> start;
        std::optional<FNDate> end;
        std::uint64_t type;
    };
    // The window from 22:00 to 04:00 is Tonight when seen at 14:00 but TomorrowNight at 03:00,
    // when the previous night is still under way. Farther ahead, a start 27 hours away (day 0
    // 22:00 to day 2 01:00) is Later, and one 59 hours away (day 0 14:00 to day 3 01:00) is
    // Unknown. Without a start the type is Unknown even though an end is given.
    const std::vector<Case> cases = {
        {"early hours, before 05:05", htForecastTestAt(0, 1), htForecastTestAt(0, 2, 10), htForecastTestAt(0, 3, 40),
         HTAutoInstallForecastScheduleTypeTonight},
        {"early hours, after 05:05", htForecastTestAt(0, 6), htForecastTestAt(0, 2, 10), htForecastTestAt(0, 3, 40),
         HTAutoInstallForecastScheduleTypeLater},
        {"tonight seen in the afternoon", htForecastTestAt(0, 14), htForecastTestAt(0, 22), htForecastTestAt(1, 4),
         HTAutoInstallForecastScheduleTypeTonight},
        {"the coming night seen at 03:00", htForecastTestAt(0, 3), htForecastTestAt(0, 22), htForecastTestAt(1, 4),
         HTAutoInstallForecastScheduleTypeTomorrowNight},
        {"starting tomorrow after midnight", htForecastTestAt(0, 14), htForecastTestAt(1, 1), htForecastTestAt(1, 3),
         HTAutoInstallForecastScheduleTypeTonight},
        {"tomorrow night", htForecastTestAt(0, 14), htForecastTestAt(1, 22), htForecastTestAt(2, 3),
         HTAutoInstallForecastScheduleTypeTomorrowNight},
        {"day after tomorrow within two days", htForecastTestAt(0, 22), htForecastTestAt(2, 1), htForecastTestAt(2, 3),
         HTAutoInstallForecastScheduleTypeLater},
        {"beyond two days", htForecastTestAt(0, 14), htForecastTestAt(3, 1), htForecastTestAt(3, 3),
         HTAutoInstallForecastScheduleTypeUnknown},
        {"no start", htForecastTestAt(0, 14), std::nullopt, htForecastTestAt(1, 3), HTAutoInstallForecastScheduleTypeUnknown},
    };
    for (const Case& c : cases) {
        auto operation = operationAt(c.now, c.start, c.end);
        EXPECT_EQ(HTAutoInstallOperationScheduleType(*operation), c.type) << c.what;
    }
    auto early = operationAt(htForecastTestAt(0, 1), htForecastTestAt(0, 2, 10), htForecastTestAt(0, 3, 40));
    // The start goes down and the end up, so 02:10 to 03:40 becomes 02:00 to 04:00 and the rounded
    // window contains the forecast one.
    auto cache = HTAutoInstallOperationForecastDateCache(*early);
    EXPECT_EQ(cache->roundedStartDate(), htForecastTestAt(0, 2));
    EXPECT_EQ(cache->roundedEndDate(), htForecastTestAt(0, 4));
    // Kept with the operation: a later moment does not class it again.
    clock_.clock().setNow(htForecastTestAt(0, 6));
    // Compares pointers: the second question must return the same cache object, not an equal one.
    EXPECT_EQ(HTAutoInstallOperationForecastDateCache(*early), cache);
    // A new operation with this window asked at 06:00 is Later, as the second case shows; the kept
    // cache still says Tonight.
    EXPECT_EQ(cache->scheduleType(), HTAutoInstallForecastScheduleTypeTonight);
    // An end on the full hour with seconds rounds down to that hour.
    auto onTheHour = operationAt(htForecastTestAt(0, 14), htForecastTestAt(0, 22, 30), htForecastTestAt(1, 4, 0, 30));
    // The minute is 0 here, and the 30 seconds alone do not push the end on to 05:00, unlike the
    // 40 minutes above.
    EXPECT_EQ(HTAutoInstallOperationForecastDateCache(*onTheHour)->roundedEndDate(), htForecastTestAt(1, 4));
}

// The cardinality goes by the hour as shown: 13:00 is 1 PM in en_US and so singular, but 13 in
// en_GB and plural. Starts are given at 20 past, so finding "13:00" in the text also proves that
// the rounded hour is printed.
TEST_F(HTAutoInstallForecastTest, CardinalityFollowsTheLocaleClock)
{
    auto global = FNUserDefaults::globalDomain();
    struct Case {
        const char* locale;
        int hour;
        const char* cardinality;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"en_US", 13, "SINGULAR", "PM"}, {"en_GB", 13, "PLURAL", "13:00"}, {"en_GB", 1, "SINGULAR", "01:00"},
        {"en_US", 2, "PLURAL", "AM"},
    };
    for (const Case& c : cases) {
        // The locale has to be in place before the cache is asked for its texts.
        global->setObjectForKey(c.locale, kFNGlobalPreferencesLocaleKey);
        auto operation = operationAt(htForecastTestAt(0, 0, 30), htForecastTestAt(0, c.hour, 20), htForecastTestAt(0, c.hour + 1));
        auto cache = HTAutoInstallOperationForecastDateCache(*operation);
        EXPECT_EQ(cache->formatCardinalityForStartTime(), c.cardinality) << c.locale << " " << c.hour;
        // A missing string becomes an empty one, which fails the search below instead of
        // dereferencing an empty optional.
        const std::string text = cache->roundedStartTimeString().value_or("");
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}

// A held offer the user never accepted is cancelled when let go; an accepted one survives.
TEST_F(HTAutoInstallForecastTest, LifeCycleHandlerCancelsOnlyUnusedOperations)
{
    auto unused = operationAt(htForecastTestAt(0, 14), htForecastTestAt(0, 22), htForecastTestAt(1, 4));
    auto used = operationAt(htForecastTestAt(0, 14), htForecastTestAt(0, 22), htForecastTestAt(1, 4));
    {
        // Both handlers end with this inner block, and the checks after it see what letting go
        // did. Nothing cancels the first operation explicitly.
        auto dropped = std::make_shared<HTSoftwareUpdateInstallOperationLifeCycleHandler>(unused);
        auto kept = std::make_shared<HTSoftwareUpdateInstallOperationLifeCycleHandler>(used);
        kept->setUsed(true);
        // Once marked as used, an explicit cancel has no effect either, and the handler still
        // returns its operation.
        kept->cancel();
        EXPECT_EQ(kept->tryTonightOperation(), used);
    }
    EXPECT_TRUE(unused->isCanceled());
    EXPECT_FALSE(used->isCanceled());

    EXPECT_TRUE(HTAutoInstallOperationIsValid(*used));
    // A valid operation is not yet a scheduled one; the user's agreement has to be recorded first.
    EXPECT_FALSE(HTAutoInstallOperationIsScheduled(*used));
    used->setAgreementStatus(1);
    EXPECT_TRUE(HTAutoInstallOperationIsScheduled(*used));
    // One minute past the start is enough to expire the forecast, although its end at 04:00 is
    // still ahead. The agreement stays set, yet the operation no longer counts as scheduled.
    clock_.clock().setNow(htForecastTestAt(0, 22, 1));
    EXPECT_TRUE(HTAutoInstallOperationIsForecastLogicallyExpired(*used));
    EXPECT_FALSE(HTAutoInstallOperationIsScheduled(*used));
}

} // namespace
