/*
 * Works out how an automatic update's forecast window should be shown: start and end rounded to
 * full local hours, and whether it falls tonight, tomorrow night or later. The result is computed
 * once against the current time and attached to the operation, so later calls reuse it even as the
 * clock moves on. The validity checks, in contrast, compare with the clock on each call. A
 * separate handler owns an operation and cancels it on request or when destroyed, unless it has
 * been marked used.
 */
#include "softwareupdate/HTAutoInstallOperation+Hearth.h"

#include "softwareupdate/HTSoftwareUpdateLogger.h"

#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNTimeZone.h"
#include "groundwork/GWDateFormatterCache.h"
#include "groundwork/GWDateTimeCache.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "osupdate/OUManagerClient.h"

#include <cmath>

FNDate HTDateAtTimeOfDay(FNDate startOfDay, double secondsIntoDay)
{
    // On a day the clocks change, the wall-clock time lies an hour off the plain sum.
    const auto zone = FNTimeZone::systemTimeZone();
    const FNDate sum = startOfDay.dateByAddingTimeInterval(secondsIntoDay);
    // If the clocks went forward that night, 20 hours after midnight reads 21:00; the zone offset
    // grew from 3600 to 7200, so the difference of -3600 brings it back to 20:00. In autumn the
    // sign turns and an hour is added.
    return sum.dateByAddingTimeInterval(zone->secondsFromGMTForDate(startOfDay) - zone->secondsFromGMTForDate(sum));
}

