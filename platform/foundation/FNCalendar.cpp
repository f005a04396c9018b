/*
 * Turns moments into calendar days and back by way of ICU. Each conversion builds a fresh
 * icu::Calendar from identifier_ and timeZone_, so no ICU calendar is shared between calls. The
 * way from fields to a date is strict: setToComponents() refuses impossible days, and
 * dateFromComponents() also reads the result back through componentsFromDate(). ICU failures come
 * out as fallback or empty values, not as exceptions.
 */
#include "foundation/FNCalendar.h"

#include "foundation/FNFormat.h"
#include "foundation/FNICU.h"

#include <unicode/calendar.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>

#include <memory>
#include <set>
#include <utility>

namespace {

// Every calendar the library reckons in, by identifier.
const std::set<std::string>& knownCalendars()
{
    // Filled once, on first use, and kept. If ICU cannot list its calendars the set stays empty:
    // calendarWithIdentifier() then knows none, and currentCalendar() falls back to "gregorian".
    static const std::set<std::string> known = [] {
        std::set<std::string> names;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::StringEnumeration> values(
            icu::Calendar::getKeywordValuesForLocale("calendar", icu::Locale::getRoot(), false, status));
        if (U_FAILURE(status) || !values)
            return names;
        while (const char* name = values->next(nullptr, status)) {
            if (U_FAILURE(status))
                break;
            names.insert(name);
        }
        return names;
    }();
    return known;
}

// A fresh library calendar; none when the library cannot make one.
std::unique_ptr<icu::Calendar> makeCalendar(const std::string& identifier, const FNTimeZone& zone)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZone> icuZone(icu::TimeZone::createTimeZone(FNICUString(zone.name())));
    // createInstance adopts the zone, so it is released to it and must not be freed here as well.
    // The calendar is picked by a locale keyword, as in "und@calendar=hebrew".
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icuZone.release(), icu::Locale(("und@calendar=" + identifier).c_str()), status));
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

// The calendar set to noon of the named day, strictly; false for a day it does not have.
bool setToComponents(icu::Calendar& calendar, const FNDateComponents& components)
{
    calendar.clear();
    calendar.setLenient(false);
    calendar.set(UCAL_ERA, components.era);
    calendar.set(UCAL_YEAR, components.year);
    calendar.set(UCAL_MONTH, components.month - 1);
    calendar.set(UCAL_IS_LEAP_MONTH, components.leapMonth ? 1 : 0);
    calendar.set(UCAL_DATE, components.day);
    // In some zones the clock skips midnight when daylight saving starts, and a strict calendar
    // would refuse that hour; noon keeps clear of it.
    calendar.set(UCAL_HOUR_OF_DAY, 12);
    UErrorCode status = U_ZERO_ERROR;
    // set() only stores the fields; getTime() makes ICU check them. For 31 April, month 4 is
    // stored as 3 (ICU counts from 0), and the check fails because day 31 does not exist.
    calendar.getTime(status);
    return U_SUCCESS(status);
}

} // namespace

FNCalendar::FNCalendar(std::string identifier, std::shared_ptr<FNTimeZone> timeZone)
    : identifier_(std::move(identifier)), timeZone_(std::move(timeZone))
{
}

FNCalendar::~FNCalendar() = default;

std::shared_ptr<FNCalendar> FNCalendar::currentCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::Locale(FNLocale::currentLocale()->icuIdentifier().c_str()), status));
    // getType() names the calendar ICU chose for the locale, for example "buddhist" for th_TH.
    std::string identifier = U_SUCCESS(status) && calendar ? calendar->getType() : "gregorian";
    if (!knownCalendars().contains(identifier))
        identifier = "gregorian";
    return std::shared_ptr<FNCalendar>(new FNCalendar(identifier, FNTimeZone::systemTimeZone()));
}

std::shared_ptr<FNCalendar> FNCalendar::calendarWithIdentifier(const std::string& identifier)
{
    if (!knownCalendars().contains(identifier))
        return nullptr;
    return std::shared_ptr<FNCalendar>(new FNCalendar(identifier, FNTimeZone::systemTimeZone()));
}

void FNCalendar::setTimeZone(std::shared_ptr<FNTimeZone> timeZone)
{
    // Null is replaced, since the conversions dereference timeZone_ without a check.
    timeZone_ = timeZone ? std::move(timeZone) : FNTimeZone::systemTimeZone();
}

FNDateComponents FNCalendar::componentsFromDate(FNDate date) const
{
    FNDateComponents components;
    auto calendar = makeCalendar(identifier_, *timeZone_);
    if (!calendar)
        return components;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(FNICUDate(date), status);
    components.era = calendar->get(UCAL_ERA, status);
    components.year = calendar->get(UCAL_YEAR, status);
    components.month = calendar->get(UCAL_MONTH, status) + 1;
    components.day = calendar->get(UCAL_DATE, status);
    components.leapMonth = calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
    return components;
}

std::optional<FNDate> FNCalendar::dateFromComponents(const FNDateComponents& components) const
{
    auto calendar = makeCalendar(identifier_, *timeZone_);
    if (!calendar || !setToComponents(*calendar, components))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    // A strict calendar may still have moved a leap flag the month lacks: the day must read back.
    if (componentsFromDate(FNDateFromICU(time)) != components)
        return std::nullopt;
    return FNDateFromICU(time);
}

int FNCalendar::numberOfDaysInMonthOfComponents(const FNDateComponents& components) const
{
    // The day given may not exist in the month, and a strict calendar would then refuse it all.
    // For 31 February 2024 in the Gregorian calendar, 1 February is set instead and the answer is
    // 29. A month the year lacks fails in dateFromComponents() and gives 0.
    FNDateComponents first = components;
    first.day = 1;
    auto calendar = makeCalendar(identifier_, *timeZone_);
    if (!calendar || !dateFromComponents(first) || !setToComponents(*calendar, first))
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const int days = calendar->getActualMaximum(UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

// ICU numbers the days from 1 for Sunday to 7 for Saturday, so a failure, which returns 1, looks
// the same as a Sunday.
int FNCalendar::weekdayOfDate(FNDate date) const
{
    auto calendar = makeCalendar(identifier_, *timeZone_);
    if (!calendar)
        return 1;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(FNICUDate(date), status);
    const int weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    return U_SUCCESS(status) ? weekday : 1;
}

std::shared_ptr<FNLocale> FNCalendar::localeWritingLocale(const FNLocale& locale) const
{
    // Everything from '@' on is cut, so that a second keyword part is not added after the first:
    // with identifier_ "gregorian", "de_DE@calendar=buddhist" becomes "de_DE@calendar=gregorian".
    // Other keywords of the locale go too.
    std::string base = locale.identifier();
    if (const auto at = base.find('@'); at != std::string::npos)
        base.erase(at);
    return FNLocale::localeWithLocaleIdentifier(base + "@calendar=" + identifier_);
}

std::string FNCalendar::description() const
{
    return FNFormat("<FNCalendar: %s %s>", identifier_.c_str(), timeZone_->name().c_str());
}
