#include "groundwork/GWDateTimeCache.h"

#include "groundwork/GWDateFormatterCache.h"

#include <cmath>

std::shared_ptr<GWDateTimeCache> GWDateTimeCache::sharedInstance()
{
    static const auto cache = std::make_shared<GWDateTimeCache>();
    return cache;
}

long GWDateTimeCache::daysFromToday(FNDate date) const
{
    const double day = GWDateFormatterCache::startOfDayForDate(date).timeIntervalSinceReferenceDate;
    const double today = GWDateFormatterCache::startOfDayForDate(FNDate::now()).timeIntervalSinceReferenceDate;
    // Rounded: a day across a change of offset is an hour longer or shorter.
    return std::lround((day - today) / 86400);
}
