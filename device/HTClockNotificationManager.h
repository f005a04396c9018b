#pragma once

#include "foundation/FNObject.h"
#include "localnotifications/UESNotificationScheduler.h"

#include <functional>
#include <memory>
#include <optional>

// Posted (object: the manager) with "HTClockLocalNotificationKey": the clock's alarms that fired,
// and the clock's schedule whenever it changed (no information when the service gave none).
inline constexpr const char* HTClockAlarmsDidFireNotification = "HTClockAlarmsDidFireNotification";
inline constexpr const char* HTClockScheduledNotificationsDidChangeNotification =
    "HTClockScheduledNotificationsDidChangeNotification";
inline constexpr const char* HTClockLocalNotificationKey = "HTClockLocalNotificationKey";
inline constexpr const char* HTClockApplicationBundleIdentifier = "com.varnel.clockapp";

// The shell's client of the clock application's scheduled notifications: relays fired alarms and
// schedule changes, and keeps the status bar's alarm item on while an alarm is set. Main thread.
class HTClockNotificationManager : public FNObject, public UESNotificationSchedulerDelegate {
public:
    static std::shared_ptr<HTClockNotificationManager> sharedInstance();
    static std::shared_ptr<HTClockNotificationManager> sharedInstanceIfExists();

    UESLocalNotifications scheduledLocalNotifications() const;
    void scheduledLocalNotificationsWithResult(std::function<void(const UESLocalNotifications&)> result) const;
    void cancelScheduledLocalNotification(const std::shared_ptr<UESLocalNotification>& notification);
    void snoozeScheduledLocalNotificationWithCompletion(const std::shared_ptr<UESLocalNotification>& notification,
                                                        std::function<void()> completion);

    // UESNotificationSchedulerDelegate
    void notificationSchedulerDidReceiveLocalNotifications(const std::shared_ptr<UESNotificationScheduler>& scheduler,
                                                           const UESLocalNotifications& notifications) override;
    void notificationSchedulerDidChangeScheduledLocalNotifications(
        const std::shared_ptr<UESNotificationScheduler>& scheduler,
        const std::optional<UESLocalNotifications>& notifications) override;

    void _init();

private:
    std::shared_ptr<UESNotificationScheduler> notificationScheduler_;
};
