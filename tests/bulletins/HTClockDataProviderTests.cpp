#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "bulletins/HTBulletinModalAlert.h"
#include "core/HTAlarmLogger.h"
#include "bulletins/HTBulletinSoundController.h"
#include "bulletins/HTClockDataProvider.h"
#include "core/Hearth.h"
#include "device/HTClockNotificationManager.h"
#include "device/HTSoundPreferences.h"
#include "foundation/FNBundle.h"
#include "foundation/FNClock.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimeZone.h"
#include "medialibrary/MBMediaLibrary.h"
#include "postwall/POAction.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POObserver.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"
#include "postwall/POSound.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "tones/TOToneManager.h"
#include "tones/TOVibrationManager.h"
#include "toolkit/PWScreen.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The demo phone unlocked, with its clock application's provider in the bulletin server.
class HTClockDataProviderTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        runTransitions();
        provider_ = HTClockDataProvider::sharedInstance();
        ASSERT_NE(provider_, nullptr) << "the demo phone has a clock";
    }
    static FNDate now() { return FNClock::current().now(); }
    // The first instant of tomorrow, local time.
    static FNDate tomorrow()
    {
        const FNDate at = now();
        const double local = at.timeIntervalSinceReferenceDate + FNTimeZone::systemTimeZone()->secondsFromGMTForDate(at);
        const FNDate guess{(std::floor(local / 86400) + 1) * 86400};
        return guess.dateByAddingTimeInterval(-FNTimeZone::systemTimeZone()->secondsFromGMTForDate(guess));
    }
    static std::shared_ptr<UESLocalNotification> alarm(const std::string& identifier, FNDate date, const char* key = "AlarmIdKey")
    {
        auto made = std::make_shared<UESLocalNotification>(identifier, date, true);
        made->setUserInfo(FNValue::dictionary({{key, FNValue(identifier)}}));
        made->setAlertBody("Wake up");
        return made;
    }
    // Somewhere later today, whatever the time of day now.
    static FNDate laterToday() { return now().dateByAddingTimeInterval(std::min(60.0, tomorrow().timeIntervalSinceDate(now()) / 2)); }
    // The feeds the server holds the clock's bulletins of a record on.
    static std::uint32_t feedsOfRecord(const std::string& recordID)
    {
        std::uint32_t feeds = 0;
        auto server = POServer::sharedInstance();
        for (const auto& bulletin : server->_bulletinsInSection("com.varnel.clockapp"))
            if (bulletin->recordID() == recordID)
                feeds |= server->feedsOfBulletinWithID(bulletin->bulletinID());
        return feeds;
    }
    // The server's question for a destination's bulletins, as it asks it.
    std::shared_ptr<POBulletinRequest> summaryFor(std::uint32_t destination) const
    {
        POBulletinRequestParameters parameters;
        parameters.publisherDestination = destination;
        auto answer = provider_->bulletinsWithRequestParametersLastCleared(parameters, FNValue());
        if (!answer || answer->empty())
            return nullptr;
        return answer->front();
    }

    std::shared_ptr<HTClockDataProvider> provider_;
};

struct FiredCase {
    const char* name;
    const char* key;
    bool allowSnooze;
    bool body;
    bool published;
    std::vector<std::string> supplementary;
    const char* alternate;
};

class HTClockFiredBulletinTest : public HTClockDataProviderTest, public testing::WithParamInterface<FiredCase> {};

} // namespace

// A fired alarm or timer with a text becomes a bulletin with "OK" to dismiss and, for an alarm
// that allows it, a snooze; anything else is left out.
TEST_P(HTClockFiredBulletinTest, BuildsTheFiredBulletin)
{
    const auto c = GetParam();
    auto notification = alarm(c.name, now(), c.key);
    notification->setAllowSnooze(c.allowSnooze);
    if (!c.body)
        notification->setAlertBody(std::nullopt);
    auto bulletin = provider_->_bulletinForNotification(notification);
    ASSERT_EQ(bulletin != nullptr, c.published);
    if (!bulletin)
        return;
    EXPECT_EQ(bulletin->sectionID(), "com.varnel.clockapp");
    EXPECT_EQ(bulletin->sectionSubtype(), std::string(c.key) == "AlarmIdKey" ? 1 : 2);
    ASSERT_NE(bulletin->dismissAction(), nullptr);
    EXPECT_EQ(bulletin->dismissAction()->identifier(), "alarm.dismiss");
    EXPECT_EQ(bulletin->dismissAction()->title(), std::optional<std::string>("OK"));
    std::vector<std::string> supplementary;
    for (const auto& action : bulletin->supplementaryActions())
        supplementary.push_back(action->identifier());
    EXPECT_EQ(supplementary, c.supplementary);
    EXPECT_EQ(bulletin->alternateAction() ? bulletin->alternateAction()->identifier() : std::string(), c.alternate);
    EXPECT_EQ(bulletin->recordID(), c.name) << "the alarm's or timer's identifier";
    EXPECT_FALSE(bulletin->publisherBulletinID().empty());
    EXPECT_NE(bulletin->publisherBulletinID(), provider_->_bulletinForNotification(notification)->publisherBulletinID())
        << "every bulletin has its own publisher identifier";
    EXPECT_TRUE(bulletin->wantsFullscreenPresentation());
    EXPECT_EQ(bulletin->snoozeAction() != nullptr, std::string(c.alternate) == "alarm.snooze");
    EXPECT_EQ(bulletin->context()[kPOBulletinContextUserInfoKey], notification->userInfo());
}

