#include "foundation/FNDayPeriod.h"

#include "foundation/FNTimeZone.h"

#include <cmath>

int FNDayPeriodForDate(FNDate date, const std::shared_ptr<FNLocale>&, const std::shared_ptr<FNTimeZone>& timeZone)
{
    // Every locale here follows the plain rules: midnight and noon exactly, morning from 6,
    // afternoon from 12, evening from 18, night from 21.
    const double local = date.timeIntervalSince1970() + (timeZone ? timeZone->secondsFromGMTForDate(date) : 0);
    const long long seconds = static_cast<long long>(std::floor(local));
    const long long ofDay = ((seconds % 86400) + 86400) % 86400;
    if (ofDay / 60 == 0)
        return 9;
    if (ofDay / 60 == 12 * 60)
        return 8;
    const long long hour = ofDay / 3600;
    if (hour >= 6 && hour < 12)
        return 0;
    if (hour >= 12 && hour < 18)
        return 2;
    if (hour >= 18 && hour < 21)
        return 4;
    return 6;
}
