#include "bulletins/HTBulletinSoundController.h"
#include "bulletins/HTBulletinSounds.h"
#include "bulletins/HTBulletinWindowController.h"
#include "device/HTSoundController.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "hearthuiservices/HTUISound.h"
#include "postwall/POBulletin.h"
#include "postwall/POSound.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A bulletin with a tone of its own, so every bulletin's sound plays apart.
std::shared_ptr<POBulletin> soundTestBulletin(const std::string& identifier, bool withSound = true)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    bulletin->setSectionID("com.varnel.Mailer");
    if (withSound) {
        auto sound = POSound::withToneAlert(5);
        sound->setToneIdentifier("tone-" + identifier);
        bulletin->setSound(sound);
    }
    return bulletin;
}

// The process's bulletin sound controller, unlocked, on the virtual clock.
class HTBulletinSoundControllerTest : public testing::Test {
protected:
    ~HTBulletinSoundControllerTest() override { FNRunLoopTesting::resetForTesting(); }

    // The reply of an add on the feed.
    std::optional<bool> add(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed, bool lightsAndSirens = true)
    {
        std::optional<bool> replied;
        sounds_->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*sounds_->observer(), bulletin, feed,
                                                                       lightsAndSirens,
                                                                       [&](bool played) { replied = played; });
        FNRunLoopTesting::runUntilIdleForTesting();
        return replied;
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTBulletinSoundController> sounds_ = HTBulletinSoundController::sharedInstance();
};

struct SoundFeedCase {
    std::uint32_t feed;
    bool withSound;
    bool lightsAndSirens;
    bool plays;
};

class HTBulletinSoundFeedTest : public HTBulletinSoundControllerTest, public testing::WithParamInterface<SoundFeedCase> {};

} // namespace

// Unlocked, the sound feed alone always plays, and so does the lock-screen feed; a banner or a
// modal alert plays its own; nothing without a sound or without lights and sirens. The reply
// says whether the controller took the sound.
TEST_P(HTBulletinSoundFeedTest, TakesOnlyTheSoundsNoPresenterPlays)
{
    const auto c = GetParam();
    auto bulletin = soundTestBulletin("b", c.withSound);
    EXPECT_EQ(add(bulletin, c.feed, c.lightsAndSirens), std::optional<bool>(c.plays));
    EXPECT_EQ(sounds_->isPlayingSoundForBulletin(bulletin), c.plays);
}

INSTANTIATE_TEST_SUITE_P(Feeds, HTBulletinSoundFeedTest,
                         testing::Values(SoundFeedCase{16, true, true, true}, SoundFeedCase{8, true, true, true},
                                         SoundFeedCase{2, true, true, false}, SoundFeedCase{4, true, true, false},
                                         SoundFeedCase{10, true, true, false}, SoundFeedCase{16, false, true, false},
                                         SoundFeedCase{16, true, false, false}), TSParamName());

// Removal stops a sound only when an add started it; a kill stops any.
TEST_F(HTBulletinSoundControllerTest, RemovalStopsOnlySoundsOfAdds)
{
    auto added = soundTestBulletin("added");
    auto asked = soundTestBulletin("asked");
    add(added, 16);
    EXPECT_TRUE(sounds_->playSoundForBulletin(asked));
    EXPECT_FALSE(sounds_->playSoundForBulletin(asked)) << "already playing";
    sounds_->observerRemoveBulletin(*sounds_->observer(), added);
    sounds_->observerRemoveBulletin(*sounds_->observer(), asked);
    EXPECT_FALSE(sounds_->isPlayingSoundForBulletin(added));
    EXPECT_TRUE(sounds_->isPlayingSoundForBulletin(asked));
    sounds_->killSoundForBulletin(asked);
    EXPECT_FALSE(sounds_->isPlayingSoundForBulletin(asked));
    EXPECT_FALSE(HTSoundController::sharedInstance()->isPlayingAnySound());
}

// While the window is busy requests wait in order; they all run when it is free, even one that
// comes after the window turned busy again.
TEST_F(HTBulletinSoundControllerTest, BusyWindowHoldsRequests)
{
    auto window = HTBulletinWindowController::sharedInstance();
    auto first = soundTestBulletin("first");
    window->setBusyForReason(true, "test");
    EXPECT_EQ(add(first, 16), std::optional<bool>(true));
    sounds_->observerRemoveBulletin(*sounds_->observer(), first);
    auto second = soundTestBulletin("second");
    add(second, 16);
    EXPECT_EQ(sounds_->queuedRequestCount(), 3u);
    EXPECT_FALSE(sounds_->isPlayingSoundForBulletin(first));
    window->setBusyForReason(false, "test");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(sounds_->queuedRequestCount(), 0u);
    EXPECT_FALSE(sounds_->isPlayingSoundForBulletin(first)) << "played, then stopped by its removal";
    EXPECT_TRUE(sounds_->isPlayingSoundForBulletin(second));
}

