#pragma once

#include "foundation/FNDate.h"
#include "toolkit/PWView.h"

#include <memory>
#include <vector>

class PWLabel;

// A day as a calendar names it (Gregorian here): era 1, the year, month 1 to 12, day of month.
struct EVDateComponents {
    int era = 1;
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const EVDateComponents&) const = default;

    // The day of the date in the device's time zone.
    static EVDateComponents componentsOfDate(FNDate date);
};

// A small month: its name, the weekday initials from the device locale's first weekday on, and the
// days under them, today's on a filled circle. White on the centre's dark ground. Main thread only.
class EVMiniMonthView : public PWView {
public:
    static constexpr double kCellWidth = 30;
    static constexpr double kCellHeight = 26;
    static constexpr double kTitleHeight = 30;

    static std::shared_ptr<EVMiniMonthView> make(const EVDateComponents& components);

    const EVDateComponents& dateComponents() const { return components_; }
    // Shows the month of the day, that day marked; the same day again changes nothing.
    void setDateComponents(const EVDateComponents& components);

    // How many days the month has, and on which weekday (0 Sunday) its first falls.
    static int numberOfDaysInMonth(int year, int month);
    static int weekdayOfFirstDay(int year, int month);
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
    void rebuild();

    EVDateComponents components_;
    // 1 Sunday to 7 Saturday.
    int firstWeekday_ = 1;
    std::shared_ptr<PWLabel> titleLabel_;
    std::vector<std::shared_ptr<PWLabel>> weekdayLabels_;
    std::vector<std::shared_ptr<PWLabel>> dayLabels_;
    std::shared_ptr<PWView> todayMarker_;
};
