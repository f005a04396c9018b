#include "calendarui/EVMiniMonthView.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::shared_ptr<FNCalendar> calendarInUTC(const std::string& identifier)
{
    auto calendar = FNCalendar::calendarWithIdentifier(identifier);
    calendar->setTimeZone(FNTimeZone::timeZoneWithName("UTC"));
    return calendar;
}

std::shared_ptr<EVMiniMonthView> gregorianMonth(const EVDateComponents& day)
{
    return EVMiniMonthView::make(calendarInUTC("gregorian"), day);
}

} // namespace

// June 2015 began on a Monday and has 30 days over five weeks; February 2016 had 29 and 2015 28;
// today's day is marked under its weekday column.
TEST(EVMiniMonthView, LaysTheMonthOutUnderItsWeekdays)
{
    FNTemporaryDevice device;
    FNUserDefaults::globalDomain()->setObjectForKey("en_US", "VarnelLocale");
    struct {
        EVDateComponents day;
        int days, firstWeekday;
    } const months[] = {
        {{1, 2015, 6, 15}, 30, 2}, {{1, 2016, 2, 1}, 29, 2}, {{1, 2015, 2, 1}, 28, 1}, {{1, 2015, 12, 1}, 31, 3}, {{1, 2027, 1, 1}, 31, 6},
    };
    for (const auto& month : months) {
        auto view = gregorianMonth(month.day);
        EXPECT_EQ(view->numberOfDaysInMonth(), month.days) << month.day.month;
        EXPECT_EQ(view->weekdayOfFirstDay(), month.firstWeekday) << month.day.month;
    }

    auto month = gregorianMonth({1, 2015, 6, 15});
    EXPECT_EQ(month->numberOfWeeks(), 5);
    EXPECT_EQ(month->titleLabel()->text(), "June");
    const FNSize size = month->sizeThatFits({});
    EXPECT_EQ(size, (FNSize{7 * EVMiniMonthView::kCellWidth, EVMiniMonthView::kTitleHeight + 6 * EVMiniMonthView::kCellHeight}));
    month->setFrame(FNRect::make(0, 0, size.width, size.height));
    month->layoutIfNeeded();
    ASSERT_TRUE(month->labelForDay(15));
    EXPECT_EQ(month->labelForDay(15)->text(), "15");
    EXPECT_EQ(month->labelForDay(15)->frame().minX(), 1 * EVMiniMonthView::kCellWidth) << "a Monday";
    EXPECT_EQ(month->todayMarker()->frame().midX(), month->labelForDay(15)->frame().midX());
    EXPECT_EQ(month->labelForDay(31), nullptr);

    // A day that does not exist keeps the month shown.
    month->setDateComponents({1, 2015, 2, 30});
    EXPECT_EQ(month->dateComponents(), (EVDateComponents{1, 2015, 6, 15}));
    // Nor does a view made for one show anything.
    auto none = gregorianMonth({1, 2015, 13, 1});
    none->setFrame(FNRect::make(0, 0, 210, 200));
    none->layoutIfNeeded();
    EXPECT_TRUE(none->subviews().empty());
}

// Another calendar's month is its own: its length, its first weekday and its name, not the
// Gregorian month the day falls in. 15 June 2015 is 28 Sivan 5775 (Sivan began on Tuesday 19 May
// and has 30 days), 27 Sha'ban 1436 in the civil Islamic reckoning (29 days, from Wednesday 20
// May) and the 29th of the Chinese fourth month (29 days, from Monday 18 May).
TEST(EVMiniMonthView, ShowsTheMonthOfItsOwnCalendar)
{
    FNTemporaryDevice device;
    FNUserDefaults::globalDomain()->setObjectForKey("en_US", "VarnelLocale");
    const FNDate monday = FNDate::withTimeIntervalSince1970(1434369600.0);
    struct {
        const char* calendar;
        int days, firstWeekday;
        const char* title;
    } const rows[] = {
        {"hebrew", 30, 3, "Sivan"},
        {"islamic-civil", 29, 4, "Shaʻban"},
        {"chinese", 29, 2, "Fourth Month"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.calendar);
        auto calendar = calendarInUTC(row.calendar);
        auto month = EVMiniMonthView::make(calendar, calendar->componentsFromDate(monday));
        EXPECT_EQ(month->numberOfDaysInMonth(), row.days);
        EXPECT_EQ(month->weekdayOfFirstDay(), row.firstWeekday);
        ASSERT_TRUE(month->titleLabel()->text());
        EXPECT_EQ(*month->titleLabel()->text(), row.title);
        month->setFrame(FNRect{{0, 0}, month->sizeThatFits({})});
        month->layoutIfNeeded();
        const int today = calendar->componentsFromDate(monday).day;
        EXPECT_EQ(month->labelForDay(today)->frame().minX(), 1 * EVMiniMonthView::kCellWidth) << "a Monday";
        EXPECT_EQ(month->todayMarker()->frame().midX(), month->labelForDay(today)->frame().midX());
        EXPECT_EQ(month->labelForDay(row.days + 1), nullptr);
    }
}

// A new day rebuilds the month from nothing: none of the last month's labels stay behind, so
// the view holds exactly what a fresh view of that month holds.
TEST(EVMiniMonthView, ANewMonthLeavesNothingOfTheLastOne)
{
    auto month = gregorianMonth({1, 2015, 6, 15});
    const std::size_t june = month->subviews().size();
    ASSERT_GT(june, 30u);
    month->setDateComponents({1, 2015, 7, 1});
    const std::size_t july = gregorianMonth({1, 2015, 7, 1})->subviews().size();
    EXPECT_EQ(month->subviews().size(), july);
    for (const auto& view : month->subviews())
        EXPECT_EQ(view->superview(), month);
    month->setDateComponents({1, 2015, 6, 15});
    EXPECT_EQ(month->subviews().size(), june);
}

// The weeks start on the locale's first weekday: Sunday in the United States, Monday in Germany,
// so a Monday stands in the first column there, and a month starting on a Sunday (March 2015) takes
// a sixth week.
TEST(EVMiniMonthView, WeeksStartOnTheLocalesFirstWeekday)
{
    FNTemporaryDevice device;
    const struct {
        const char* locale;
        const char* firstInitial;
        double mondayColumn;
        int marchWeeks;
    } rows[] = {
        {"en_US", "S", 1, 5},
        {"de_DE", "M", 0, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        FNUserDefaults::globalDomain()->setObjectForKey(row.locale, "VarnelLocale");
        auto month = gregorianMonth({1, 2015, 6, 15});
        month->setFrame(FNRect{{0, 0}, month->sizeThatFits({})});
        month->layoutIfNeeded();
        ASSERT_EQ(month->weekdayLabels().size(), 7u);
        EXPECT_EQ(month->weekdayLabels().front()->text(), row.firstInitial);
        EXPECT_EQ(month->labelForDay(15)->frame().minX(), row.mondayColumn * EVMiniMonthView::kCellWidth);
        EXPECT_EQ(month->todayMarker()->frame().midX(), month->labelForDay(15)->frame().midX());
        EXPECT_EQ(gregorianMonth({1, 2015, 3, 1})->numberOfWeeks(), row.marchWeeks);
    }
}
