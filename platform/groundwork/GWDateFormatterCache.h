#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// Formats of times and durations that several surfaces share, made once.
class GWDateFormatterCache : public FNObject {
public:
    static std::shared_ptr<GWDateFormatterCache> sharedInstance();

    // The time left of a snoozed alarm as minutes and seconds ("9:05"); a snooze that has ended
    // shows "0:00".
    std::string formatAlarmSnoozeDuration(double seconds) const;
    // A countdown's time left, short: "4:05", "1:02:03" past an hour; a countdown past its end
    // counts on with a minus sign ("-0:07").
    std::string formatAbbreviatedTimerDuration(double seconds) const;

    // In the system time zone and the current locale: the time of day in the short style
    // ("9:41 AM"); "Today" or "Yesterday" for those days, else the date in the medium style; the
    // weekday's name ("Monday").
    std::string formatDateAsTimeStyle(FNDate date) const;
    std::string formatDateAsRelativeDateStyle(FNDate date) const;
    std::string formatDateAsDayOfWeek(FNDate date) const;
    // The abbreviated weekday, day and month with the short time ("Wed 30 Dec, 22:00").
    std::string formatDateAsAbbreviatedDayMonthWithTimeStyle(FNDate date) const;
    // The first instant of the date's day in the system time zone.
    static FNDate startOfDayForDate(FNDate date);
};
