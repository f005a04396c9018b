/*
 * Turns fired alarms and timers into full-screen bulletins and keeps two summary bulletins, one
 * for today's next alarm and one for tomorrow's first. Two notification-centre observers feed it,
 * and both hop to the main queue before doing any work. Each fired notification is remembered
 * under a generated publisher ID, which the bulletin's actions carry back so that a snooze or
 * dismissal finds the right one. The summaries are cached under a lock, because the feed can also
 * ask for them directly. The proxy may be null, so each use of it is guarded.
 */
#include "bulletins/HTClockDataProvider.h"

#include "applications/HTApplicationController.h"
#include "audio/AQController.h"
#include "core/HTAlarmLogger.h"
#include "device/HTClockNotificationManager.h"
#include "device/HTMediaController.h"
#include "device/HTSoundPreferences.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimeZone.h"
#include "lockscreen/HTLockScreenManager.h"
#include "postwall/POAction.h"
#include "core/Hearth.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POObserver.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POSound.h"
#include "telephony/HTTelephonyManager.h"
#include "timekeeper/ClockSyncManager.h"
#include "medialibrary/MBMediaLibrary.h"
#include "tones/TOToneManager.h"
#include "tones/TOVibrationManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kClockSecondsPerDay = 24 * 60 * 60;
// The clock application's section of alarms.
constexpr int kClockAlarmSection = 1;

// A song alarm's sound name is the song's 64-bit persistent identifier in decimal, read exactly
// (a double would round large identifiers); text that is no number names no song.
std::uint64_t clockPersistentIDFromName(const std::string& name)
{
    // Leading blanks and one plus sign are skipped by hand because from_chars accepts neither.
    // Parsing stops at the first character that is no digit, so "12x" reads as 12.
    const char* begin = name.data();
    const char* end = begin + name.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    // Written unsigned or, as the library stores the upper half, negative.
    std::uint64_t value = 0;
    if (std::from_chars(begin, end, value).ec == std::errc())
        return value;
    // The unsigned read rejects a minus sign, so "-1" arrives here and its cast wraps to
    // 18446744073709551615, the same 64 bits. A number too large for both types fails twice and
    // ends as 0.
    std::int64_t negative = 0;
    if (std::from_chars(begin, end, negative).ec == std::errc())
        return static_cast<std::uint64_t>(negative);
    return 0;
}

FNProcessWide<HTClockDataProvider>& clockDataProvider()
{
    static FNProcessWide<HTClockDataProvider> provider([]() -> std::shared_ptr<HTClockDataProvider> {
        // Without a clock application there is nothing to provide for, so the factory yields null
        // and callers of sharedInstance() must be ready for that.
        auto applications = HTApplicationController::sharedInstanceIfExists();
        if (!applications || !applications->clockApplication()) {
            HTAlarmLogger::sharedInstance()->log("%s failed: no clock app", "-[HTClockDataProvider init]");
            return nullptr;
        }
        // Set-up is a separate step after make_shared because _init() calls shared_from_this(),
        // which does not work until a shared_ptr owns the object.
        auto made = std::make_shared<HTClockDataProvider>();
        made->_init();
        return made;
    });
    return provider;
}

std::string clockLocalized(const std::string& key)
{
    // The key is passed as the fallback value too, so text without an entry in the table comes
    // back as it is.
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, key, "Hearth");
}

// The local day a date falls on, counted from the reference date.
long clockLocalDay(FNDate date)
{
    // The zone's offset is added before dividing, so days change at local midnight. Flooring
    // matters for dates before the reference date: one second before it gives -1, where a plain
    // cast would give 0.
    const double local = date.timeIntervalSinceReferenceDate + FNTimeZone::systemTimeZone()->secondsFromGMTForDate(date);
    return static_cast<long>(std::floor(local / kClockSecondsPerDay));
}

// The first instant of tomorrow, local time.
FNDate clockTomorrow(FNDate now)
{
    // With an offset of 3600 and now at 100000, the local time is 103600, which is day 1. Tomorrow
    // is day 2, the guess is 172800, and taking off the offset gives 169200. The offset is the one
    // in force at the guess, not the one in force now.
    const long day = clockLocalDay(now) + 1;
    const FNDate guess{day * kClockSecondsPerDay};
    return guess.dateByAddingTimeInterval(-FNTimeZone::systemTimeZone()->secondsFromGMTForDate(guess));
}

