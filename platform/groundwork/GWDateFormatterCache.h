#pragma once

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
};
