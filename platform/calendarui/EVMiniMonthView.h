#pragma once

#include "foundation/FNCalendar.h"
#include "toolkit/PWView.h"

#include <memory>
#include <vector>

class PWLabel;

// A day as the mini month's calendar names it.
using EVDateComponents = FNDateComponents;

// A small month of a calendar (the Gregorian one or any other the foundation reckons in): its
// name in that calendar, the weekday initials from the device locale's first weekday on, and the
// days under them, today's on a filled circle. White on the centre's dark ground. Main thread only.
class EVMiniMonthView : public PWView {
public:
    static constexpr double kCellWidth = 30;
    static constexpr double kCellHeight = 26;
    static constexpr double kTitleHeight = 30;

    // Shows the month of the day the components name in the calendar (the current calendar when
    // none is given).
    static std::shared_ptr<EVMiniMonthView> make(std::shared_ptr<FNCalendar> calendar, const EVDateComponents& components);

    const std::shared_ptr<FNCalendar>& calendar() const { return calendar_; }
    const EVDateComponents& dateComponents() const { return components_; }
    // Shows the month of the day, that day marked; the same day again, or a day the calendar
    // does not have, changes nothing.
    void setDateComponents(const EVDateComponents& components);

    // How many days the month shown has, and on which weekday (1 Sunday) its first falls.
    int numberOfDaysInMonth() const { return daysInMonth_; }
    int weekdayOfFirstDay() const { return weekdayOfFirstDay_; }
    // The column of the month's first day: how many weekdays stand before it from the locale's
    // first weekday (captured when the month was shown).
    int firstDayColumn() const;
    // Rows of weeks the month takes.
    int numberOfWeeks() const;
    // The weekday initials, left to right.
    const std::vector<std::shared_ptr<PWLabel>>& weekdayLabels() const { return weekdayLabels_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    // The label of a day of the month (1-based), or none.
    std::shared_ptr<PWLabel> labelForDay(int day) const;
    const std::shared_ptr<PWView>& todayMarker() const { return todayMarker_; }

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    explicit EVMiniMonthView(const FNRect& frame) : PWView(frame) {}
    void rebuild(FNDate firstDay);

    std::shared_ptr<FNCalendar> calendar_;
    EVDateComponents components_;
    int daysInMonth_ = 0;
    // 1 Sunday to 7 Saturday.
    int weekdayOfFirstDay_ = 1;
    int firstWeekday_ = 1;
    std::shared_ptr<PWLabel> titleLabel_;
    std::vector<std::shared_ptr<PWLabel>> weekdayLabels_;
    std::vector<std::shared_ptr<PWLabel>> dayLabels_;
    std::shared_ptr<PWView> todayMarker_;
};
