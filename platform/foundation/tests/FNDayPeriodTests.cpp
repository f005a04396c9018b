#include "foundation/FNDayPeriod.h"

#include "foundation/FNLocale.h"
#include "foundation/FNTimeZone.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DayPeriodCase {
    const char* name;
    const char* locale;
    int hour;
    int minute;
    int period;
};

// Each locale's own periods: English names no late ones, German a late morning and afternoon and
// no noon, Japanese a late night that starts before midnight; a locale the data does not know
// follows its language, and one with no language it knows the root's periods.
const DayPeriodCase kDayPeriodCases[] = {
    {"EnglishMidnight", "en_US", 0, 0, 9},
    {"EnglishSmallHours", "en_US", 0, 1, 6},
    {"EnglishMorning", "en_US", 11, 59, 0},
    {"EnglishNoon", "en_US", 12, 0, 8},
    {"EnglishAfternoon", "en_US", 12, 1, 2},
    {"EnglishEvening", "en_US", 20, 59, 4},
    {"EnglishNight", "en_US", 21, 0, 6},
    {"GermanEarlyMorning", "de_DE", 5, 0, 0},
    {"GermanLateMorning", "de_DE", 10, 0, 1},
    {"GermanNoonIsAfternoon", "de_DE", 12, 0, 2},
    {"GermanLateAfternoon", "de_DE", 13, 0, 3},
    {"JapaneseNight", "ja_JP", 22, 0, 6},
    {"JapaneseLateNight", "ja_JP", 23, 30, 7},
    {"JapaneseLateNightPastMidnight", "ja_JP", 3, 0, 7},
    {"RegionFallsBackToLanguage", "de_CH", 10, 30, 1},
    {"UnknownLanguageTakesTheRoot", "xx", 20, 0, 4},
};

class FNDayPeriodTest : public testing::TestWithParam<DayPeriodCase> {};

} // namespace

TEST_P(FNDayPeriodTest, FollowsTheLocalesPeriods)
{
    const auto& c = GetParam();
    auto gmt = FNTimeZone::timeZoneWithName("GMT");
    ASSERT_TRUE(gmt);
    // 2 January 2027, in GMT.
    const FNDate date = FNDate::withTimeIntervalSince1970(1798848000.0 + c.hour * 3600 + c.minute * 60);
    EXPECT_EQ(FNDayPeriodForDate(date, FNLocale::localeWithLocaleIdentifier(c.locale), gmt), c.period);
}

INSTANTIATE_TEST_SUITE_P(Table, FNDayPeriodTest, testing::ValuesIn(kDayPeriodCases), TSParamName());