bool clockIsAlarm(const UESLocalNotification& notification)
{
    return !notification.userInfo()["AlarmIdKey"].stringValue().empty();
}

bool clockIsTimer(const UESLocalNotification& notification)
{
    return !notification.userInfo()["TimerIdKey"].stringValue().empty();
}

bool clockIsSnooze(const UESLocalNotification& notification)
{
    return notification.userInfo()["isSnoozeNotification"].boolValue();
}

} // namespace

std::shared_ptr<HTClockDataProvider> HTClockDataProvider::sharedInstance() { return clockDataProvider().get(); }

void HTClockDataProvider::_init()
{
    // The callbacks registered below hold only this weak pointer; a strong one would keep the
    // provider alive through its own observations.
    std::weak_ptr<HTClockDataProvider> weakSelf = std::static_pointer_cast<HTClockDataProvider>(shared_from_this());
    if (auto shell = Hearth::sharedApplicationIfExists())
        dataProviderProxy_ = shell->postwallConnection()->addDataProvider(weakSelf.lock());
    auto center = FNNotificationCenter::defaultCenter();
    // Unpacks the list of notifications from the user info. Values of another type are dropped,
    // and a missing list gives an empty one.
    const auto notificationsOf = [](const std::shared_ptr<FNNotification>& note) {
        UESLocalNotifications list;
        if (const FNValue::Array* values = note->userInfo()[HTClockLocalNotificationKey].asArray())
            for (const auto& value : *values)
                if (auto notification = value.asObjectOf<UESLocalNotification>())
                    list.push_back(notification);
        return list;
    };
    observations_.push_back(center->addObserverForName(
        HTClockAlarmsDidFireNotification, nullptr, nullptr, [weakSelf, notificationsOf](const std::shared_ptr<FNNotification>& note) {
            HTAlarmLogger::sharedInstance()->log("Clock data provider received local notification: notification=%@",
                                                 note->description());
            auto list = notificationsOf(note);
            // The list is unpacked before the hop and captured by value, so the queued block does
            // not depend on the note.
            FNQueue::main()->async([weakSelf, list] {
                if (auto strong = weakSelf.lock())
                    strong->_handleLocalNotificationsDidFire(list);
            });
        }));
    observations_.push_back(center->addObserverForName(
        HTClockScheduledNotificationsDidChangeNotification, nullptr, nullptr,
        [weakSelf, notificationsOf](const std::shared_ptr<FNNotification>& note) {
            auto list = notificationsOf(note);
            // An empty list is passed on as well: it is how the summaries get withdrawn once no
            // alarm is left.
            FNQueue::main()->async([weakSelf, list] {
                if (auto strong = weakSelf.lock())
                    strong->_publishAlarmsWithScheduledNotifications(list);
            });
        }));
}

HTClockDataProvider::~HTClockDataProvider() { observations_.clear(); }

std::shared_ptr<POSectionInfo> HTClockDataProvider::defaultSectionInfo()
{
    auto info = POSectionInfo::defaultSectionInfoForType(0);
    info->setSectionID(kSectionIdentifier);
    info->setSuppressFromSettings(true);
    info->setShowsInLockScreen(true);
    info->setPushSettings(kPushSettings);
    info->setAlertType(kAlertType);
    return info;
}

std::optional<POSectionParameters> HTClockDataProvider::sectionParameters()
{
    struct Labels {
        int subtype;
        const char* unlockShort;
        const char* unlock;
        const char* alternateShort;
        const char* alternate;
    };
    // One row for each subtype; a new kind of bulletin needs a row here to get its labels and the
    // flags set below, which apply to timers as much as to alarms.
    static constexpr Labels kLabels[] = {
        {kAlarmSubtype, "ALARM_LOCK_LABEL_SHORT", "ALARM_LOCK_LABEL", "ALARM_ALTERNATE_LABEL_SHORT", "ALARM_ALTERNATE_LABEL"},
        {kTimerSubtype, "AWAY_LOCK_LABEL_SHORT", "AWAY_LOCK_LABEL", "TIMER_ALTERNATE_LABEL_SHORT", "TIMER_ALTERNATE_LABEL"},
    };
    POSectionParameters parameters;
    for (const Labels& labels : kLabels) {
        // This has to stay a reference, since the assignments below fill the entry inside the
        // parameters that are returned.
        POSectionSubtypeParameters& subtype = parameters.parametersForSubtype(labels.subtype);
        subtype.unlockActionLabel = clockLocalized(labels.unlockShort);
        subtype.fullUnlockActionLabel = clockLocalized(labels.unlock);
        subtype.alternateActionLabel = clockLocalized(labels.alternateShort);
        subtype.fullAlternateActionLabel = clockLocalized(labels.alternate);
        // An alarm rings through quiet mode, the home button does not silence it, and the device
        // does not lock over it.
        subtype.canBeSilencedByMenuButtonPress = false;
        subtype.preventLock = true;
        subtype.ignoresQuietMode = true;
    }
    return parameters;
}