INSTANTIATE_TEST_SUITE_P(Fired, HTClockFiredBulletinTest,
                         testing::Values(FiredCase{"snoozing", "AlarmIdKey", true, true, true, {"alarm.snooze"}, "alarm.snooze"},
                                         FiredCase{"plain", "AlarmIdKey", false, true, true, {}, ""},
                                         FiredCase{"timer", "TimerIdKey", true, true, true, {}, "alarm.dismiss"},
                                         FiredCase{"other", "OtherKey", true, true, false, {}, ""},
                                         FiredCase{"untitled", "AlarmIdKey", true, false, false, {}, ""}), TSParamName());

// At boot the clock's section comes to the server through the shell's connection: its stored
// section info migrated to version 1 (hidden from settings, on the lock screen, push settings 18,
// alert type 2) and its alarm and timer subtypes' parameters.
TEST_F(HTClockDataProviderTest, SectionComesThroughTheConnection)
{
    ASSERT_NE(provider_->dataProviderProxy(), nullptr);
    EXPECT_EQ(hearth()->postwallConnection()->dataProviderForSectionID("com.varnel.clockapp").get(),
              static_cast<PORemoteDataProvider*>(provider_.get()));
    auto server = POServer::sharedInstance();
    auto info = server->sectionInfoForSectionID("com.varnel.clockapp");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->version(), 1);
    EXPECT_EQ(info->pushSettings(), 18u);
    EXPECT_EQ(info->alertType(), 2);
    EXPECT_TRUE(info->suppressFromSettings());
    EXPECT_TRUE(info->showsInLockScreen());
    const POSectionParameters parameters = server->parametersForSectionID("com.varnel.clockapp");
    struct Expected {
        int subtype;
        const char* unlock;
        const char* alternate;
    };
    for (const Expected& e : {Expected{1, "ALARM_LOCK_LABEL", "ALARM_ALTERNATE_LABEL"}, Expected{2, "AWAY_LOCK_LABEL", "TIMER_ALTERNATE_LABEL"}}) {
        const auto found = parameters.subtypes.find(e.subtype);
        ASSERT_NE(found, parameters.subtypes.end()) << e.subtype;
        const POSectionSubtypeParameters& subtype = found->second;
        EXPECT_EQ(subtype.fullUnlockActionLabel, FNBundle::mainBundle()->localizedStringForKeyValueTable(e.unlock, e.unlock, "Hearth"));
        EXPECT_EQ(subtype.fullAlternateActionLabel, FNBundle::mainBundle()->localizedStringForKeyValueTable(e.alternate, e.alternate, "Hearth"));
        EXPECT_NE(subtype.fullAlternateActionLabel, std::optional<std::string>(e.alternate)) << "the table has the text";
        EXPECT_FALSE(subtype.canBeSilencedByMenuButtonPress);
        EXPECT_TRUE(subtype.preventLock);
        EXPECT_TRUE(subtype.ignoresQuietMode);
    }
}

// Loading again keeps a stored section info of version 1 (with the user's changes) and replaces
// any other version by the default one, version 1.
TEST_F(HTClockDataProviderTest, MigratesTheStoredSectionInfo)
{
    auto server = POServer::sharedInstance();
    auto changed = server->sectionInfoForSectionID("com.varnel.clockapp");
    ASSERT_NE(changed, nullptr);
    changed->setShowsInLockScreen(false);
    server->setSectionInfo(changed);
    provider_->dataProviderDidLoad();
    runUntilIdle();
    EXPECT_FALSE(server->sectionInfoForSectionID("com.varnel.clockapp")->showsInLockScreen()) << "version 1 stays";
    for (int version : {0, 2}) {
        auto old = std::make_shared<POSectionInfo>("com.varnel.clockapp", 1);
        old->setVersion(version);
        old->setShowsInLockScreen(false);
        server->setSectionInfo(old);
        provider_->dataProviderDidLoad();
        runUntilIdle();
        auto migrated = server->sectionInfoForSectionID("com.varnel.clockapp");
        EXPECT_EQ(migrated->version(), 1) << version;
        EXPECT_EQ(migrated->pushSettings(), 18u) << version;
        EXPECT_TRUE(migrated->showsInLockScreen()) << version;
    }
}

