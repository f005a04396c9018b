#include "applications/HTGazetteApplication.h"

#include "applications/HTApplicationInfo.h"
#include "hearthfoundation/HTFLog.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kHTGazetteDailyLimitEntitlement = "com.varnel.gazette.content-notification-daily-limit";
constexpr double kHTGazetteEarlyPartOfDay = 0.17;
constexpr double kHTGazetteLatePartOfDay = 0.83;

} // namespace

bool HTShouldThrottleContentNotification(FNDate date, std::int32_t* day, std::uint32_t* count, std::uint32_t allowedPerDay)
{
    if (!day || !count)
        return true;
    const double t = date.timeIntervalSince1970() / 86400.0;
    const double floorT = std::floor(t);
    if (floorT < std::numeric_limits<std::int32_t>::min() + 2 || floorT > std::numeric_limits<std::int32_t>::max() - 2)
        return true;
    const std::int32_t today = static_cast<std::int32_t>(floorT);
    const double part = t - floorT;
    std::int32_t storedDay = *day;
    std::uint32_t storedCount = *count;
    // A stored day far ahead means the clock moved back.
    if (static_cast<std::int64_t>(today) + 2 < storedDay) {
        storedDay = today;
        storedCount = 0;
    }
    std::int32_t chargedDay;
    std::uint32_t charged;
    if (storedDay >= today) {
        chargedDay = today;
        charged = storedCount;
    } else if (part >= kHTGazetteEarlyPartOfDay) {
        chargedDay = today;
        charged = 0;
    } else if (storedDay == today - 1) {
        if (storedCount < allowedPerDay) {
            chargedDay = storedDay;
            charged = storedCount;
        } else {
            chargedDay = today;
            charged = 0;
        }
    } else {
        chargedDay = today - 1;
        charged = 0;
    }
    if (charged < allowedPerDay && chargedDay >= storedDay) {
        *day = chargedDay;
        *count = charged + 1;
        return false;
    }
    if (part <= kHTGazetteLatePartOfDay)
        return true;
    if (chargedDay < storedDay) {
        if (storedDay == chargedDay + 1 && charged < allowedPerDay) {
            *day = storedDay;
            *count = charged + 1;
            return false;
        }
        return true;
    }
    if (allowedPerDay == 0)
        return true;
    *day = chargedDay + 1;
    *count = 1;
    return false;
}

HTGazetteApplication::HTGazetteApplication(std::shared_ptr<HTApplicationInfo> info) : HTApplication(std::move(info))
{
    supportsGazetteContentBackgroundMode_ = _appInfo()->supportsBackgroundMode("gazette-content");
    const FNValue& entitlement = _appInfo()->entitlements()[kHTGazetteDailyLimitEntitlement];
    if (auto text = entitlement.asString()) {
        long long limit = 0;
        const char* begin = text->data();
        std::from_chars(begin, begin + text->size(), limit);
        allowedContentNotificationsPerDay_ =
            limit < 1 ? 0 : static_cast<std::uint32_t>(std::min<long long>(limit, std::numeric_limits<std::uint32_t>::max()));
        HTFLog("GZThrottle: setting _allowedContentNotificationsPerDay=%lu for app=%@",
               static_cast<std::uint64_t>(allowedContentNotificationsPerDay_), bundleIdentifier());
    }
}

bool HTGazetteApplication::shouldThrottleContentNotificationOnDateWithLastCountOnDay(FNDate date, std::uint32_t* count,
                                                                                   std::int32_t* day) const
{
    if (!supportsGazetteContentBackgroundMode_)
        return true;
    return HTShouldThrottleContentNotification(date, day, count, allowedContentNotificationsPerDay_);
}
