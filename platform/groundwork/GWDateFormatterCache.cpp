#include "groundwork/GWDateFormatterCache.h"

#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNTimeZone.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/udisplaycontext.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <cmath>
#include <cstdio>

std::shared_ptr<GWDateFormatterCache> GWDateFormatterCache::sharedInstance()
{
    static const auto cache = std::make_shared<GWDateFormatterCache>();
    return cache;
}

std::string GWDateFormatterCache::formatAbbreviatedTimerDuration(double seconds) const
{
    // Whole seconds, counted up as a countdown shows them; no value is out of range.
    const double magnitude = std::isfinite(seconds) ? std::min(std::ceil(std::fabs(seconds) - 1e-9), 1e9) : 0;
    const long whole = static_cast<long>(std::max(magnitude, 0.0));
    const char* sign = seconds < 0 && whole > 0 ? "-" : "";
    char text[48];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%s%ld:%02ld:%02ld", sign, whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%s%ld:%02ld", sign, whole / 60, whole % 60);
    return text;
}

std::string GWDateFormatterCache::formatAlarmSnoozeDuration(double seconds) const
{
    // Whole seconds left, counted up so that the last second still shows "0:01"; no value is
    // out of range (a NaN or a past end reads as over).
    const double left = std::isfinite(seconds) ? std::min(std::ceil(std::max(seconds, 0.0)), 1e9) : 0;
    const long whole = static_cast<long>(left);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

namespace {

constexpr double kGWSecondsPerDay = 86400;

// A formatter per style pair, made once and kept in the system time zone of the moment.
std::string gwFormatDate(FNDate date, FNDateFormatterStyle dateStyle, FNDateFormatterStyle timeStyle)
{
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::shared_ptr<FNDateFormatter>> formatters;
    std::lock_guard lock(mutex);
    auto& formatter = formatters[{static_cast<int>(dateStyle), static_cast<int>(timeStyle)}];
    if (!formatter) {
        formatter = std::make_shared<FNDateFormatter>();
        formatter->setDateStyle(dateStyle);
        formatter->setTimeStyle(timeStyle);
    }
    if (auto zone = FNTimeZone::systemTimeZone(); formatter->timeZone() != zone)
        formatter->setTimeZone(zone);
    return formatter->stringFromDate(date);
}

// "Today" or "Yesterday" in the current locale, capitalized as the start of a text; empty when the
// locale's data cannot be read.
std::string gwRelativeDayName(UDateDirection direction)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<icu::RelativeDateTimeFormatter>> formatters;
    const std::string locale = FNLocale::currentLocale()->icuIdentifier();
    std::lock_guard lock(mutex);
    auto& formatter = formatters[locale];
    UErrorCode status = U_ZERO_ERROR;
    if (!formatter) {
        formatter = std::make_shared<icu::RelativeDateTimeFormatter>(icu::Locale(locale.c_str()), nullptr, UDAT_STYLE_LONG,
                                                                     UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE, status);
        if (U_FAILURE(status)) {
            formatter = nullptr;
            return {};
        }
    }
    icu::UnicodeString text;
    formatter->format(direction, UDAT_ABSOLUTE_DAY, text, status);
    std::string name;
    if (U_SUCCESS(status))
        text.toUTF8String(name);
    return name;
}

} // namespace

FNDate GWDateFormatterCache::startOfDayForDate(FNDate date)
{
    auto zone = FNTimeZone::systemTimeZone();
    const double offset = zone ? zone->secondsFromGMTForDate(date) : 0;
    const double local = date.timeIntervalSinceReferenceDate + offset;
    const double midnight = std::floor(local / kGWSecondsPerDay) * kGWSecondsPerDay;
    // The offset at midnight may differ from the one at the date across a change of offset.
    const double atMidnight = zone ? zone->secondsFromGMTForDate(FNDate{midnight - offset}) : 0;
    return FNDate{midnight - atMidnight};
}

std::string GWDateFormatterCache::formatDateAsTimeStyle(FNDate date) const
{
    return gwFormatDate(date, FNDateFormatterStyle::None, FNDateFormatterStyle::Short);
}

std::string GWDateFormatterCache::formatDateAsRelativeDateStyle(FNDate date) const
{
    const double day = startOfDayForDate(date).timeIntervalSinceReferenceDate;
    const double today = startOfDayForDate(FNDate::now()).timeIntervalSinceReferenceDate;
    const double daysAgo = std::round((today - day) / kGWSecondsPerDay);
    if (daysAgo == 0 || daysAgo == 1) {
        std::string name = gwRelativeDayName(daysAgo == 0 ? UDAT_DIRECTION_THIS : UDAT_DIRECTION_LAST);
        if (!name.empty())
            return name;
    }
    return gwFormatDate(date, FNDateFormatterStyle::Medium, FNDateFormatterStyle::None);
}

std::string GWDateFormatterCache::formatDateAsDayOfWeek(FNDate date) const
{
    FNDateFormatter formatter;
    formatter.setDateFormat("EEEE");
    return formatter.stringFromDate(date);
}

std::string GWDateFormatterCache::formatDateAsAbbreviatedDayMonthWithTimeStyle(FNDate date) const
{
    FNDateFormatter formatter;
    formatter.setTimeZone(FNTimeZone::systemTimeZone());
    formatter.setLocalizedDateFormatFromTemplate("EEEdMMM");
    return formatter.stringFromDate(date) + ", " + formatDateAsTimeStyle(date);
}
