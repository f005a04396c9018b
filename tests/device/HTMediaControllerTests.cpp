#include "workspace/HTUnlockedShellTestCase.h"

#include "audio/AQSystemController.h"
#include "core/HTDefaults.h"
#include "core/HTHUDController.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "device/HTMediaController.h"
#include "device/VolumeControl.h"
#include "graphicsevents/GRKeyEvent.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "medialink/MQMediaLink.h"
#include "support/HTDemoDevice.h"

#include <gtest/gtest.h>

namespace {

// The demo phone at rest, unlocked, with the media controller the launch made and a count of
// what it announces.
class HTMediaControllerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        for (const char* name : {HTMediaVolumeChangedNotification, HTRingerChangedNotification,
                                 HTMediaNowPlayingChangedNotification})
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const auto& note) { posted_.push_back(note->name()); }));
    }
    static std::shared_ptr<HTMediaController> media() { return HTMediaController::sharedInstance(); }
    static std::shared_ptr<MQMediaLinkSimulation> remote() { return MQMediaLinkSimulation::sharedInstance(); }
    static std::vector<FNValue> commandsSent()
    {
        std::vector<FNValue> sent;
        for (const auto& call : remote()->callsNamed("sendCommand"))
            sent.push_back(call.arguments.front());
        return sent;
    }
    int postedCount(const std::string& name) const { return static_cast<int>(std::count(posted_.begin(), posted_.end(), name)); }
    // Music plays in front with the record the service holds.
    std::int32_t playMusic(const FNValue& info)
    {
        launch("com.varnel.Music");
        const std::int32_t pid = app("com.varnel.Music")->pid();
        remote()->setNowPlayingApplicationPID(pid);
        remote()->setNowPlayingApplicationIsPlaying(true);
        remote()->setNowPlayingInfo(info);
        runUntilIdle();
        return pid;
    }

    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<std::string> posted_;
};

FNValue queue(int index, int count, int repeat)
{
    return FNValue::dictionary({{kMQMediaLinkNowPlayingInfoQueueIndex, index},
                                {kMQMediaLinkNowPlayingInfoTotalQueueCount, count},
                                {kMQMediaLinkNowPlayingInfoRepeatMode, repeat}});
}

} // namespace

// A track change with no direction sends nothing; forward and back send their commands.
TEST_F(HTMediaControllerTest, ChangeTrackDirections)
{
    EXPECT_FALSE(media()->changeTrack(0));
    EXPECT_TRUE(commandsSent().empty());
    EXPECT_TRUE(media()->changeTrack(3));
    EXPECT_TRUE(media()->changeTrack(-1));
    EXPECT_EQ(commandsSent(), (std::vector<FNValue>{109, 110}));
    remote()->setRefusesCommands(true);
    EXPECT_FALSE(media()->play());
}

// While the policy refuses media commands (setup has not run), nothing is sent.
class HTMediaControllerInSetupTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Preferences/com.varnel.mauvelsteward.plist", FNValue::dictionary({{"SetupDone", false}}));
        boot();
    }
};

TEST_F(HTMediaControllerInSetupTest, RefusedCapabilitySendsNothing)
{
    auto media = HTMediaController::sharedInstance();
    EXPECT_FALSE(media->play());
    EXPECT_FALSE(media->setPlaybackSpeed(2));
    EXPECT_TRUE(MQMediaLinkSimulation::sharedInstance()->calls().empty());
}

// Slider values 20 ms apart make one commit of the second, 70 ms after the first; its echo is
// silent while a change from elsewhere is announced.
TEST_F(HTMediaControllerTest, SliderCommitsTheNewestValueOnce)
{
    auto audio = AQSystemController::sharedAQSystemController();
    const auto committed = [&] { return audio->callsNamed("setVolumeToForCategory").size(); };
    const std::size_t before = committed();
    media()->setVolume(0.3f);
    advance(0.02);
    media()->setVolume(0.4f);
    advance(0.049);
    EXPECT_EQ(committed(), before);
    advance(0.002);
    ASSERT_EQ(committed(), before + 1);
    EXPECT_EQ(audio->calls().back().arguments.front(), FNValue(0.4f));
    EXPECT_EQ(postedCount(HTMediaVolumeChangedNotification), 0);
    audio->simulateVolumeChangeForCategoryReason(0.2f, "Audio/Video", AQVolumeChangeReasonRoute);
    EXPECT_EQ(postedCount(HTMediaVolumeChangedNotification), 1);
}