// A known ringtone rings 900 s, repeating; an unknown one or a song falls back to the default
// tone of alerts of kind 13, and without one the alarm has no sound; no sound name, no sound.
TEST_F(HTClockDataProviderTest, ChoosesTheAlarmsSound)
{
    writePlist("/System/Library/Tones/Radar.m4r", FNValue::dictionary());
    writePlist("/System/Library/Tones/Chimes.m4r", FNValue::dictionary());
    auto tones = TOToneManager::sharedToneManager();
    tones->addTone("Radar");
    HTAlarmLogger::sharedInstance()->_setLevel(3);
    auto alarmLog = [this] {
        const std::string path = HTAlarmLogger::sharedInstance()->logFilePath();
        return device_.exists(path) ? device_.read(path) : std::string();
    };
    auto notification = alarm("a", now());
    notification->setSoundType(1);
    notification->setSoundName("Radar");
    auto sound = provider_->_soundFromNotification(*notification);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->soundType(), POSound::Ringtone);
    EXPECT_EQ(sound->ringtoneName(), "Radar");
    EXPECT_TRUE(sound->isRepeating());
    EXPECT_EQ(sound->maxDuration(), 900);
    notification->setSoundName("Missing");
    EXPECT_EQ(provider_->_soundFromNotification(*notification), nullptr) << "no default tone yet";
    tones->setToneForAlertType("Chimes", 13);
    for (int type : {1, 2, 0}) {
        notification->setSoundType(type);
        sound = provider_->_soundFromNotification(*notification);
        ASSERT_NE(sound, nullptr) << type;
        EXPECT_EQ(sound->ringtoneName(), "Chimes") << type;
    }
    notification->setSoundName("");
    EXPECT_EQ(provider_->_soundFromNotification(*notification), nullptr);
    // Each fallback says why in the alarm log.
    const std::string log = alarmLog();
    EXPECT_NE(log.find("failed to find a valid path for ringtone 'Missing'"), std::string::npos) << log;
    EXPECT_NE(log.find("failed to find a song for identifier 'Missing'"), std::string::npos) << log;
}

// A song alarm that fires rings with its song, found in the media library by its persistent
// identifier (also one past the signed range), and vibrates with the named vibration the tone
// library knows, repeating.
TEST_F(HTClockDataProviderTest, FiredSongAlarmPlaysItsSongWithItsVibration)
{
    writePlist("/home/Media/Music/Morning.m4a", FNValue::dictionary());
    writePlist(MBMediaLibrary::kDatabasePath,
               FNValue::array({FNValue::dictionary({{"PersistentID", 17}, {"Title", "Other"}, {"Path", "/home/Media/Music/Other.m4a"}}),
                               FNValue::dictionary({{"PersistentID", static_cast<long long>(-8446744073709551616LL)},
                                                    {"Title", "Morning"},
                                                    {"Path", "/home/Media/Music/Morning.m4a"}})}));
    const FNValue knock = FNValue::dictionary({{"OnDuration", 0.2}, {"OffDuration", 0.4}, {"Intensity", 0.8}});
    ASSERT_TRUE(TOVibrationManager::sharedVibrationManager()->addVibrationWithPattern("Knock", knock));
    auto wake = alarm("wake", now().dateByAddingTimeInterval(30));
    wake->setSoundType(2);
    wake->setSoundName("10000000000000000000");
    wake->setVibrationName("Knock");
    UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier("com.varnel.clockapp", {wake});
    runUntilIdle();
    advance(31);
    runUntilIdle();
    auto alerts = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTBulletinModalAlert>();
    ASSERT_EQ(alerts.size(), 1u);
    const auto& sound = std::static_pointer_cast<HTBulletinModalAlert>(alerts.back())->bulletin()->sound();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->soundType(), POSound::Song);
    EXPECT_EQ(sound->songPath(), "/home/Media/Music/Morning.m4a");
    EXPECT_TRUE(sound->isRepeating());
    EXPECT_EQ(sound->maxDuration(), 900);
    EXPECT_EQ(sound->vibrationPattern()["OnDuration"].doubleValue(), 0.2);
    EXPECT_TRUE(sound->vibrationPattern()["Repeats"].boolValue());
}

