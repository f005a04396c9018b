#include "support/HTShellTestCase.h"

#include "audio/AQSystemController.h"
#include "audio/SoundServices.h"
#include "core/HTDefaults.h"
#include "core/HTUIController.h"
#include "device/HTMediaController.h"
#include "device/HTSoundController.h"
#include "device/HTSoundPreferences.h"
#include "graphicsevents/GRKeyEvent.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUISound.h"
#include "support/HTTestCarScreen.h"
#include "tones/TOToneManager.h"

#include <gtest/gtest.h>

namespace {

// The demo phone booted, with the sound controller and a record of what its observers and the
// sounds' completions heard, in order.
class HTSoundControllerTest : public HTShellTestCase {
protected:
    struct Recorder : HTSoundControllerObserver {
        std::vector<std::string>* events;
        void soundDidBeginPlaying(const std::shared_ptr<HTUISound>&) override { events->push_back("begin"); }
        void soundDidFinishPlaying(const std::shared_ptr<HTUISound>&) override { events->push_back("finish"); }
    };
    void SetUp() override
    {
        boot();
        recorder_->events = &events_;
        controller()->addObserver(recorder_);
    }
    static std::shared_ptr<HTSoundController> controller() { return HTSoundController::sharedInstance(); }
    std::function<void()> completion(const std::string& name)
    {
        return [this, name] { events_.push_back("done " + name); };
    }
    static std::shared_ptr<HTUISound> systemSound(std::uint32_t id)
    {
        auto sound = std::make_shared<HTUISound>(0);
        sound->setSystemSoundID(id);
        return sound;
    }
    static std::shared_ptr<HTUISound> ringtone()
    {
        TOToneManager::sharedToneManager()->addTone("Chime");
        auto sound = std::make_shared<HTUISound>(1);
        sound->setRingtoneName("Chime");
        sound->setRepeating(true);
        return sound;
    }
    static std::shared_ptr<HTUISound> toneAlert()
    {
        TOToneManager::sharedToneManager()->setToneForAlertType("Bell", 2);
        auto sound = std::make_shared<HTUISound>(3);
        sound->setAlertType(2);
        return sound;
    }

    std::vector<std::string> events_;
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

// The demo phone with the demo car plugged in.
class HTSoundControllerCarTest : public HTSoundControllerTest {
protected:
    void SetUp() override
    {
        writePlist("/device.plist", HTDeviceDescriptionWithDemoCarAccessory());
        HTSoundControllerTest::SetUp();
        HTPlugInCarDisplay();
    }
};

} // namespace

// A sound for the device alone is refused while a car screen is attached; one for both plays.
TEST_F(HTSoundControllerCarTest, EnvironmentsFollowTheCarScreen)
{
    EXPECT_FALSE(controller()->playSoundEnvironmentsCompletion(systemSound(1005), 1, completion("a")));
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(controller()->playSoundEnvironmentsCompletion(systemSound(1005), 3, completion("b")));
}

TEST_F(HTSoundControllerTest, EnvironmentsWithoutACarScreen)
{
    EXPECT_TRUE(controller()->playSoundEnvironmentsCompletion(systemSound(1005), 1, nullptr));
    EXPECT_FALSE(controller()->playSoundEnvironmentsCompletion(systemSound(1006), 2, nullptr));
}

// A system sound ends with its completion, then its observers; a vibration alone plays as 4095;
// playing a sound again stops it first.
TEST_F(HTSoundControllerTest, SystemSoundsCompleteAndRestart)
{
    auto sound = systemSound(1005);
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(sound, 1, completion("first")));
    EXPECT_TRUE(controller()->isPlaying(sound));
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(sound, 1, completion("second")));
    EXPECT_EQ(events_, (std::vector<std::string>{"begin", "done first", "finish", "begin"}));
    SoundServicesFinishSystemSound(1005);
    runUntilIdle();
    EXPECT_FALSE(controller()->isPlaying(sound));
    EXPECT_EQ(events_.back(), "finish");

    auto vibration = systemSound(0);
    vibration->setVibrationPattern(HTSoundPreferences::vibratePattern());
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(vibration, 1, nullptr));
    EXPECT_EQ(vibration->resolvedSystemSoundID(), kSystemSoundID_Vibrate);
    EXPECT_EQ(SoundServicesPlayedSounds().back().arguments.front(), FNValue(4095));
}