// The launch restores the saved ringer state; that first setting always posts the state even
// though the controller starts muted.
TEST_F(HTMediaControllerTest, FirstRingerSettingPostsItsState)
{
    auto notify = FCNotifyCenter::sharedInstance();
    const auto posts = notify->postedNamesForTesting();
    EXPECT_NE(std::find(posts.begin(), posts.end(), FCNotifyCenter::Post{"com.varnel.hearth.ringerstate", 1}), posts.end());
    EXPECT_FALSE(media()->isRingerMuted());
    media()->setRingerMuted(true);
    media()->setRingerMuted(true);
    EXPECT_EQ(notify->stateForName("com.varnel.hearth.ringerstate"), 0u);
    EXPECT_EQ(postedCount(HTRingerChangedNotification), 1);
    EXPECT_TRUE(media()->lastSavedRingerMutedState());
}

// A fresh controller's first setting, muted as it starts, still takes effect.
TEST(HTMediaControllerFresh, FirstMutedSettingStillPosts)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device(kDemoPhone);
    auto media = std::make_shared<HTMediaController>();
    int changes = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTRingerChangedNotification, nullptr, nullptr, [&](const auto&) { ++changes; });
    ASSERT_TRUE(media->isRingerMuted());
    media->setRingerMuted(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(FCNotifyCenter::sharedInstance()->postedNamesForTesting().back(),
              (FCNotifyCenter::Post{"com.varnel.hearth.ringerstate", 0}));
}

struct QueueCase {
    const char* what;
    int index;
    int repeat;
    bool first;
    bool last;
};

class HTMediaControllerQueueTest : public HTMediaControllerTest, public testing::WithParamInterface<QueueCase> {};

// The queue position of the now-playing record, in a three-item queue.
TEST_P(HTMediaControllerQueueTest, FirstAndLastTrack)
{
    const QueueCase& c = GetParam();
    playMusic(queue(c.index, 3, c.repeat));
    ASSERT_TRUE(media()->hasTrack()) << c.what;
    EXPECT_EQ(media()->isFirstTrack(), c.first) << c.what;
    EXPECT_EQ(media()->isLastTrack(), c.last) << c.what;
    EXPECT_TRUE(media()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Positions, HTMediaControllerQueueTest,
                         testing::Values(QueueCase{"first", 0, 1, true, false}, QueueCase{"last", 2, 1, false, true},
                                         QueueCase{"middle", 1, 1, false, false},
                                         QueueCase{"first without repeat mode 1", 0, 2, false, false}),
                         [](const auto& info) { return std::to_string(info.index); });

// Foreground applications count as now playing; in the background only with the audio mode.
TEST_F(HTMediaControllerTest, WhichApplicationsCountAsNowPlaying)
{
    auto music = app("com.varnel.Music");
    auto notes = app("com.varnel.notes");
    ASSERT_TRUE(music->supportsAudioBackgroundMode());
    ASSERT_FALSE(notes->supportsAudioBackgroundMode());
    for (auto state : {HTApplicationStateForegroundRunning, HTApplicationStateForegroundRunningObscured}) {
        notes->setApplicationState(state);
        EXPECT_TRUE(HTMediaController::applicationCanBeConsideredNowPlaying(notes)) << state;
    }
    for (auto state : {HTApplicationStateBackgroundRunning, HTApplicationStateBackgroundTaskSuspended}) {
        notes->setApplicationState(state);
        music->setApplicationState(state);
        EXPECT_FALSE(HTMediaController::applicationCanBeConsideredNowPlaying(notes)) << state;
        EXPECT_TRUE(HTMediaController::applicationCanBeConsideredNowPlaying(music)) << state;
    }
    music->setApplicationState(HTApplicationStateTerminated);
    EXPECT_FALSE(HTMediaController::applicationCanBeConsideredNowPlaying(music));
}

// Without a record both ends answer yes; a record of a process that has gone clears it.
TEST_F(HTMediaControllerTest, NoRecordAndGoneProcess)
{
    EXPECT_FALSE(media()->hasTrack());
    EXPECT_TRUE(media()->isFirstTrack());
    EXPECT_TRUE(media()->isLastTrack());
    playMusic(queue(1, 3, 1));
    ASSERT_TRUE(media()->hasTrack());
    remote()->setNowPlayingApplicationPID(99999);
    remote()->setNowPlayingInfo(queue(2, 3, 1));
    runUntilIdle();
    EXPECT_FALSE(media()->hasTrack());
    EXPECT_EQ(hearth()->nowPlayingProcessPID(), 0);
}

// The now-playing application's processes are told whether they play audio, and told again
// when it stops or another application takes over.
TEST_F(HTMediaControllerTest, TheNowPlayingProcessesKnowTheyPlay)
{
    playMusic(queue(1, 3, 1));
    auto music = process("com.varnel.Music");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isNowPlayingWithAudio());
    remote()->setNowPlayingApplicationIsPlaying(false);
    runUntilIdle();
    EXPECT_FALSE(music->isNowPlayingWithAudio());
    remote()->setNowPlayingApplicationIsPlaying(true);
    runUntilIdle();
    EXPECT_TRUE(music->isNowPlayingWithAudio());

    launch("com.varnel.notes");
    remote()->setNowPlayingApplicationPID(app("com.varnel.notes")->pid());
    runUntilIdle();
    EXPECT_FALSE(music->isNowPlayingWithAudio());
    EXPECT_TRUE(process("com.varnel.notes")->isNowPlayingWithAudio());
}

