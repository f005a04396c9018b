#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <optional>
#include <string>

// What an override does (bit 1: quiet mode) and when it applies (bit 1: on its schedule, bit 2:
// on its schedule while the device is locked).
inline constexpr unsigned POBehaviorOverrideTypeQuietMode = 1;
inline constexpr unsigned POBehaviorOverrideModeScheduled = 1;
inline constexpr unsigned POBehaviorOverrideModeScheduledWhileLocked = 2;

// A behaviour override of the bulletin server in force each day from one wall-clock time to
// another in the system time zone (across midnight when the end comes first). A start equal to
// its end never applies.
class POBehaviorOverride : public FNObject {
public:
    struct Time {
        int hour = 0;
        int minute = 0;
    };
    POBehaviorOverride(unsigned overrideType, unsigned mode, Time from, Time to);

    unsigned overrideType() const { return overrideType_; }
    unsigned mode() const { return mode_; }
    Time fromTime() const { return from_; }
    Time toTime() const { return to_; }
    bool isActiveForDate(FNDate date) const;
    // The first start or end of the daily period after the date; none when it never applies.
    std::optional<FNDate> nextOverrideTransitionDateAfterDate(FNDate date) const;

    std::string description() const override;

private:
    int fromMinutes() const { return from_.hour * 60 + from_.minute; }
    int toMinutes() const { return to_.hour * 60 + to_.minute; }

    const unsigned overrideType_;
    const unsigned mode_;
    const Time from_;
    const Time to_;
};
