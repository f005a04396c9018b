#include "calendarui/EVMiniMonthView.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

// June 2015 began on a Monday and has 30 days over five weeks; February 2016 had 29 and 2015 28;
// today's day is marked under its weekday column.
TEST(EVMiniMonthView, LaysTheMonthOutUnderItsWeekdays)
{
    EXPECT_EQ(EVMiniMonthView::numberOfDaysInMonth(2015, 6), 30);
    EXPECT_EQ(EVMiniMonthView::numberOfDaysInMonth(2016, 2), 29);
    EXPECT_EQ(EVMiniMonthView::numberOfDaysInMonth(2015, 2), 28);
    EXPECT_EQ(EVMiniMonthView::numberOfDaysInMonth(2015, 12), 31);
    EXPECT_EQ(EVMiniMonthView::weekdayOfFirstDay(2015, 6), 1);
    EXPECT_EQ(EVMiniMonthView::weekdayOfFirstDay(2027, 1), 5);

    auto month = EVMiniMonthView::make({1, 2015, 6, 15});
    EXPECT_EQ(month->numberOfWeeks(), 5);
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
}

// A new day rebuilds the month from nothing: none of the last month's labels stay behind, so
// the view holds exactly what a fresh view of that month holds.
TEST(EVMiniMonthView, ANewMonthLeavesNothingOfTheLastOne)
{
    auto month = EVMiniMonthView::make({1, 2015, 6, 15});
    const std::size_t june = month->subviews().size();
    ASSERT_GT(june, 30u);
    month->setDateComponents({1, 2015, 7, 1});
    const std::size_t july = EVMiniMonthView::make({1, 2015, 7, 1})->subviews().size();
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
        auto month = EVMiniMonthView::make({1, 2015, 6, 15});
        month->setFrame(FNRect{{0, 0}, month->sizeThatFits({})});
        month->layoutIfNeeded();
        ASSERT_EQ(month->weekdayLabels().size(), 7u);
        EXPECT_EQ(month->weekdayLabels().front()->text(), row.firstInitial);
        EXPECT_EQ(month->labelForDay(15)->frame().minX(), row.mondayColumn * EVMiniMonthView::kCellWidth);
        EXPECT_EQ(month->todayMarker()->frame().midX(), month->labelForDay(15)->frame().midX());
        EXPECT_EQ(EVMiniMonthView::make({1, 2015, 3, 1})->numberOfWeeks(), row.marchWeeks);
    }
}
