#include "groundwork/GWDateFormatterCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::shared_ptr<GWDateFormatterCache> GWDateFormatterCache::sharedInstance()
{
    static const auto cache = std::make_shared<GWDateFormatterCache>();
    return cache;
}

std::string GWDateFormatterCache::formatAbbreviatedTimerDuration(double seconds) const
{
    // Whole seconds, counted up as a countdown shows them; no value is out of range.
    const double magnitude = std::isfinite(seconds) ? std::min(std::ceil(std::fabs(seconds) - 1e-9), 1e9) : 0;
    const long whole = static_cast<long>(std::max(magnitude, 0.0));
    const char* sign = seconds < 0 && whole > 0 ? "-" : "";
    char text[48];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%s%ld:%02ld:%02ld", sign, whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%s%ld:%02ld", sign, whole / 60, whole % 60);
    return text;
}

std::string GWDateFormatterCache::formatAlarmSnoozeDuration(double seconds) const
{
    // Whole seconds left, counted up so that the last second still shows "0:01"; no value is
    // out of range (a NaN or a past end reads as over).
    const double left = std::isfinite(seconds) ? std::min(std::ceil(std::max(seconds, 0.0)), 1e9) : 0;
    const long whole = static_cast<long>(left);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}
