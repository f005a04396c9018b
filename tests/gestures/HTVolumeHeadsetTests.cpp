#include "workspace/HTUnlockedShellTestCase.h"

#include "assistant/HTAssistantController.h"
#include "audio/SoundServices.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTVolumePressBandit.h"
#include "core/HTVolumePressBandits.h"
#include "device/HTMediaController.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "medialink/MQMediaLink.h"
#include "telephony/HTTelephonyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kVolumeConsumerPage = 0x0C;
constexpr int kVolumeTelephonyPage = 0x0B;
constexpr int kVolumeHeadset = 0x21;

struct CountingBandit : HTVolumePressBandit, FNObject {
    int increases = 0;
    int decreases = 0;
    void handleVolumeIncrease() override { ++increases; }
    void handleVolumeDecrease() override { ++decreases; }
};

// The demo phone unlocked; its volume and headset buttons and a keyboard's media keys pressed as
// a user presses them.
class HTVolumeHeadsetTest : public HTUnlockedShellTestCase {
protected:
    static KLSInputSimulation& input() { return *KLSServerSimulation::sharedInstance()->input(); }
    void press(int page, int usage, double held = 0.1)
    {
        input().injectButtonDown(page, usage, "main");
        runUntilIdle();
        advance(held);
        input().injectButtonUp(page, usage, "main");
        runUntilIdle();
    }
    void mediaKey(int usage, double held)
    {
        input().injectKeyEvent(kVolumeConsumerPage, usage, true, 1, "main");
        runUntilIdle();
        advance(held);
        input().injectKeyEvent(kVolumeConsumerPage, usage, false, 1, "main");
        runUntilIdle();
    }
    static std::size_t played(SystemSoundID sound)
    {
        const auto calls = SoundServicesPlayedSounds();
        return static_cast<std::size_t>(std::ranges::count(calls, FNRecordedCall{"play", {FNValue(sound)}}));
    }
    static std::vector<FNValue> mediaCommands()
    {
        std::vector<FNValue> sent;
        for (const auto& call : MQMediaLinkSimulation::sharedInstance()->callsNamed("sendCommand"))
            sent.push_back(call.arguments.front());
        return sent;
    }
    static std::shared_ptr<TWCallCenter> calls() { return TWCallCenter::sharedInstance(); }
    // An active call and a held one.
    void twoCalls()
    {
        auto first = calls()->dialCall("555-0100");
        runUntilIdle();
        calls()->setCallStatus(first, TWCallStatusActive);
        runUntilIdle();
        auto second = calls()->receiveCall("555-0199");
        runUntilIdle();
        calls()->answerCall(second);
        runUntilIdle();
    }
};

} // namespace

// With a volume-press receiver registered, the downs reach only it and the volume stays.
TEST_F(HTVolumeHeadsetTest, BanditsTakeTheDownsOnly)
{
    auto bandit = std::make_shared<CountingBandit>();
    HTVolumePressBandits::sharedInstance()->addVolumePressBandit(bandit);
    const float before = HTMediaController::sharedInstance()->volume();
    press(kVolumeConsumerPage, 0xE9);
    press(kVolumeConsumerPage, 0xE9);
    press(kVolumeConsumerPage, 0xEA);
    EXPECT_EQ(bandit->increases, 2);
    EXPECT_EQ(bandit->decreases, 1);
    EXPECT_EQ(HTMediaController::sharedInstance()->volume(), before);
    HTVolumePressBandits::sharedInstance()->removeVolumePressBandit(bandit);
}

