#pragma once

#include "applications/HTApplication.h"

#include <cstdint>

// Whether a content push may wake the application now: each day (in UTC) lets a number of pushes
// through; early in a day an unused quota of the day before still applies, and late in a day a
// push may be charged to the next. Updates the day and count when it lets one through.
bool HTShouldThrottleContentNotification(FNDate date, std::int32_t* day, std::uint32_t* count, std::uint32_t allowedPerDay);

// The periodicals application, and any application with periodical content: pushes announcing new
// content wake it only a few times a day.
class HTGazetteApplication : public HTApplication {
public:
    explicit HTGazetteApplication(std::shared_ptr<HTApplicationInfo> info);

    // The throttle state is the caller's; it is read and written only during the call.
    bool shouldThrottleContentNotificationOnDateWithLastCountOnDay(FNDate date, std::uint32_t* count, std::int32_t* day) const;
    std::uint32_t allowedContentNotificationsPerDay() const { return allowedContentNotificationsPerDay_; }

    bool isGazetteApplication() const override { return true; }
    bool supportsGazetteContentBackgroundMode() const override { return supportsGazetteContentBackgroundMode_; }
    bool supportsBackgroundAppRefresh() const override
    {
        return HTApplication::supportsBackgroundAppRefresh() || supportsGazetteContentBackgroundMode_;
    }

private:
    bool supportsGazetteContentBackgroundMode_ = false;
    std::uint32_t allowedContentNotificationsPerDay_ = 1;
};