// A song that is not in the library, or whose file is gone, and a vibration the library does not
// know fall back to the default tone and the user's pattern, each with its line in the alarm log.
TEST_F(HTClockDataProviderTest, MissingSongsAndVibrationsFallBack)
{
    writePlist("/System/Library/Tones/Chimes.m4r", FNValue::dictionary());
    TOToneManager::sharedToneManager()->setToneForAlertType("Chimes", 13);
    writePlist(MBMediaLibrary::kDatabasePath,
               FNValue::array({FNValue::dictionary({{"PersistentID", 42}, {"Path", "/home/Media/Music/Gone.m4a"}}),
                               FNValue("not a song")}));
    HTAlarmLogger::sharedInstance()->_setLevel(3);
    struct Case {
        const char* name;
        const char* vibration;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"42", "", "failed to correctly generate avItem from song path '/home/Media/Music/Gone.m4a' - no file at"},
        {"7", "", "failed to find a song for identifier '7'"},
        {"Morning", "", "failed to find a song for identifier 'Morning'"},
        {"42", "Unknown", "vibration is not valid 'Unknown'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.vibration);
        auto notification = alarm("a", now());
        notification->setSoundType(2);
        notification->setSoundName(c.name);
        notification->setVibrationName(c.vibration);
        auto sound = provider_->_soundFromNotification(*notification);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->soundType(), POSound::Ringtone);
        EXPECT_EQ(sound->ringtoneName(), "Chimes");
        EXPECT_EQ(sound->vibrationPattern(), HTSoundPreferences::vibratePattern());
        const std::string path = HTAlarmLogger::sharedInstance()->logFilePath();
        const std::string log = device_.exists(path) ? device_.read(path) : std::string();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

// The summaries: an alarm later today is "NextTodayAlarm" for destination 16; a daily alarm whose
// next firing is today gives tomorrow's summary its following firing (destination 32); snoozes
// never count; the message says one alarm or several; either opens the clock's alarms.
TEST_F(HTClockDataProviderTest, PublishesTheNextAlarmsSummaries)
{
    auto today = alarm("today", laterToday());
    auto snooze = alarm("snooze", laterToday());
    snooze->setUserInfo(FNValue::dictionary({{"AlarmIdKey", FNValue("snooze")}, {"isSnoozeNotification", FNValue(true)}}));
    provider_->_publishAlarmsWithScheduledNotifications({snooze});
    runUntilIdle();
    EXPECT_EQ(feedsOfRecord("NextTodayAlarm"), 0u);
    provider_->_publishAlarmsWithScheduledNotifications({today});
    runUntilIdle();
    EXPECT_EQ(feedsOfRecord("NextTodayAlarm"), 0x20u) << "the summaries are the Today page's";
    EXPECT_EQ(feedsOfRecord("FirstTomorrowAlarm"), 0u);
    auto summary = summaryFor(16);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->message().rfind("Your alarm is set for ", 0), 0u) << summary->message();
    EXPECT_FALSE(summary->clearable());
    ASSERT_NE(summary->defaultAction(), nullptr);
    EXPECT_EQ(summary->defaultAction()->launchURL(), "clock-alarm:") << "a summary opens the clock at its alarms";
    today->setRepeatInterval(86400);
    today->setRemainingRepeatCount(5);
    provider_->_publishAlarmsWithScheduledNotifications({today, snooze});
    runUntilIdle();
    EXPECT_EQ(POServer::sharedInstance()->_bulletinsInSection("com.varnel.clockapp").size(), 2u)
        << "each summary replaces the one before";
    EXPECT_EQ(feedsOfRecord("NextTodayAlarm"), 0x20u);
    EXPECT_EQ(feedsOfRecord("FirstTomorrowAlarm"), 0x20u);
    summary = summaryFor(32);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->message().rfind("You have an alarm set for ", 0), 0u) << summary->message();
    EXPECT_EQ(summaryFor(8), nullptr);
    provider_->_publishAlarmsWithScheduledNotifications({});
    runUntilIdle();
    EXPECT_TRUE(POServer::sharedInstance()->_bulletinsInSection("com.varnel.clockapp").empty());
}