// Quiet mode coming on kills the sounds; then only a bulletin that overrides it sounds; any value
// but 1 turns it off. Invalidated bulletins lose their queued requests and their sounds.
TEST_F(HTBulletinSoundControllerTest, QuietModeKillsAndRefusesSounds)
{
    auto playing = soundTestBulletin("playing");
    add(playing, 16);
    sounds_->observerNoteAlertBehaviorOverridesChanged(*sounds_->observer(), 1);
    EXPECT_TRUE(sounds_->quietModeEnabled());
    EXPECT_FALSE(sounds_->isPlayingSoundForBulletin(playing));
    auto quiet = soundTestBulletin("quiet");
    add(quiet, 16);
    EXPECT_FALSE(sounds_->isPlayingSoundForBulletin(quiet));
    auto loud = soundTestBulletin("loud");
    loud->setBulletinAlertShouldOverrideQuietMode(true);
    add(loud, 16);
    EXPECT_TRUE(sounds_->isPlayingSoundForBulletin(loud));
    sounds_->observerNoteInvalidatedBulletinIDs(*sounds_->observer(), {"loud"});
    EXPECT_FALSE(sounds_->isPlayingSoundForBulletin(loud));
    sounds_->observerNoteAlertBehaviorOverridesChanged(*sounds_->observer(), 2);
    EXPECT_FALSE(sounds_->quietModeEnabled());
}

// The quiet-mode state is announced only when it changes.
TEST_F(HTBulletinSoundControllerTest, AnnouncesQuietModeStateChangesOnly)
{
    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTQuietModeStatusChangedNotification, nullptr, nullptr, [&](const std::shared_ptr<FNNotification>&) { ++posted; });
    for (unsigned state : {2u, 2u, 1u, 0u, 0u})
        sounds_->observerNoteAlertBehaviorOverrideStateChanged(*sounds_->observer(), state);
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(sounds_->quietModeState(), 0u);
}

namespace {

struct GroupSoundCase {
    std::vector<std::string> sections;
    // Which bulletins have a sound (tone alerts of type 10 + index).
    std::vector<bool> sounds;
    // The shell sound's kind and alert type, or -1 for none.
    int alertType;
};

class HTSoundForBulletinsTest : public testing::TestWithParam<GroupSoundCase> {};

} // namespace

// A group sounds as its first bulletin with a sound, except that several messages sound as tone
// alert 2; a single message keeps its own sound.
TEST_P(HTSoundForBulletinsTest, PicksTheGroupsSound)
{
    const auto c = GetParam();
    std::vector<std::shared_ptr<POBulletin>> bulletins;
    for (std::size_t i = 0; i < c.sections.size(); ++i) {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setSectionID(c.sections[i]);
        if (c.sounds[i])
            bulletin->setSound(POSound::withToneAlert(10 + static_cast<int>(i)));
        bulletins.push_back(bulletin);
    }
    auto sound = HTSoundForBulletins(bulletins);
    if (c.alertType < 0) {
        EXPECT_EQ(sound, nullptr);
        return;
    }
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->soundType(), 3);
    EXPECT_EQ(sound->alertType(), c.alertType);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, HTSoundForBulletinsTest,
    testing::Values(GroupSoundCase{{}, {}, -1}, GroupSoundCase{{"com.varnel.Messages"}, {true}, 10},
                    GroupSoundCase{{"com.varnel.Messages", "com.varnel.Messages"}, {false, true}, 2},
                    GroupSoundCase{{"com.varnel.Mailer", "com.varnel.Messages"}, {false, true}, 11},
                    GroupSoundCase{{"com.varnel.Messages", "com.varnel.Messages"}, {false, false}, -1}),
    [](const auto& info) {
        // Each bulletin by its application's last name and whether it has a sound.
        std::string name;
        for (std::size_t i = 0; i < info.param.sections.size(); ++i) {
            const std::string& section = info.param.sections[i];
            name += (name.empty() ? "" : "_") + TSParamNameFromText(section.substr(section.rfind('.') + 1)) +
                    (info.param.sounds[i] ? "Sound" : "Silent");
        }
        return name.empty() ? std::string("NoBulletins") : name;
    });

// Each kind of bulletin sound becomes the shell sound of its kind with its fields; an unknown kind
// none.
TEST(HTUISoundConversionTest, ConvertsEachKind)
{
    auto ringtone = HTUISound_soundWithPOSound(POSound::withRingtone("Radar", FNValue(), true, "Alarm", 900));
    ASSERT_NE(ringtone, nullptr);
    EXPECT_EQ(ringtone->soundType(), 1);
    EXPECT_EQ(ringtone->ringtoneName(), "Radar");
    EXPECT_TRUE(ringtone->isRepeating());
    EXPECT_EQ(ringtone->maxDuration(), 900);
    EXPECT_EQ(ringtone->controllerAttributes()["AQController_AudioCategoryAttribute"].stringValue(), "Alarm");
    auto song = HTUISound_soundWithPOSound(POSound::withSong("/Music/a.m4a", FNValue(), false, 30));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->soundType(), 4);
    EXPECT_EQ(song->songPath(), "/Music/a.m4a");
    EXPECT_TRUE(song->controllerAttributes().isNull());
    auto system = HTUISound_soundWithPOSound(POSound::withSystemSoundID(1007, FNValue(), FNValue()));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->soundType(), 0);
    EXPECT_EQ(system->systemSoundID(), 1007u);
    EXPECT_EQ(HTUISound_soundWithPOSound(std::make_shared<POSound>(7)), nullptr);
    EXPECT_EQ(HTUISound_soundWithPOSound(nullptr), nullptr);
}
