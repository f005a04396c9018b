#pragma once

#include "foundation/FNObject.h"
#include "localnotifications/UESNotificationScheduler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class POBulletin;
class POSound;

// The clock's section in the bulletin server: a fired alarm or timer becomes a full-screen
// bulletin that rings (up to 900 s) with a dismiss action and, for alarms that allow it, a
// snooze; two summary bulletins (the next alarm today, the first tomorrow) follow the clock's
// schedule. The user's responses dismiss, snooze or cancel through the clock notification
// manager. Made at bulletin-server start, only with a clock application. Main thread, but for
// the summary questions, which may come from any queue.
class HTClockDataProvider : public FNObject {
public:
    static constexpr const char* kSectionIdentifier = "com.varnel.clockapp";
    static constexpr const char* kNextTodayAlarmRecordID = "NextTodayAlarm";
    static constexpr const char* kFirstTomorrowAlarmRecordID = "FirstTomorrowAlarm";
    static constexpr const char* kDismissActionID = "alarm.dismiss";
    static constexpr const char* kSnoozeActionID = "alarm.snooze";
    static constexpr const char* kSnoozeDismissActionID = "snooze.dismiss";
    static constexpr std::uint32_t kFiredDestinations = 76;
    static constexpr std::uint32_t kTodayDestination = 16;
    static constexpr std::uint32_t kTomorrowDestination = 32;
    static constexpr double kSoundMaximumDuration = 900.0;
    static constexpr int kFallbackToneAlertType = 13;
    static constexpr int kLockSource = 7;

    // nullptr without a clock application (logged once per ask).
    static std::shared_ptr<HTClockDataProvider> sharedInstance();
    ~HTClockDataProvider() override;

    // The summary for destination 16 (today) or 32 (tomorrow), computed from the current schedule
    // when not yet known; safe from any queue.
    std::shared_ptr<POBulletin> bulletinForDestination(std::uint32_t destination);
    // The user answered a published bulletin.
    void handleBulletinActionResponse(const std::string& actionID, const std::string& publisherBulletinID);
    // The fired notifications whose bulletins are up, by publisher identifier.
    std::map<std::string, std::shared_ptr<UESLocalNotification>> publishedNotifications() const { return published_; }

    void _handleLocalNotificationsDidFire(const UESLocalNotifications& notifications);
    void _publishAlarmsWithScheduledNotifications(const UESLocalNotifications& notifications);
    std::shared_ptr<POBulletin> _bulletinForNotification(const std::shared_ptr<UESLocalNotification>& notification);
    std::shared_ptr<POSound> _soundFromNotification(const UESLocalNotification& notification) const;
    // The best alarm for destination 16 or 32 and, for 32, the firing chosen for it.
    std::shared_ptr<UESLocalNotification> _nextAlarmForFeedWithNotifications(std::uint32_t destination,
                                                                            const UESLocalNotifications& notifications,
                                                                            std::optional<FNDate>* tomorrowFireDate) const;
    void _init();

private:
    struct Summaries {
        std::shared_ptr<POBulletin> today;
        std::shared_ptr<POBulletin> tomorrow;
        bool computed = false;
    };
    Summaries _computeSummaries(const UESLocalNotifications& notifications) const;
    std::shared_ptr<POBulletin> _summaryBulletin(const std::string& recordID, const std::shared_ptr<UESLocalNotification>& alarm,
                                                 FNDate fireDate, std::size_t scheduledCount) const;
    void _interruptAudioAndLockDeviceForLocalNotification(const UESLocalNotification& notification);
    void _removeBulletinWithPublisherBulletinID(const std::string& publisherBulletinID);
    std::shared_ptr<POSound> _defaultSound() const;

    std::map<std::string, std::shared_ptr<UESLocalNotification>> published_;
    std::vector<std::string> publishedSummaryIDs_;
    mutable std::mutex summariesLock_;
    Summaries summaries_;
    unsigned long nextPublisherID_ = 1;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
