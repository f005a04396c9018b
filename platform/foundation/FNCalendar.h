#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNLocale.h"
#include "foundation/FNObject.h"
#include "foundation/FNTimeZone.h"

#include <memory>
#include <optional>
#include <string>

// A day as a calendar names it: era, year within the era, month (1 first, in the calendar's own
// count), day of month, and whether the month is a lunisolar calendar's leap month.
struct FNDateComponents {
    int era = 0;
    int year = 0;
    int month = 1;
    int day = 1;
    bool leapMonth = false;
    bool operator==(const FNDateComponents&) const = default;
};

// A system of reckoning days (Gregorian, Chinese, Hebrew, Islamic, ...) in a time zone, from the
// system's Unicode library: what day a moment is, how long a month runs, which weekday a day is.
class FNCalendar : public FNObject {
public:
    // The current locale's calendar (its "calendar" keyword, else its region's usual one), in the
    // system time zone.
    static std::shared_ptr<FNCalendar> currentCalendar();
    // A calendar by its identifier ("gregorian", "chinese", "dangi", "hebrew", "islamic",
    // "islamic-civil", ...), in the system time zone; none for an identifier the library does
    // not know.
    static std::shared_ptr<FNCalendar> calendarWithIdentifier(const std::string& identifier);
    ~FNCalendar() override;

    const std::string& calendarIdentifier() const { return identifier_; }
    const std::shared_ptr<FNTimeZone>& timeZone() const { return timeZone_; }
    void setTimeZone(std::shared_ptr<FNTimeZone> timeZone);

    FNDateComponents componentsFromDate(FNDate date) const;
    // Noon of the named day; none for a day the calendar does not have.
    std::optional<FNDate> dateFromComponents(const FNDateComponents& components) const;
    // The days of the month the components name (their day aside); 0 for a month the calendar
    // does not have.
    int numberOfDaysInMonthOfComponents(const FNDateComponents& components) const;
    // 1 Sunday to 7 Saturday.
    int weekdayOfDate(FNDate date) const;
    // The locale writing dates in this calendar: the given one with its calendar keyword set.
    std::shared_ptr<FNLocale> localeWritingLocale(const FNLocale& locale) const;

    std::string description() const override;

private:
    FNCalendar(std::string identifier, std::shared_ptr<FNTimeZone> timeZone);

    std::string identifier_;
    std::shared_ptr<FNTimeZone> timeZone_;
};
