#include "device/HTClockNotificationManager.h"

#include "core/HTAlarmLogger.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNValue.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "timekeeper/TKCountdownManager.h"

#include <algorithm>

namespace {

FNProcessWide<HTClockNotificationManager> shared([] {
    auto manager = std::make_shared<HTClockNotificationManager>();
    manager->_init();
    return manager;
});

FNValue userInfoFor(const UESLocalNotifications& notifications)
{
    FNValue::Array list;
    for (const auto& notification : notifications)
        list.emplace_back(notification);
    return FNValue::dictionary({{HTClockLocalNotificationKey, FNValue(list)}});
}

} // namespace

std::shared_ptr<HTClockNotificationManager> HTClockNotificationManager::sharedInstance()
{
    return shared.get();
}

std::shared_ptr<HTClockNotificationManager> HTClockNotificationManager::sharedInstanceIfExists()
{
    return shared.getIfMade();
}

void HTClockNotificationManager::_init()
{
    notificationScheduler_ = UESNotificationScheduler::make(HTClockApplicationBundleIdentifier);
    notificationScheduler_->setDelegate(std::static_pointer_cast<HTClockNotificationManager>(shared_from_this()));
}

UESLocalNotifications HTClockNotificationManager::scheduledLocalNotifications() const
{
    return notificationScheduler_->scheduledLocalNotifications();
}

void HTClockNotificationManager::scheduledLocalNotificationsWithResult(
    std::function<void(const UESLocalNotifications&)> result) const
{
    notificationScheduler_->scheduledLocalNotificationsWithResult(std::move(result));
}

void HTClockNotificationManager::cancelScheduledLocalNotification(const std::shared_ptr<UESLocalNotification>& notification)
{
    notificationScheduler_->cancelScheduledLocalNotifications({notification});
}

void HTClockNotificationManager::snoozeScheduledLocalNotificationWithCompletion(
    const std::shared_ptr<UESLocalNotification>& notification, std::function<void()> completion)
{
    notificationScheduler_->snoozeScheduledLocalNotificationsWithCompletion({notification}, std::move(completion));
}

void HTClockNotificationManager::notificationSchedulerDidReceiveLocalNotifications(
    const std::shared_ptr<UESNotificationScheduler>&, const UESLocalNotifications& notifications)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTClockAlarmsDidFireNotification, shared_from_this(),
                                                                userInfoFor(notifications));
}

void HTClockNotificationManager::notificationSchedulerDidChangeScheduledLocalNotifications(
    const std::shared_ptr<UESNotificationScheduler>&, const std::optional<UESLocalNotifications>& notifications)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTClockScheduledNotificationsDidChangeNotification,
                                                                shared_from_this(),
                                                                notifications ? userInfoFor(*notifications) : FNValue());
    const UESLocalNotifications scheduled = notifications.value_or(UESLocalNotifications());
    FNQueue::main()->async([scheduled] {
        const bool alarm = std::any_of(scheduled.begin(), scheduled.end(), [](const auto& notification) {
            return notification->isTriggeredByDate() && notification->showAlarmStatusBarItem();
        });
        TKCountdownManager::sharedManager()->updateTimerShortcutItem();
        HTAlarmLogger::sharedInstance()->log("Update status bar: alarm=%@", alarm ? "YES" : "NO");
        HTStatusBarStateAggregator::sharedInstance()->setAlarmEnabled(alarm);
    });
}
