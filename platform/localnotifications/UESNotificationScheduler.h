#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A notification an application asked the user-notification service to deliver at a date.
class UESLocalNotification : public FNObject {
public:
    UESLocalNotification(std::string identifier, std::optional<FNDate> fireDate, bool showAlarmStatusBarItem = false)
        : identifier_(std::move(identifier)), fireDate_(fireDate), showAlarmStatusBarItem_(showAlarmStatusBarItem)
    {
    }

    const std::string& identifier() const { return identifier_; }
    const std::optional<FNDate>& fireDate() const { return fireDate_; }
    bool isTriggeredByDate() const { return fireDate_.has_value(); }
    // An alarm the status bar shows while it is scheduled.
    bool showAlarmStatusBarItem() const { return showAlarmStatusBarItem_; }
    // The same notification, due at another date.
    std::shared_ptr<UESLocalNotification> withFireDate(FNDate date) const;

    // What the clock puts in its notifications: its own keys, the text, the sound and how it
    // repeats (every repeatInterval seconds, 0 never, remainingRepeatCount more times).
    const FNValue& userInfo() const { return userInfo_; }
    void setUserInfo(FNValue userInfo) { userInfo_ = std::move(userInfo); }
    const std::optional<std::string>& alertBody() const { return alertBody_; }
    void setAlertBody(std::optional<std::string> body) { alertBody_ = std::move(body); }
    const std::string& soundName() const { return soundName_; }
    void setSoundName(std::string name) { soundName_ = std::move(name); }
    const std::string& vibrationName() const { return vibrationName_; }
    void setVibrationName(std::string name) { vibrationName_ = std::move(name); }
    // 1 a ringtone, 2 a song of the media library.
    int soundType() const { return soundType_; }
    void setSoundType(int type) { soundType_ = type; }
    bool allowSnooze() const { return allowSnooze_; }
    // The copy a snooze scheduled again.
    bool isFromSnooze() const { return fromSnooze_; }
    void setIsFromSnooze(bool fromSnooze) { fromSnooze_ = fromSnooze; }
    void setAllowSnooze(bool allow) { allowSnooze_ = allow; }
    bool interruptAudioAndLockDevice() const { return interruptAudioAndLockDevice_; }
    void setInterruptAudioAndLockDevice(bool flag) { interruptAudioAndLockDevice_ = flag; }
    double repeatInterval() const { return repeatInterval_; }
    void setRepeatInterval(double seconds) { repeatInterval_ = seconds; }
    long remainingRepeatCount() const { return remainingRepeatCount_; }
    void setRemainingRepeatCount(long count) { remainingRepeatCount_ = count; }
    // Its first firing after the date, counting repetitions; none when it fires no more.
    std::optional<FNDate> nextFireDateAfterDate(FNDate date) const;
    // The region whose entering or leaving fires it, in place of a date.
    const std::optional<std::string>& region() const { return region_; }
    void setRegion(std::optional<std::string> region) { region_ = std::move(region); }
    bool isTriggeredByRegion() const { return region_.has_value(); }

    // Its fields as a property list, as it travels between processes; a list that does not have
    // their shape gives nothing.
    FNValue archivedPropertyList() const;
    static std::shared_ptr<UESLocalNotification> withArchivedPropertyList(const FNValue& archive);

    std::string description() const override;

private:
    const std::string identifier_;
    const std::optional<FNDate> fireDate_;
    const bool showAlarmStatusBarItem_;
    FNValue userInfo_;
    bool fromSnooze_ = false;
    std::optional<std::string> alertBody_;
    std::string soundName_;
    std::string vibrationName_;
    int soundType_ = 0;
    bool allowSnooze_ = false;
    bool interruptAudioAndLockDevice_ = false;
    double repeatInterval_ = 0;
    long remainingRepeatCount_ = 0;
    std::optional<std::string> region_;
};

using UESLocalNotifications = std::vector<std::shared_ptr<UESLocalNotification>>;

class UESNotificationScheduler;

class UESNotificationSchedulerDelegate {
public:
    virtual ~UESNotificationSchedulerDelegate() = default;
    virtual void notificationSchedulerDidReceiveLocalNotifications(const std::shared_ptr<UESNotificationScheduler>& scheduler,
                                                                   const UESLocalNotifications& notifications) = 0;
    // Nothing when the service could not say what is scheduled.
    virtual void notificationSchedulerDidChangeScheduledLocalNotifications(
        const std::shared_ptr<UESNotificationScheduler>& scheduler, const std::optional<UESLocalNotifications>& notifications) = 0;
};

// A client of one application's scheduled local notifications, simulated in the process: the
// application's schedule is kept per bundle identifier, a notification fires on the clock at its
// date (and leaves the schedule), and every scheduler of that application hears of fired
// notifications and of changes of the schedule on the main queue. Main thread.
class UESNotificationScheduler : public FNObject {
public:
    // How long a snoozed notification waits.
    static constexpr double kSnoozeInterval = 9 * 60;

    static std::shared_ptr<UESNotificationScheduler> make(const std::string& bundleIdentifier);
    ~UESNotificationScheduler() override;

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    void setDelegate(const std::shared_ptr<UESNotificationSchedulerDelegate>& delegate) { delegate_ = delegate; }

    UESLocalNotifications scheduledLocalNotifications() const;
    // The schedule, on the main queue.
    void scheduledLocalNotificationsWithResult(std::function<void(const UESLocalNotifications&)> result) const;
    void cancelScheduledLocalNotifications(const UESLocalNotifications& notifications);
    // Each moves kSnoozeInterval past now; the completion runs on the main queue.
    void snoozeScheduledLocalNotificationsWithCompletion(const UESLocalNotifications& notifications,
                                                         std::function<void()> completion);

    // The application's side: its whole schedule, replacing the one it had.
    static void scheduleLocalNotificationsForBundleIdentifier(const std::string& bundleIdentifier,
                                                              const UESLocalNotifications& notifications);

    // Called by the service.
    void _deliverReceived(const UESLocalNotifications& notifications);
    void _deliverScheduleChanged(const UESLocalNotifications& notifications);

private:
    explicit UESNotificationScheduler(std::string bundleIdentifier) : bundleIdentifier_(std::move(bundleIdentifier)) {}

    const std::string bundleIdentifier_;
    std::weak_ptr<UESNotificationSchedulerDelegate> delegate_;
};
