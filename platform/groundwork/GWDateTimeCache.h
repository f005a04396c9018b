#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNObject.h"

#include <memory>
#include <vector>

// Posted (no object) when what dates read as has changed: the current locale or the system time
// zone. Made once it is first asked for.
inline constexpr const char* GWDateTimeCacheChangedNotification = "GWDateTimeCacheChangedNotification";

// Which calendar day a date falls on, against today, in the system time zone; it tells its
// readers when the locale or the time zone changes under them.
class GWDateTimeCache : public FNObject {
public:
    GWDateTimeCache();
    static std::shared_ptr<GWDateTimeCache> sharedInstance();

    bool isToday(FNDate date) const { return daysFromToday(date) == 0; }
    bool isTomorrow(FNDate date) const { return daysFromToday(date) == 1; }
    // Whole days from today's start to the date's (negative in the past).
    long daysFromToday(FNDate date) const;

private:
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
