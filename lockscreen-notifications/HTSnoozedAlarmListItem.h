#pragma once

#include "lockscreen-notifications/HTAwayListItem.h"

class PWImage;
class UESLocalNotification;

// A snoozed clock alarm on the lock screen: above every other ordinary row, kept through unlocks
// and the notification centre, counting down to its fire date.
class HTSnoozedAlarmListItem : public HTAwayListItem {
public:
    HTSnoozedAlarmListItem();

    const std::shared_ptr<UESLocalNotification>& localNotification() const { return localNotification_; }
    void setLocalNotification(std::shared_ptr<UESLocalNotification> notification) { localNotification_ = std::move(notification); }
    std::optional<FNDate> fireDate() const;
    const std::shared_ptr<PWImage>& iconImage() const { return iconImage_; }

    bool canBeRemovedByUnlock() const override { return false; }
    std::optional<FNDate> sortDate() const override { return FNDate::distantFuture().dateByAddingTimeInterval(2); }

private:
    std::shared_ptr<UESLocalNotification> localNotification_;
    std::shared_ptr<PWImage> iconImage_;
};