namespace {

constexpr const char* kHTForecastDateCacheKey = "__forecastDateCache";

// Seconds past the full hour in the device's time zone.
double htForecastSecondsIntoHour(FNDate date)
{
    // The zone offset is added first so that hours are cut where the local clock shows :00, even
    // in zones half an hour off GMT.
    const double local = date.timeIntervalSinceReferenceDate + FNTimeZone::systemTimeZone()->secondsFromGMTForDate(date);
    double into = std::fmod(local, 3600.0);
    // fmod keeps the sign of its first argument, so a date before the reference date can give
    // -600, which is 3000 seconds past the hour.
    return into < 0 ? into + 3600.0 : into;
}

// The day of the date moved by some days, at a time of day, in the device's time zone.
FNDate htForecastDayAt(FNDate date, int days, double secondsIntoDay)
{
    // Aims at the middle of the target day and then goes back to its start. Adding 24 hours to the
    // midnight of a 25-hour day would only reach 23:00 of the same day; 36 hours reach 11:00 of
    // the next.
    const FNDate day = GWDateFormatterCache::startOfDayForDate(
        GWDateFormatterCache::startOfDayForDate(date).dateByAddingTimeInterval(days * 86400.0 + 43200.0));
    return HTDateAtTimeOfDay(day, secondsIntoDay);
}

// Both bounds are exclusive where the range is tested.
struct HTForecastTonightRange {
    FNDate begin;
    FNDate end;
};

HTForecastTonightRange htForecastTonightRange(FNDate now, int k)
{
    // The night of day k runs from 19:55 to 05:05 the next morning; the five minutes at each end
    // let a window of exactly 20:00 to 05:00 fit inside. A k of -1 is the night that began
    // yesterday evening.
    return {htForecastDayAt(now, k, 20 * 3600.0 - 300.0), htForecastDayAt(now, k + 1, 5 * 3600.0 + 300.0)};
}

std::string htForecastPOSIXDate(const std::optional<FNDate>& date)
{
    if (!date)
        return "(null)";
    FNDateFormatter formatter;
    // A fixed locale and pattern keep the description's dates in one form whatever the user's
    // region settings.
    formatter.setLocale(FNLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss zzz");
    return formatter.stringFromDate(*date);
}

} // namespace

_HTAutoInstallForecastDateCache::_HTAutoInstallForecastDateCache(OUAutoInstallForecast forecast) : forecast_(forecast)
{
    parseForecast();
}

void _HTAutoInstallForecastDateCache::parseForecast()
{
    const std::optional<FNDate> start = forecast_.suStartDate;
    const std::optional<FNDate> end = forecast_.suEndDate;
    const FNDate now = FNDate::now();
    // The start goes down to its hour: 02:40 becomes 02:00.
    if (start)
        roundedStartDate_ = start->dateByAddingTimeInterval(-htForecastSecondsIntoHour(*start));
    if (end) {
        // The end goes up to the next hour unless it is less than a minute past one: 05:00:30
        // becomes 05:00, while 05:01 moves to 06:01 and is cut to 06:00.
        const bool onTheHour = htForecastSecondsIntoHour(*end) < 60.0;
        const FNDate moved = onTheHour ? *end : end->dateByAddingTimeInterval(3600.0);
        roundedEndDate_ = moved.dateByAddingTimeInterval(-htForecastSecondsIntoHour(moved));
    }
    // A missing date, or a start more than 48 hours ahead, gets no schedule type; the rounded
    // times set above remain available.
    if (!start || !end || *start > now.dateByAddingTimeInterval(2 * 86400.0) || !roundedStartDate_ || !roundedEndDate_) {
        scheduleType_ = HTAutoInstallForecastScheduleTypeUnknown;
        return;
    }
    const auto cache = GWDateTimeCache::sharedInstance();
    const bool today = cache->isToday(*start);
    const bool tomorrow = cache->isTomorrow(*start);
    const HTForecastTonightRange lastNight = htForecastTonightRange(now, -1);
    const HTForecastTonightRange tonight = htForecastTonightRange(now, 0);
    const HTForecastTonightRange tomorrowNight = htForecastTonightRange(now, 1);
    auto within = [&](const HTForecastTonightRange& range) { return *start > range.begin && *end < range.end; };
    // Holds whenever no night below contains the whole window. The tests use the exact forecast
    // dates, not the rounded ones.
    scheduleType_ = HTAutoInstallForecastScheduleTypeLater;
    if (today) {
        // A start today inside last night's range lies in the early morning, such as 02:00 to
        // 04:00. It is tonight while that night still lasts, until 05:05, and later afterwards.
        if (within(lastNight)) {
            if (now < lastNight.end)
                scheduleType_ = HTAutoInstallForecastScheduleTypeTonight;
        } else if (within(tonight)) {
            // Before 05:05 the night in progress is still the current one. At 01:00 a start at
            // 22:00 today is therefore tomorrow night, while at 10:00 the same start is tonight.
            if (now < lastNight.end) {
                scheduleType_ = HTAutoInstallForecastScheduleTypeTomorrowNight;
            } else {
                FNLog("TODAY: _isWithinTonightWithStartDate3: _scheduleType = Tonight");
                scheduleType_ = HTAutoInstallForecastScheduleTypeTonight;
            }
        }
    } else if (tomorrow) {
        // The night beginning this evening reaches past midnight, so a window from 02:00 to 04:00
        // tomorrow is tonight; one starting at 21:00 tomorrow can only fit the night after.
        if (within(tonight))
            scheduleType_ = HTAutoInstallForecastScheduleTypeTonight;
        else if (within(tomorrowNight))
            scheduleType_ = HTAutoInstallForecastScheduleTypeTomorrowNight;
    }
}

std::shared_ptr<FNDateFormatter> _HTAutoInstallForecastDateCache::timeFormatter() const
{
    if (!timeFormatter_) {
        timeFormatter_ = std::make_shared<FNDateFormatter>();
        if (FNLocale::currentLocale()->identifier() == "ja_JP") {
            // The template asks for the hour alone, in the locale's preferred form; after rounding
            // the minutes are zero anyway. Only the exact identifier ja_JP takes this branch.
            timeFormatter_->setLocalizedDateFormatFromTemplate("j");
        } else {
            timeFormatter_->setDateStyle(FNDateFormatterStyle::None);
            timeFormatter_->setTimeStyle(FNDateFormatterStyle::Short);
        }
    }
    return timeFormatter_;
}

std::optional<std::string> _HTAutoInstallForecastDateCache::roundedStartTimeString() const
{
    if (!roundedStartDate_)
        return std::nullopt;
    return timeFormatter()->stringFromDate(*roundedStartDate_);
}

std::optional<std::string> _HTAutoInstallForecastDateCache::roundedEndTimeString() const
{
    if (!roundedEndDate_)
        return std::nullopt;
    return timeFormatter()->stringFromDate(*roundedEndDate_);
}

std::string _HTAutoInstallForecastDateCache::formatCardinalityForStartTime() const
{
    return formatCardinalityForDate(roundedStartDate_);
}

std::string _HTAutoInstallForecastDateCache::formatCardinalityForEndTime() const
{
    return formatCardinalityForDate(roundedEndDate_);
}

bool _HTAutoInstallForecastDateCache::uses24HourTimeForLocale() const
{
    const std::string format = timeFormatter()->dateFormat();
    // In date patterns H and k are the 24-hour letters, h and K the 12-hour ones. An empty pattern
    // counts as 24-hour.
    return format.empty() || format.find_first_of("Hk") != std::string::npos;
}

std::string _HTAutoInstallForecastDateCache::formatCardinalityForDate(std::optional<FNDate> date) const
{
    if (!date)
        return "PLURAL";
    const FNDate day = GWDateFormatterCache::startOfDayForDate(*date);
    const int hour = static_cast<int>(date->timeIntervalSinceDate(day) / 3600.0) % 24;
    // Selects the wording by the number shown: 13:00 reads as 1 on a 12-hour clock and is
    // singular, but stays 13 and plural on a 24-hour one. A missing date is plural.
    if (hour == 1 || (hour == 13 && !uses24HourTimeForLocale()))
        return "SINGULAR";
    return "PLURAL";
}

std::string _HTAutoInstallForecastDateCache::description() const
{
    GWDescriptionBuilder builder(this);
    builder.appendString(HTStringFromAutoInstallForecastScheduleType(scheduleType_).value_or("(null)"), "ForecastScheduleType");
    builder.appendString(htForecastPOSIXDate(forecast_.suStartDate), "startDate");
    builder.appendString(htForecastPOSIXDate(roundedStartDate_), "startDateRounded");
    builder.appendString(roundedStartTimeString().value_or("(null)"), "startDateFormattedAndRounded");
    builder.appendString(htForecastPOSIXDate(forecast_.suEndDate), "endDate");
    builder.appendString(htForecastPOSIXDate(roundedEndDate_), "endDateRounded");
    builder.appendString(roundedEndTimeString().value_or("(null)"), "endDateFormattedAndRounded");
    return builder.build();
}

bool HTAutoInstallOperationIsForecastLogicallyExpired(const OUAutoInstallOperation& operation)
{
    const auto& start = operation.forecast().suStartDate;
    // An operation without a start date never expires this way.
    return start && FNDate::now() > *start;
}

bool HTAutoInstallOperationIsValid(const OUAutoInstallOperation& operation)
{
    return !operation.isExpired() && !operation.isCanceled() && !HTAutoInstallOperationIsForecastLogicallyExpired(operation);
}

bool HTAutoInstallOperationIsScheduled(const OUAutoInstallOperation& operation)
{
    return HTAutoInstallOperationIsValid(operation) && operation.agreementStatus() == 1;
}

std::shared_ptr<_HTAutoInstallForecastDateCache> HTAutoInstallOperationForecastDateCache(OUAutoInstallOperation& operation)
{
    // The cast gives null both when nothing is attached and when the object has another type;
    // either way a new cache is built and attached. A cache found here is never recomputed, so its
    // schedule type reflects the time of the first request.
    auto cache = std::dynamic_pointer_cast<_HTAutoInstallForecastDateCache>(operation.associatedObject(kHTForecastDateCacheKey));
    if (!cache) {
        cache = std::make_shared<_HTAutoInstallForecastDateCache>(operation.forecast());
        operation.setAssociatedObject(kHTForecastDateCacheKey, cache);
    }
    return cache;
}

std::uint64_t HTAutoInstallOperationScheduleType(OUAutoInstallOperation& operation)
{
    return HTAutoInstallOperationForecastDateCache(operation)->scheduleType();
}

std::string HTAutoInstallOperationDescription(OUAutoInstallOperation& operation)
{
    GWDescriptionBuilder builder(&operation);
    builder.appendString(operation.id(), "ID");
    builder.appendBool(operation.agreementStatus() == 1, "AcceptedAgreementStatus");
    builder.appendBool(operation.isExpired(), "isExpired");
    builder.appendBool(operation.isCanceled(), "isCancelled");
    builder.appendBool(HTAutoInstallOperationIsValid(operation), "isValid");
    // Asking for the description also creates the cache if there is none, which fixes the schedule
    // type from then on.
    builder.appendString(HTAutoInstallOperationForecastDateCache(operation)->description(), "ForecastDetails");
    return builder.build();
}

HTSoftwareUpdateInstallOperationLifeCycleHandler::HTSoftwareUpdateInstallOperationLifeCycleHandler(
    std::shared_ptr<OUAutoInstallOperation> operation)
    : operation_(std::move(operation))
{
}

HTSoftwareUpdateInstallOperationLifeCycleHandler::~HTSoftwareUpdateInstallOperationLifeCycleHandler()
{
    // Does nothing after an earlier cancel(), because that has already released the operation.
    clearTryTonightOperation(true, "dealloc initiated cancel");
}

void HTSoftwareUpdateInstallOperationLifeCycleHandler::cancel()
{
    clearTryTonightOperation(true, "User initiated cancel");
}

void HTSoftwareUpdateInstallOperationLifeCycleHandler::clearTryTonightOperation(bool cancelling, const std::string& reason)
{
    if (!cancelling || !operation_ || used_)
        return;
    HTSoftwareUpdateLog("Cancelling auto install operation (%p) for reason: %@", operation_.get(), reason);
    operation_->cancel();
    // Releasing the pointer makes the cancellation happen at most once per handler; it comes last
    // because the log and the cancel call still need the operation.
    operation_.reset();
}