void HTClockDataProvider::dataProviderDidLoad() { _migrateSectionInfo(); }

void HTClockDataProvider::_migrateSectionInfo()
{
    if (!dataProviderProxy_)
        return;
    std::weak_ptr<HTClockDataProvider> weakSelf = std::static_pointer_cast<HTClockDataProvider>(shared_from_this());
    // The handler receives the stored section info and returns what should take its place. A
    // matching version is kept untouched. Anything else, including no stored info, is replaced by
    // the defaults as a whole, so raising kSectionInfoVersion discards the settings stored under
    // the old version.
    dataProviderProxy_->updateSectionInfoWithHandler([weakSelf](const std::shared_ptr<POSectionInfo>& stored) -> std::shared_ptr<POSectionInfo> {
        if (stored && stored->version() == kSectionInfoVersion)
            return stored;
        auto strong = weakSelf.lock();
        if (!strong)
            return nullptr;
        auto replaced = strong->defaultSectionInfo();
        replaced->setVersion(kSectionInfoVersion);
        return replaced;
    });
}

// Fired bulletins and summaries draw on the same counter, so no two bulletins of this provider
// share an ID. The counter moves on even though the method is const.
std::string HTClockDataProvider::_newPublisherBulletinID() const { return "clock-" + std::to_string(nextPublisherID_++); }

void HTClockDataProvider::_handleLocalNotificationsDidFire(const UESLocalNotifications& notifications)
{
    for (const auto& notification : notifications) {
        // Runs before the bulletin is published, so other audio is told to pause ahead of the
        // bulletin that brings the alarm's own sound. It also runs for notifications that the next
        // call then ignores.
        _interruptAudioAndLockDeviceForLocalNotification(*notification);
        _publishBulletinForLocalNotification(notification);
    }
}

void HTClockDataProvider::_publishBulletinForLocalNotification(const std::shared_ptr<UESLocalNotification>& notification)
{
    auto bulletin = _bulletinForNotification(notification);
    if (!bulletin)
        return;
    HTAlarmLogger::sharedInstance()->log("Clock data provider publishing bulletin: local notification=%@", notification->description());
    if (dataProviderProxy_)
        dataProviderProxy_->addBulletinForDestinations(bulletin, kFiredDestinations);
    // The entry is what a later snooze looks up, and it stays until
    // _removeBulletinWithPublisherBulletinID erases it. A notification that made no bulletin never
    // gets one.
    published_[bulletin->publisherBulletinID()] = notification;
}

