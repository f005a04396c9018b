#pragma once

#include "foundation/FNObject.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "postwall/PORemoteDataProvider.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class PODataProviderProxy;
class POBulletin;
class POBulletinRequest;
class POSound;

// The clock's section in the bulletin server: a fired alarm or timer becomes a full-screen
// bulletin that rings (up to 900 s) with a dismiss action and, for alarms that allow it, a
// snooze; two summary bulletins (the next alarm today, the first tomorrow) follow the clock's
// schedule. Everything goes to the server through the shell's data-provider connection; the
// section's rules (rings through quiet mode, not silenced by the home button, no lock over it)
// are its section parameters. The user's responses dismiss, snooze or cancel through the clock
// notification manager. Made at bulletin-server start, only with a clock application. Main
// thread, but for the server's questions, which come on the connection's queue.
class HTClockDataProvider : public FNObject, public PORemoteDataProvider {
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
    static constexpr int kAlarmSubtype = 1;
    static constexpr int kTimerSubtype = 2;
    static constexpr std::uint32_t kPushSettings = 18;
    static constexpr int kAlertType = 2;
    // The layout of the section info this provider writes; older stored ones are replaced.
    static constexpr int kSectionInfoVersion = 1;

    // nullptr without a clock application (logged once per ask).
    static std::shared_ptr<HTClockDataProvider> sharedInstance();
    ~HTClockDataProvider() override;

    // PORemoteDataProvider
    std::string sectionIdentifier() override { return kSectionIdentifier; }
    std::shared_ptr<POSectionInfo> defaultSectionInfo() override;
    std::optional<POSectionParameters> sectionParameters() override;
    void dataProviderDidLoad() override;
    // The summary for destination 16 (today) or 32 (tomorrow), computed from the current schedule
    // when not yet known; safe from any queue.
    std::optional<Bulletins> bulletinsWithRequestParametersLastCleared(const POBulletinRequestParameters& parameters,
                                                                      const FNValue& lastCleared) override;

    const std::shared_ptr<PODataProviderProxy>& dataProviderProxy() const { return dataProviderProxy_; }
    // The server passes on the user's answer to a published bulletin; handled on the main queue.
    void handleBulletinActionResponse(const POBulletinResponse& response) override;
    // The user answered a published bulletin (main queue).
    void handleBulletinActionResponse(const std::string& actionID, const std::string& publisherBulletinID);
    // The fired notifications whose bulletins are up, by publisher identifier.
    std::map<std::string, std::shared_ptr<UESLocalNotification>> publishedNotifications() const { return published_; }

    void _handleLocalNotificationsDidFire(const UESLocalNotifications& notifications);
    void _migrateSectionInfo();
    void _publishAlarmsWithScheduledNotifications(const UESLocalNotifications& notifications);
    std::shared_ptr<POBulletinRequest> _bulletinForNotification(const std::shared_ptr<UESLocalNotification>& notification);
    std::shared_ptr<POSound> _soundFromNotification(const UESLocalNotification& notification) const;
    // The best alarm for destination 16 or 32 and, for 32, the firing chosen for it.
    std::shared_ptr<UESLocalNotification> _nextAlarmForFeedWithNotifications(std::uint32_t destination,
                                                                            const UESLocalNotifications& notifications,
                                                                            std::optional<FNDate>* tomorrowFireDate) const;
    void _init();

private:
    struct Summaries {
        std::shared_ptr<POBulletinRequest> today;
        std::shared_ptr<POBulletinRequest> tomorrow;
        bool computed = false;
    };
    Summaries _computeSummaries(const UESLocalNotifications& notifications) const;
    std::shared_ptr<POBulletinRequest> _summaryBulletin(const std::string& recordID, const std::shared_ptr<UESLocalNotification>& alarm,
                                                 FNDate fireDate, std::size_t scheduledCount) const;
    void _interruptAudioAndLockDeviceForLocalNotification(const UESLocalNotification& notification);
    void _removeBulletinWithPublisherBulletinID(const std::string& publisherBulletinID);
    std::shared_ptr<POSound> _defaultSound() const;

    void _publishBulletinForLocalNotification(const std::shared_ptr<UESLocalNotification>& notification);
    std::string _newPublisherBulletinID() const;

    std::shared_ptr<PODataProviderProxy> dataProviderProxy_;
    std::map<std::string, std::shared_ptr<UESLocalNotification>> published_;
    mutable std::mutex summariesLock_;
    Summaries summaries_;
    mutable std::atomic<unsigned long> nextPublisherID_ = 1;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
