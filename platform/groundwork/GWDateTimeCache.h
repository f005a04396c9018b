#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <memory>

// Which calendar day a date falls on, against today, in the system time zone.
class GWDateTimeCache : public FNObject {
public:
    static std::shared_ptr<GWDateTimeCache> sharedInstance();

    bool isToday(FNDate date) const { return daysFromToday(date) == 0; }
    bool isTomorrow(FNDate date) const { return daysFromToday(date) == 1; }
    // Whole days from today's start to the date's (negative in the past).
    long daysFromToday(FNDate date) const;
};