std::shared_ptr<POBulletinRequest> HTClockDataProvider::_bulletinForNotification(const std::shared_ptr<UESLocalNotification>& notification)
{
    // The alarm key is tested first and decides everything below, so a notification carrying both
    // keys is treated as an alarm.
    const bool alarm = clockIsAlarm(*notification);
    if (!alarm && !clockIsTimer(*notification)) {
        HTAlarmLogger::sharedInstance()->log(
            "Clock data provider ignoring local notification that is not an alarm or timer: local notification=%@",
            notification->description());
        return nullptr;
    }
    if (!notification->alertBody() || notification->alertBody()->empty()) {
        HTAlarmLogger::sharedInstance()->log(
            "Clock data provider ignoring local notification with no title: local notification=%@", notification->description());
        return nullptr;
    }
    auto bulletin = std::make_shared<POBulletinRequest>();
    const std::string publisherID = _newPublisherBulletinID();
    std::weak_ptr<HTClockDataProvider> weakSelf = std::static_pointer_cast<HTClockDataProvider>(shared_from_this());
    // Builds the block for one action. It captures the IDs by value and the provider weakly, since
    // the bulletin may outlive both this call and the provider; if the provider is gone the block
    // does nothing and still returns true.
    const auto respond = [weakSelf, publisherID](const std::string& actionID) {
        return [weakSelf, publisherID, actionID](const std::shared_ptr<FNObject>&) {
            if (auto strong = weakSelf.lock())
                strong->handleBulletinActionResponse(actionID, publisherID);
            return true;
        };
    };
    // Holds the helper above by reference, which works only because it is called within this
    // method. The block it stores in the action is a separate object with its own copies.
    const auto action = [&respond](const char* identifier, const char* title) {
        auto made = POAction::actionWithIdentifierTitle(identifier, clockLocalized(title));
        made->setActivationMode(POActionActivationModeBackground);
        made->setBlock(respond(identifier));
        return made;
    };
    auto dismiss = action(kDismissActionID, "OK");
    std::shared_ptr<POAction> snooze;
    // Stays null for timers and for alarms that do not allow snoozing.
    if (alarm && notification->allowSnooze())
        snooze = action(kSnoozeActionID, "ALARM_SNOOZE");
    const FNValue& userInfo = notification->userInfo();
    // A timer offers dismissal as its alternate action. An alarm offers snooze there, or nothing
    // when it cannot be snoozed, and is then ended through the dismiss action alone.
    bulletin->setAlternateAction(alarm ? snooze : dismiss);
    bulletin->setContext(FNValue::dictionary({{kPOBulletinContextUserInfoKey, userInfo}}));
    bulletin->setDismissAction(dismiss);
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate);
    bulletin->setPublisherBulletinID(publisherID);
    // The record ID comes from the alarm or timer itself, so firing again gives the same record ID
    // under a new publisher ID.
    bulletin->setRecordID(alarm ? userInfo["AlarmIdKey"].stringValue() : userInfo["TimerIdKey"].stringValue());
    bulletin->setSectionID(kSectionIdentifier);
    bulletin->setSnoozeAction(snooze);
    bulletin->setSound(_soundFromNotification(*notification));
    // The body is used as a localization key; a body the table does not know, such as a label
    // typed by the user, is shown unchanged.
    bulletin->setTitle(clockLocalized(*notification->alertBody()));
    bulletin->setWantsFullscreenPresentation(true);
    bulletin->setSectionSubtype(alarm ? kAlarmSubtype : kTimerSubtype);
    if (snooze)
        bulletin->setSupplementaryActions({snooze});
    return bulletin;
}

std::shared_ptr<POSound> HTClockDataProvider::_defaultSound() const
{
    auto tones = TOToneManager::sharedToneManager();
    const std::string tone = tones->currentToneIdentifierForAlertType(kFallbackToneAlertType);
    // Stays false when there is no current tone, so the single test below covers an empty
    // identifier, an invalid one and a missing file. Each gives null, and the bulletin then has no
    // sound.
    bool valid = false;
    const std::string path = tone.empty() ? std::string() : tones->filePathForToneIdentifierIsValid(tone, &valid);
    if (!valid || !FNFileManager::defaultManager()->fileExistsAtPath(path)) {
        HTAlarmLogger::sharedInstance()->log("failed to find a valid path for ringtone '%@': %@", tone, path);
        return nullptr;
    }
    return POSound::withRingtone(tone, HTSoundPreferences::vibratePattern(), true, std::nullopt, kSoundMaximumDuration);
}