// With an active and a held call, a short headset press swaps them after sound 1257; a press of
// 0.75 s ends the active call and resumes the held one after sound 1258.
TEST_F(HTVolumeHeadsetTest, HeadsetSwapsAndEndsHeldCalls)
{
    twoCalls();
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    ASSERT_TRUE(telephony->heldCallExists());
    press(kVolumeTelephonyPage, kVolumeHeadset, 0.1);
    EXPECT_EQ(played(1257), 1u);
    EXPECT_EQ(calls()->callsNamed("resumeCall").size(), 1u);
    advance(0.5);
    press(kVolumeTelephonyPage, kVolumeHeadset, 0.75);
    EXPECT_EQ(played(1258), 1u);
    EXPECT_EQ(calls()->callsNamed("disconnectCurrentCallAndActivateHeld").size(), 1u);
    EXPECT_EQ(calls()->currentCallCount(), 1u);
}

// A press during a single call ends it once the confirmation sound has played.
TEST_F(HTVolumeHeadsetTest, HeadsetEndsASingleCallAfterTheSound)
{
    auto call = calls()->dialCall("555-0100");
    runUntilIdle();
    calls()->setCallStatus(call, TWCallStatusActive);
    runUntilIdle();
    press(kVolumeTelephonyPage, kVolumeHeadset);
    EXPECT_EQ(played(1257), 1u);
    EXPECT_EQ(calls()->currentCallCount(), 1u);
    SoundServicesFinishSystemSound(1257);
    runUntilIdle();
    EXPECT_EQ(calls()->currentCallCount(), 0u);
}

// Two headset clicks within 0.3 s make one burst; the count goes back to 0 after it.
TEST_F(HTVolumeHeadsetTest, HeadsetClicksCountWithinTheBurst)
{
    press(kVolumeTelephonyPage, kVolumeHeadset, 0.05);
    advance(0.1);
    press(kVolumeTelephonyPage, kVolumeHeadset, 0.05);
    EXPECT_EQ(hearth()->headsetClickCount(), 2);
    advance(0.31);
    EXPECT_EQ(hearth()->headsetClickCount(), 0);
}

// Without a call, every click of a burst that nobody else takes plays or pauses what plays, the
// first one included, and none brings the assistant up; a hold past the assistant's default
// interval (1.3 s, its plug-in choosing none) brings it up instead and plays or pauses nothing.
TEST_F(HTVolumeHeadsetTest, HeadsetClicksWithoutACallPlayOrPause)
{
    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    ASSERT_TRUE(plugin);
    ASSERT_FALSE(plugin->script().activationInterval);
    press(kVolumeTelephonyPage, kVolumeHeadset, 0.05);
    EXPECT_EQ(mediaCommands(), (std::vector<FNValue>{FNValue(2)})) << "the first click of a burst";
    advance(0.1);
    press(kVolumeTelephonyPage, kVolumeHeadset, 0.05);
    advance(0.1);
    press(kVolumeTelephonyPage, kVolumeHeadset, 0.05);
    EXPECT_EQ(mediaCommands(), (std::vector<FNValue>{FNValue(2), FNValue(2), FNValue(2)}));
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());

    advance(1);
    press(kVolumeTelephonyPage, kVolumeHeadset, 1.2);
    EXPECT_FALSE(HTAssistantController::isAssistantVisible()) << "released before the hold";
    EXPECT_EQ(mediaCommands().size(), 4u) << "a release before the hold is a click";
    advance(1);
    press(kVolumeTelephonyPage, kVolumeHeadset, 1.4);
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
    EXPECT_EQ(mediaCommands().size(), 4u) << "the hold the assistant took plays or pauses nothing";
}

// Next track tapped skips a track; held past 0.6 s it seeks and the release ends the seek
// without a skip.
TEST_F(HTVolumeHeadsetTest, NextTrackSkipsOrSeeks)
{
    mediaKey(0xB5, 0.1);
    EXPECT_EQ(mediaCommands(), (std::vector<FNValue>{109}));
    mediaKey(0xB5, 0.7);
    EXPECT_EQ(mediaCommands(), (std::vector<FNValue>{109, 8, 9}));
    mediaKey(0xB6, 0.1);
    EXPECT_EQ(mediaCommands(), (std::vector<FNValue>{109, 8, 9, 110}));
}