// Screen sharing takes override 32 for 30 s; video out takes 512 for 10 s, a second adapter
// within them restarting the time without a second assertion.
TEST_F(HTMediaControllerTest, StatusBarOverrides)
{
    auto audio = AQSystemController::sharedAQSystemController();
    audio->setAttributeForKey(AQSystemController_ExternalScreenType_Skycast, AQSystemController_CurrentExternalScreenAttribute);
    EXPECT_TRUE(media()->isScreenSharing());
    EXPECT_TRUE(FNHoldRegistry::isHeld("status bar style override", "32"));
    advance(29.9);
    EXPECT_TRUE(FNHoldRegistry::isHeld("status bar style override", "32"));
    advance(0.2);
    EXPECT_FALSE(FNHoldRegistry::isHeld("status bar style override", "32"));

    FCNotifyCenter::sharedInstance()->post("DisplayPort30PinAdapterConnected");
    runUntilIdle();
    EXPECT_TRUE(FNHoldRegistry::isHeld("status bar style override", "512"));
    advance(8);
    FCNotifyCenter::sharedInstance()->post("com.varnel.TanglesetAccessoryAttached");
    runUntilIdle();
    advance(8);
    EXPECT_TRUE(FNHoldRegistry::isHeld("status bar style override", "512"));
    advance(2.1);
    EXPECT_FALSE(FNHoldRegistry::isHeld("status bar style override", "512"));
    std::size_t acquisitions = 0;
    for (const auto& call : HTSStatusBarStyleOverridesAssertion::serverCalls())
        acquisitions += call.name == "acquire" && call.arguments.front() == FNValue(512);
    EXPECT_EQ(acquisitions, 1u);

    // The server ending the assertion clears it; suppression by the default keeps it away.
    audio->setAttributeForKey(AQSystemController_ExternalScreenType_Skycast, AQSystemController_CurrentExternalScreenAttribute);
    HTSStatusBarStyleOverridesAssertion::invalidateAllFromServer();
    runUntilIdle();
    EXPECT_FALSE(FNHoldRegistry::isHeld("status bar style override", "32"));
    HTDefaults::localDefaults()->statusBarDefaults()->setSuppressStatusBarOverrideForScreenSharing(true);
    media()->updateScreenSharingStatusBarStyleOverrideSuppressionPreference();
    EXPECT_FALSE(FNHoldRegistry::isHeld("status bar style override", "32"));
}

// Suppressing the HUD hides the media category from the volume control.
TEST_F(HTMediaControllerTest, SuppressHUDHidesTheMediaCategory)
{
    auto audio = AQSystemController::sharedAQSystemController();
    audio->setAttributeForKey("Audio/Video", AQSystemController_CurrentlyActiveCategoryAttribute);
    media()->setSuppressHUD(true);
    HTUIController::sharedInstance()->handleVolumeEvent({12, 0xE9, 1, 0, "", -1});
    HTUIController::sharedInstance()->handleVolumeEvent({12, 0xE9, 0, 0, "", -1});
    EXPECT_FALSE(HTHUDController::sharedHUDController()->visibleHUDView());
    media()->setSuppressHUD(false);
    HTUIController::sharedInstance()->handleVolumeEvent({12, 0xE9, 1, 0, "", -1});
    EXPECT_TRUE(HTHUDController::sharedHUDController()->visibleHUDView());
}

// The lock screen's media buttons step the media volume alone, with the same repeats; the lock
// screen keeps the media category's HUD away while its controls show the level.
TEST_F(HTMediaControllerTest, VolumeButtonsStepTheMediaVolume)
{
    VolumeControl::sharedVolumeControl()->addAlwaysHiddenCategory("Audio/Video");
    auto audio = AQSystemController::sharedAQSystemController();
    audio->setVolumeToForCategory(0.5f, "Audio/Video");
    media()->handleVolumeEvent({12, 0xE9, 1, 0, "", -1});
    advance(0.65);
    media()->handleVolumeEvent({12, 0xE9, 0, 0, "", -1});
    advance(1);
    EXPECT_FLOAT_EQ(media()->volume(), 0.625f);
    EXPECT_FALSE(HTHUDController::sharedHUDController()->visibleHUDView());
}