std::shared_ptr<POSound> HTClockDataProvider::_soundFromNotification(const UESLocalNotification& notification) const
{
    const std::string& name = notification.soundName();
    // These two names mean the alarm is meant to be silent, so null is returned on purpose. A
    // sound that was chosen but cannot be found goes on to the default sound at the end instead.
    if (name.empty() || name == "<none>")
        return nullptr;
    FNValue pattern;
    if (const std::string& vibration = notification.vibrationName(); !vibration.empty()) {
        auto vibrations = TOVibrationManager::sharedVibrationManager();
        if (vibrations->vibrationWithIdentifierIsValid(vibration))
            pattern = vibrations->patternForVibrationWithIdentifierRepeating(vibration, true);
        else
            HTAlarmLogger::sharedInstance()->log("vibration is not valid '%@'", vibration);
    }
    // Reached with a null pattern when no vibration was named, when the name is not valid, or when
    // the lookup gave nothing; the pattern from the sound preferences then fills in.
    if (pattern.isNull())
        pattern = HTSoundPreferences::vibratePattern();
    if (notification.soundType() == 1) {
        bool valid = false;
        const std::string path = TOToneManager::sharedToneManager()->filePathForToneIdentifierIsValid(name, &valid);
        // Both tests are needed: a known identifier may still point to a file that is no longer
        // there.
        if (valid && FNFileManager::defaultManager()->fileExistsAtPath(path))
            return POSound::withRingtone(name, pattern, true, std::nullopt, kSoundMaximumDuration);
        HTAlarmLogger::sharedInstance()->log("failed to find a valid path for ringtone '%@': %@", name, path);
    } else if (notification.soundType() == 2) {
        // The name is the song's persistent identifier in the media library.
        const auto songs = MBMediaLibrary::defaultMediaLibrary()->songsWithPersistentID(clockPersistentIDFromName(name));
        // A name that is no number was read as identifier 0, so it normally ends here with no song
        // and an empty path. If several songs match, the last one is used.
        const std::string path = songs.empty() ? std::string() : songs.back().path;
        if (path.empty()) {
            HTAlarmLogger::sharedInstance()->log("failed to find a song for identifier '%@'", name);
        } else {
            std::string error;
            // The item is created only to find out whether the file can be opened for playing, and
            // is thrown away; the sound itself is built from the path.
            if (AQItem::aqItemWithPathError(path, &error))
                return POSound::withSong(path, pattern, true, kSoundMaximumDuration);
            HTAlarmLogger::sharedInstance()->log("failed to correctly generate avItem from song path '%@' - %@", path, error);
        }
    }
    // Failed ringtones, failed songs and sound types other than 1 and 2 all end here, so an alarm
    // with a broken sound still rings if the default tone can be found.
    return _defaultSound();
}

// Picks the alarm to announce, skipping timers and snoozes. For today it is the one with the
// earliest next firing. For any other destination firings are measured against the start of
// tomorrow, and a repeating alarm may be represented by its second firing. The result is only a
// candidate, because the nearest alarm may be days away; _computeSummaries checks the day.
std::shared_ptr<UESLocalNotification> HTClockDataProvider::_nextAlarmForFeedWithNotifications(
    std::uint32_t destination, const UESLocalNotifications& notifications, std::optional<FNDate>* tomorrowFireDate) const
{
    const FNDate now = FNDate::now();
    const bool tomorrowMode = destination != kTodayDestination;
    const double limit = tomorrowMode ? clockTomorrow(now).timeIntervalSinceReferenceDate : now.timeIntervalSinceReferenceDate;
    // Cleared first, so the caller never reads a date left from before when no alarm is found. It
    // stays empty for today, where the caller works out the date itself.
    if (tomorrowFireDate)
        *tomorrowFireDate = std::nullopt;
    std::shared_ptr<UESLocalNotification> best;
    double bestDate = 0;
    const auto accept = [&](const std::shared_ptr<UESLocalNotification>& notification, double date) {
        best = notification;
        bestDate = date;
        if (tomorrowMode && tomorrowFireDate)
            *tomorrowFireDate = FNDate{date};
    };
    for (const auto& notification : notifications) {
        if (!clockIsAlarm(*notification) || clockIsSnooze(*notification))
            continue;
        const auto next = notification->nextFireDateAfterDate(now);
        if (!next)
            continue;
        const double date = next->timeIntervalSinceReferenceDate;
        // The first candidate for today needs no comparison. With a limit of Tuesday 0:00, an
        // alarm next due on Tuesday at 7:00 is taken, and one due on Tuesday at 6:00 then replaces
        // it.
        if ((!best && (!tomorrowMode || date >= limit)) || (best && date < bestDate && date >= limit)) {
            accept(notification, date);
            continue;
        }
        // An alarm still to ring today can also be tomorrow's first. On Monday at 10:00 a daily
        // 11:00 alarm has its next firing before the limit, so Tuesday at 11:00 is tried instead.
        // Without a repeat, or with one firing left, there is no second date to try.
        if (!tomorrowMode || notification->repeatInterval() == 0 || notification->remainingRepeatCount() <= 1)
            continue;
        const auto following = notification->nextFireDateAfterDate(*next);
        if (!following)
            continue;
        const double later = following->timeIntervalSinceReferenceDate;
        if (!best || (later < bestDate && later >= limit))
            accept(notification, later);
    }
    return best;
}

