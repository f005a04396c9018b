#include "foundation/FNCalendar.h"
#include "foundation/FNTimeZone.h"
#include "foundation/LocaleUtility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Midday of Monday 15 June 2015 (UTC).
constexpr double kMonday = 1434369600.0;

std::shared_ptr<FNCalendar> calendarInUTC(const std::string& identifier)
{
    auto calendar = FNCalendar::calendarWithIdentifier(identifier);
    if (calendar)
        calendar->setTimeZone(FNTimeZone::timeZoneWithName("UTC"));
    return calendar;
}

// One day in each calendar a person may overlay: its name there, the length of its month, and
// the way back from the name to the day.
TEST(FNCalendarTest, NamesADayInEachCalendar)
{
    struct Case {
        const char* calendar;
        FNDateComponents day;
        int daysInMonth;
    };
    const Case cases[] = {
        {"gregorian", {1, 2015, 6, 15, false}, 30},
        // 28 Sivan 5775; Sivan always has 30 days.
        {"hebrew", {0, 5775, 10, 28, false}, 30},
        // 27 Sha'ban 1436; the civil reckoning gives its even months 29 days.
        {"islamic-civil", {0, 1436, 8, 27, false}, 29},
        // The 29th of the fourth month of the 32nd year (yi-wei) of the 78th cycle.
        {"chinese", {78, 32, 4, 29, false}, 29},
        {"dangi", {78, 32, 4, 29, false}, 29},
    };
    const FNDate monday = FNDate::withTimeIntervalSince1970(kMonday);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendar);
        auto calendar = calendarInUTC(c.calendar);
        ASSERT_TRUE(calendar);
        EXPECT_EQ(calendar->calendarIdentifier(), c.calendar);
        EXPECT_EQ(calendar->componentsFromDate(monday), c.day);
        EXPECT_EQ(calendar->numberOfDaysInMonthOfComponents(c.day), c.daysInMonth);
        const auto back = calendar->dateFromComponents(c.day);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->timeIntervalSince1970(), kMonday);
        EXPECT_EQ(calendar->weekdayOfDate(*back), 2);
    }
    auto islamic = calendarInUTC("islamic");
    ASSERT_TRUE(islamic);
    EXPECT_EQ(islamic->componentsFromDate(monday).year, 1436);
}

// An unknown calendar is none, and a day a calendar does not have has no date and no month.
TEST(FNCalendarTest, RefusesWhatItDoesNotKnow)
{
    EXPECT_FALSE(FNCalendar::calendarWithIdentifier("martian"));
    EXPECT_FALSE(FNCalendar::calendarWithIdentifier(""));
    auto gregorian = calendarInUTC("gregorian");
    EXPECT_FALSE(gregorian->dateFromComponents({1, 2015, 2, 29, false}));
    EXPECT_FALSE(gregorian->dateFromComponents({1, 2015, 13, 1, false}));
    EXPECT_EQ(gregorian->numberOfDaysInMonthOfComponents({1, 2015, 13, 1, false}), 0);
    EXPECT_EQ(gregorian->numberOfDaysInMonthOfComponents({1, 2016, 2, 1, false}), 29);
    // No leap fourth month in 2015's Chinese year.
    EXPECT_FALSE(calendarInUTC("chinese")->dateFromComponents({78, 32, 4, 1, true}));
    EXPECT_EQ(gregorian->localeWritingLocale(FNLocale("he_IL"))->identifier(), "he_IL@calendar=gregorian");
}

// Each overlay calendar has its locale; right-to-left languages are told apart.
TEST(FNCalendarTest, LocalesForCalendarsAndWritingDirection)
{
    EXPECT_EQ(LocaleUtility::localeForCalendarID("hebrew"), "he_IL@calendar=hebrew");
    EXPECT_EQ(LocaleUtility::localeForCalendarID("dangi"), "ko_KR@calendar=dangi");
    EXPECT_FALSE(LocaleUtility::localeForCalendarID("gregorian"));
    for (const char* language : {"he", "ar", "fa-IR", "ur_PK"})
        EXPECT_TRUE(LocaleUtility::isRightToLeftLanguage(language)) << language;
    for (const char* language : {"en", "zh-Hans", "", "Base"})
        EXPECT_FALSE(LocaleUtility::isRightToLeftLanguage(language)) << language;
}

} // namespace