// Two alarms at the same time: the first in the list wins; a later one must be strictly earlier.
TEST_F(HTClockDataProviderTest, FirstOfEqualAlarmsWins)
{
    const FNDate at = laterToday();
    auto first = alarm("first", at);
    auto second = alarm("second", at);
    EXPECT_EQ(provider_->_nextAlarmForFeedWithNotifications(16, {first, second}, nullptr), first);
    auto earlier = alarm("earlier", at.dateByAddingTimeInterval(-1));
    EXPECT_EQ(provider_->_nextAlarmForFeedWithNotifications(16, {first, earlier}, nullptr), earlier);
    auto onlyTomorrow = alarm("tomorrow", tomorrow().dateByAddingTimeInterval(8 * 3600));
    std::optional<FNDate> chosen;
    EXPECT_EQ(provider_->_nextAlarmForFeedWithNotifications(32, {first, onlyTomorrow}, &chosen), onlyTomorrow);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->timeIntervalSinceReferenceDate, onlyTomorrow->fireDate()->timeIntervalSinceReferenceDate);
}

// Summary questions from the bulletin server's own queue get the same answer as the main queue,
// while the main queue recomputes.
TEST_F(HTClockDataProviderTest, SummaryQuestionsFromAnotherQueue)
{
    provider_->_publishAlarmsWithScheduledNotifications({alarm("today", laterToday())});
    auto queue = FNQueue::serial("com.varnel.hearth.test.dataProvider");
    std::shared_ptr<POBulletinRequest> answered;
    queue->async([&answered, this] {
        for (int i = 0; i < 200; ++i)
            answered = summaryFor(16);
    });
    for (int i = 0; i < 50; ++i)
        provider_->_publishAlarmsWithScheduledNotifications({alarm("today", laterToday())});
    queue->sync([] {});
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->recordID(), "NextTodayAlarm");
}

// The whole road: the clock's alarm fires, rings as a modal alert on the lock-screen and modal
// feeds; a finger on "Snooze" snoozes it by nine minutes in the clock's schedule, ends the sound
// and takes the bulletin away.
TEST_F(HTClockDataProviderTest, FiredAlarmRingsAndAFingerSnoozesIt)
{
    writePlist("/System/Library/Tones/Radar.m4r", FNValue::dictionary());
    TOToneManager::sharedToneManager()->addTone("Radar");
    auto wake = alarm("wake", now().dateByAddingTimeInterval(30));
    wake->setAllowSnooze(true);
    wake->setSoundType(1);
    wake->setSoundName("Radar");
    UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier("com.varnel.clockapp", {wake});
    runUntilIdle();
    advance(31);
    runUntilIdle();
    const auto published = provider_->publishedNotifications();
    ASSERT_EQ(published.size(), 1u);
    auto alerts = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTBulletinModalAlert>();
    ASSERT_EQ(alerts.size(), 1u);
    auto alert = std::static_pointer_cast<HTBulletinModalAlert>(alerts.back());
    // It came through the provider's proxy, with the rules of the clock's alarm subtype.
    const auto& bulletin = alert->bulletin();
    EXPECT_EQ(bulletin->publisherBulletinID(), published.begin()->first);
    EXPECT_EQ(bulletin->recordID(), "wake");
    const std::string identifier = bulletin->bulletinID();
    // Listed, a modal alert (the clock section's style), on the lock screen, sounding.
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID(identifier), 0x1Du);
    EXPECT_FALSE(bulletin->canBeSilencedByMenuButtonPress());
    EXPECT_TRUE(bulletin->preventLock());
    EXPECT_TRUE(bulletin->bulletinAlertShouldOverrideQuietMode());
    EXPECT_EQ(bulletin->alternateActionLabel(), std::optional<std::string>("Snooze"));
    EXPECT_EQ(bulletin->fullUnlockActionLabel(), std::optional<std::string>("slide to stop"));
    EXPECT_TRUE(HTBulletinSoundController::sharedInstance()->isPlayingSoundForBulletin(alert->bulletin()));
    auto sheet = alert->alertSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Wake up");
    advance(1);
    HTRenderScreenToTestImage("clock-alarm-modal-alert", PWScreen::mainScreen()->scale());
    HTTapAlertButtonTitled(sheet, "Snooze");
    runUntilIdle();
    advance(1);
    EXPECT_TRUE(provider_->publishedNotifications().empty());
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID(identifier), 0u);
    EXPECT_FALSE(HTBulletinSoundController::sharedInstance()->isPlayingSoundForBulletin(alert->bulletin()));
    const auto scheduled = HTClockNotificationManager::sharedInstance()->scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    ASSERT_TRUE(scheduled.front()->fireDate());
    EXPECT_NEAR(scheduled.front()->fireDate()->timeIntervalSinceDate(now()), UESNotificationScheduler::kSnoozeInterval - 1, 1.5);
}
