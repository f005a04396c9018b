#include "postwall/POBehaviorOverride.h"

#include "foundation/FNFormat.h"
#include "groundwork/GWDateFormatterCache.h"

#include <algorithm>
#include <cmath>

namespace {

// Wall-clock times outside a day are brought into it, so no schedule is out of range.
POBehaviorOverride::Time poClampedTime(POBehaviorOverride::Time time)
{
    return {std::clamp(time.hour, 0, 23), std::clamp(time.minute, 0, 59)};
}

// Minutes since the start of the date's day, in the system time zone.
double poMinutesIntoDay(FNDate date, FNDate& startOfDay)
{
    startOfDay = GWDateFormatterCache::startOfDayForDate(date);
    return date.timeIntervalSinceDate(startOfDay) / 60;
}

} // namespace

POBehaviorOverride::POBehaviorOverride(unsigned overrideType, unsigned mode, Time from, Time to)
    : overrideType_(overrideType), mode_(mode), from_(poClampedTime(from)), to_(poClampedTime(to))
{
}

bool POBehaviorOverride::isActiveForDate(FNDate date) const
{
    FNDate start;
    const double minutes = poMinutesIntoDay(date, start);
    const int from = fromMinutes();
    const int to = toMinutes();
    if (from == to)
        return false;
    if (from < to)
        return minutes >= from && minutes < to;
    return minutes >= from || minutes < to;
}

std::optional<FNDate> POBehaviorOverride::nextOverrideTransitionDateAfterDate(FNDate date) const
{
    if (fromMinutes() == toMinutes())
        return std::nullopt;
    const FNDate start = GWDateFormatterCache::startOfDayForDate(date);
    // The day's start and end, then the next day's; the earliest after the date is the next.
    std::optional<FNDate> next;
    for (int day = 0; day <= 1; ++day) {
        const FNDate dayStart = GWDateFormatterCache::startOfDayForDate(start.dateByAddingTimeInterval(day * 86400.0 + 43200));
        for (const int minutes : {fromMinutes(), toMinutes()}) {
            const FNDate candidate = dayStart.dateByAddingTimeInterval(minutes * 60.0);
            if (candidate.timeIntervalSinceDate(date) > 0 && (!next || candidate.timeIntervalSinceDate(*next) < 0))
                next = candidate;
        }
        if (next)
            break;
    }
    return next;
}

std::string POBehaviorOverride::description() const
{
    return FNFormat("<%@: type %@, mode %@, %@:%@-%@:%@>", className(), overrideType_, mode_, from_.hour, from_.minute,
                    to_.hour, to_.minute);
}
