#include "groundwork/GWDateTimeCache.h"

#include "foundation/FNLocale.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimeZone.h"
#include "groundwork/GWDateFormatterCache.h"

#include <cmath>

GWDateTimeCache::GWDateTimeCache()
{
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {FNCurrentLocaleDidChangeNotification, FNSystemTimeZoneDidChangeNotification})
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [](const auto&) {
            FNNotificationCenter::defaultCenter()->postNotificationName(GWDateTimeCacheChangedNotification);
        }));
}

std::shared_ptr<GWDateTimeCache> GWDateTimeCache::sharedInstance()
{
    static FNProcessWide<GWDateTimeCache> cache;
    return cache.get();
}

long GWDateTimeCache::daysFromToday(FNDate date) const
{
    const double day = GWDateFormatterCache::startOfDayForDate(date).timeIntervalSinceReferenceDate;
    const double today = GWDateFormatterCache::startOfDayForDate(FNDate::now()).timeIntervalSinceReferenceDate;
    // Rounded: a day across a change of offset is an hour longer or shorter.
    return std::lround((day - today) / 86400);
}