std::shared_ptr<POBulletinRequest> HTClockDataProvider::_summaryBulletin(const std::string& recordID,
                                                                  const std::shared_ptr<UESLocalNotification>& alarm,
                                                                  FNDate fireDate, std::size_t scheduledCount) const
{
    auto bulletin = std::make_shared<POBulletinRequest>();
    bulletin->setSectionID(kSectionIdentifier);
    bulletin->setRecordID(recordID);
    bulletin->setPublisherBulletinID(_newPublisherBulletinID());
    // The summary describes a state rather than an event, so it goes away by being withdrawn when
    // the alarms change, not by being cleared.
    bulletin->setClearable(false);
    FNDateFormatter formatter;
    formatter.setDateStyle(FNDateFormatterStyle::None);
    formatter.setTimeStyle(FNDateFormatterStyle::Short);
    // Only a count of exactly 1 selects the singular text. Both formats receive the time alone,
    // since the date style is None.
    const std::string format = clockLocalized(scheduledCount == 1 ? "ONE_UPCOMING_ALARM_SET" : "MULTIPLE_UPCOMING_ALARMS_SET");
    bulletin->setMessage(FNFormat(format, formatter.stringFromDate(fireDate)));
    bulletin->setDefaultAction(POAction::actionWithLaunchURL(ClockSyncManager::urlForClockAppSection(kClockAlarmSection)));
    (void)alarm;
    return bulletin;
}

HTClockDataProvider::Summaries HTClockDataProvider::_computeSummaries(const UESLocalNotifications& notifications) const
{
    Summaries summaries;
    // Set even if both summaries turn out empty, so that "no alarms" is a cached answer and not a
    // reason to compute again.
    summaries.computed = true;
    const FNDate now = FNDate::now();
    if (auto today = _nextAlarmForFeedWithNotifications(kTodayDestination, notifications, nullptr)) {
        const auto next = today->nextFireDateAfterDate(now);
        // The nearest alarm counts only if it falls on the current local day: on Monday evening an
        // alarm next due on Wednesday gives no summary for today.
        if (next && clockLocalDay(*next) == clockLocalDay(now))
            summaries.today = _summaryBulletin(kNextTodayAlarmRecordID, today, *next, notifications.size());
    }
    std::optional<FNDate> tomorrowDate;
    // Here the date comes from the search, because it may be the alarm's second firing, which
    // asking for the next date after now would miss.
    if (auto tomorrow = _nextAlarmForFeedWithNotifications(kTomorrowDestination, notifications, &tomorrowDate))
        if (tomorrowDate && clockLocalDay(*tomorrowDate) == clockLocalDay(now) + 1)
            summaries.tomorrow = _summaryBulletin(kFirstTomorrowAlarmRecordID, tomorrow, *tomorrowDate, notifications.size());
    return summaries;
}

void HTClockDataProvider::_publishAlarmsWithScheduledNotifications(const UESLocalNotifications& notifications)
{
    // Computed before the lock is taken, which is then held just for the assignment. The proxy
    // calls below are also outside it, so a request for bulletins arriving during them can take
    // the lock.
    Summaries summaries = _computeSummaries(notifications);
    {
        std::lock_guard lock(summariesLock_);
        summaries_ = summaries;
    }
    if (!dataProviderProxy_)
        return;
    // Each summary has a fresh publisher ID, so the old one is found by its fixed record ID.
    // Withdrawing comes first and happens even without a replacement; adding first would let the
    // withdrawal remove the new bulletin too.
    dataProviderProxy_->withdrawBulletinsWithRecordID(kNextTodayAlarmRecordID);
    if (summaries.today)
        dataProviderProxy_->addBulletinForDestinations(summaries.today, kTodayDestination);
    dataProviderProxy_->withdrawBulletinsWithRecordID(kFirstTomorrowAlarmRecordID);
    if (summaries.tomorrow)
        dataProviderProxy_->addBulletinForDestinations(summaries.tomorrow, kTomorrowDestination);
}