// A volume press while a ringtone plays only silences it; with nothing playing it goes on to
// change the volume.
TEST_F(HTSoundControllerTest, VolumePressSilencesARingtone)
{
    auto sound = ringtone();
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(sound, 1, completion("ring")));
    auto audio = AQSystemController::sharedAQSystemController();
    audio->setVolumeToForCategory(0.5f, "Ringtone");
    HTUIController::sharedInstance()->handleVolumeEvent({12, 0xE9, 1, 0, "", -1});
    HTUIController::sharedInstance()->handleVolumeEvent({12, 0xE9, 0, 0, "", -1});
    EXPECT_FALSE(controller()->isPlaying(sound));
    EXPECT_EQ(events_.back(), "finish");
    float volume = 0;
    audio->getVolumeForCategory(&volume, "Ringtone");
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_FALSE(controller()->handleVolumeButtonDownEvent());
}

// Muting the ringer stops every sound.
TEST_F(HTSoundControllerTest, RingerMuteStopsAll)
{
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(ringtone(), 1, nullptr));
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(systemSound(1005), 1, nullptr));
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(toneAlert(), 1, nullptr));
    ASSERT_TRUE(controller()->isPlayingAnySound());
    HTMediaController::sharedInstance()->setRingerMuted(true);
    EXPECT_FALSE(controller()->isPlayingAnySound());
}

// During a stop-all no completion runs until every sound has stopped; those queued by a nested
// stop-all run once, at the outermost end.
TEST_F(HTSoundControllerTest, CompletionsWaitForTheOutermostStopAll)
{
    auto nested = std::make_shared<int>(0);
    auto first = systemSound(1005);
    auto second = toneAlert();
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(first, 1, [this, nested] {
        events_.push_back(controller()->isPlayingAnySound() ? "done first while playing" : "done first");
        if ((*nested)++ == 0)
            controller()->stopAllSounds();
    }));
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(second, 1, completion("second")));
    events_.clear();
    EXPECT_TRUE(controller()->stopAllSounds());
    EXPECT_EQ(events_, (std::vector<std::string>{"done first", "finish", "done second", "finish"}));
    EXPECT_FALSE(controller()->stopAllSounds());
}

// A tone alert's own end stops its sound; a ringtone that cannot be found still plays as a
// media request without an item; a song without a file is refused.
TEST_F(HTSoundControllerTest, ToneAlertsRingtonesAndSongs)
{
    auto alert = toneAlert();
    ASSERT_TRUE(controller()->playSoundEnvironmentsCompletion(alert, 1, completion("alert")));
    EXPECT_EQ(alert->resolvedToneIdentifier(), "Bell");
    TOAlertController::sharedAlertController();
    auto missing = std::make_shared<HTUISound>(1);
    missing->setRingtoneName("Nowhere");
    EXPECT_TRUE(controller()->playSoundEnvironmentsCompletion(missing, 1, nullptr));
    EXPECT_TRUE(log_.contains("Could not load ringtone 'Nowhere'"));
    auto song = std::make_shared<HTUISound>(4);
    song->setSongPath("/home/Media/none.m4a");
    EXPECT_FALSE(controller()->playSoundEnvironmentsCompletion(song, 1, completion("song")));
    EXPECT_TRUE(controller()->isPlaying(missing));
    EXPECT_FALSE(controller()->playSoundEnvironmentsCompletion(std::make_shared<HTUISound>(9), 1, nullptr));
}

// The vibration pattern settings and the emergency alert's vibration.
TEST_F(HTSoundControllerTest, VibrationPreferences)
{
    auto sounds = HTDefaults::localDefaults()->soundDefaults();
    sounds->setVibrationPattern(2);
    const FNValue pattern = HTSoundPreferences::vibratePattern();
    EXPECT_EQ(pattern["OnDuration"].doubleValue(), 2.0);
    EXPECT_EQ(pattern["OffDuration"].doubleValue(), 1.0);
    EXPECT_EQ(pattern["Intensity"].doubleValue(), 1.0);
    sounds->setVibrateWhenRinging(false);
    EXPECT_FALSE(HTSoundPreferences::shouldVibrateForCurrentRingerState());
    EXPECT_TRUE(HTSoundPreferences::shouldVibrateForCurrentRingerStateWithAudioCategory("EmergencyAlert"));
}