std::optional<PORemoteDataProvider::Bulletins>
HTClockDataProvider::bulletinsWithRequestParametersLastCleared(const POBulletinRequestParameters& parameters, const FNValue&)
{
    const std::uint32_t destination = parameters.publisherDestination;
    // The destination is a set of bits. One with neither feed bit gets no answer, and one with
    // both gets today's summary.
    if (!(destination & (kTodayDestination | kTomorrowDestination)))
        return std::nullopt;
    std::lock_guard lock(summariesLock_);
    // Covers a request that comes before the first change notification. If the manager does not
    // exist yet, the computed flag stays false and the next request tries again. The lock is held
    // throughout, so _computeSummaries must not take it.
    if (!summaries_.computed)
        if (auto manager = HTClockNotificationManager::sharedInstanceIfExists())
            summaries_ = _computeSummaries(manager->scheduledLocalNotifications());
    auto bulletin = destination & kTodayDestination ? summaries_.today : summaries_.tomorrow;
    if (!bulletin)
        return std::nullopt;
    return Bulletins{bulletin};
}

void HTClockDataProvider::handleBulletinActionResponse(const POBulletinResponse& response)
{
    std::weak_ptr<HTClockDataProvider> weakSelf = std::static_pointer_cast<HTClockDataProvider>(shared_from_this());
    // Responses delivered through this overload move to the main queue before they are handled;
    // the overload below starts on whatever thread calls it.
    FNQueue::main()->async([weakSelf, response] {
        if (auto strong = weakSelf.lock())
            strong->handleBulletinActionResponse(response.actionID, response.bulletinPublisherID);
    });
}

void HTClockDataProvider::handleBulletinActionResponse(const std::string& actionID, const std::string& publisherBulletinID)
{
    std::weak_ptr<HTClockDataProvider> weakSelf = std::static_pointer_cast<HTClockDataProvider>(shared_from_this());
    // Shared by all three actions. It holds the ID by value because it runs later, after this call
    // has returned.
    const auto remove = [weakSelf, publisherBulletinID] {
        if (auto strong = weakSelf.lock())
            strong->_removeBulletinWithPublisherBulletinID(publisherBulletinID);
    };
    // Dismissal needs no remembered notification, so it is handled before the lookup and works for
    // an unknown ID too. The other actions do nothing once the entry has been erased, as on a
    // second tap.
    if (actionID == kDismissActionID) {
        FNQueue::main()->async(remove);
        return;
    }
    const auto found = published_.find(publisherBulletinID);
    if (found == published_.end())
        return;
    auto manager = HTClockNotificationManager::sharedInstance();
    if (actionID == kSnoozeActionID) {
        // The bulletin goes only when the manager reports the snooze finished, and the removal
        // hops to the main queue whichever thread the completion runs on.
        manager->snoozeScheduledLocalNotificationWithCompletion(found->second, [remove] { FNQueue::main()->async(remove); });
    } else if (actionID == kSnoozeDismissActionID) {
        // A copy of the pointer, not the iterator: by the time the block runs the map may have
        // changed, and the removal erases this very entry.
        auto notification = found->second;
        FNQueue::main()->async([manager, notification, remove] {
            manager->cancelScheduledLocalNotification(notification);
            remove();
        });
    }
}

void HTClockDataProvider::_removeBulletinWithPublisherBulletinID(const std::string& publisherBulletinID)
{
    if (dataProviderProxy_)
        dataProviderProxy_->withdrawBulletinWithPublisherBulletinID(publisherBulletinID);
    // Erasing an ID that is not there does nothing, so removing the same bulletin twice leaves the
    // map as it was.
    published_.erase(publisherBulletinID);
}

void HTClockDataProvider::_interruptAudioAndLockDeviceForLocalNotification(const UESLocalNotification& notification)
{
    if (!notification.interruptAudioAndLockDevice())
        return;
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    // During a call neither the pause nor the lock happens, though the bulletin is still
    // published. A missing telephony manager counts as no call.
    if (telephony && telephony->inCall())
        return;
    HTAlarmLogger::sharedInstance()->log("Clock data provider pausing all audio: local notification=%@", notification.description());
    HTMediaController::sharedInstance()->pause();
    HTAlarmLogger::sharedInstance()->log("Clock data provider locking device: local notification=%@", notification.description());
    // Audio is paused even when there is no lock screen manager; only the lock is then left out.
    // The options ask for a forced, automatic lock without the screen-off mode.
    if (auto lockScreen = HTLockScreenManager::sharedInstanceIfExists())
        lockScreen->lockUIFromSourceWithOptions(kLockSource, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, FNValue(false)},
                                                                               {HTUILockOptionsLockAutomaticallyKey, FNValue(true)},
                                                                               {HTUILockOptionsForceLockKey, FNValue(true)}}));
}
