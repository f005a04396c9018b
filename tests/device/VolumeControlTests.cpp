#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "audio/AQSystemController.h"
#include "compositing/GXImage.h"
#include "core/HTHUDController.h"
#include "core/HTUIController.h"
#include "device/HTVolumeHUDView.h"
#include "device/VolumeControl.h"
#include "graphicsevents/GRKeyEvent.h"
#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWImage.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

namespace {

// A demo device booted and unlocked, its audio system playing one category at a known volume;
// the volume buttons are pressed through the shell's volume routing.
class VolumeControlTest : public HTShellTestCase {
protected:
    static constexpr int kUp = 0xE9;
    static constexpr int kDown = 0xEA;
    explicit VolumeControlTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runUntilIdle();
    }
    static std::shared_ptr<AQSystemController> audio() { return AQSystemController::sharedAQSystemController(); }
    static void play(const std::string& category, float volume)
    {
        audio()->setAttributeForKey(category, AQSystemController_CurrentlyActiveCategoryAttribute);
        audio()->setVolumeToForCategory(volume, category);
    }
    static float volumeOf(const std::string& category)
    {
        float volume = -1;
        audio()->getVolumeForCategory(&volume, category);
        return volume;
    }
    static void button(int usage, bool down)
    {
        HTUIController::sharedInstance()->handleVolumeEvent({12, usage, down ? 1 : 0, 0, "", -1});
    }
    static void press(int usage)
    {
        button(usage, true);
        button(usage, false);
    }
    static std::shared_ptr<HTVolumeHUDView> shownHUD()
    {
        return std::dynamic_pointer_cast<HTVolumeHUDView>(HTHUDController::sharedHUDController()->visibleHUDView());
    }
    static void limitTo(float limit)
    {
        audio()->setAttributeForKey(true, AQSystemController_DeviceManufacturedForEURegion);
        audio()->setAttributeForKey(limit, AQSystemController_EUVolumeLimitAttribute);
        audio()->setAttributeForKey(true, AQSystemController_EUVolumeLimitEnforcedAttribute);
    }
};

class VolumeControlTabletTest : public VolumeControlTest {
protected:
    VolumeControlTabletTest() : VolumeControlTest("demo-tablet") {}
};

} // namespace

// A held button steps at once, after 0.6 s and then every 0.1 s; the release stops it.
TEST_F(VolumeControlTest, HeldButtonRepeatsAfterTheFirstDelay)
{
    play("Audio/Video", 0.25f);
    button(kUp, true);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.3125f);
    advance(0.59);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.3125f);
    advance(0.02);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.375f);
    advance(0.1);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.4375f);
    button(kUp, false);
    advance(1.0);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.4375f);
    // A press and release within 0.6 s is exactly one step.
    press(kDown);
    advance(1.0);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.375f);
}

// On a tablet the third step of a held volume-down empties the volume.
TEST_F(VolumeControlTabletTest, ThirdDecreaseGoesToZero)
{
    play("Audio/Video", 0.75f);
    button(kDown, true);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.6875f);
    advance(0.61);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.625f);
    advance(0.1);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.0f);
    button(kDown, false);
}

// A step down that would leave less than one step takes the rest away.
TEST_F(VolumeControlTest, StepDownNeverLeavesLessThanOneStep)
{
    play("Audio/Video", 0.08f);
    press(kDown);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.0f);
}

struct StepCase {
    float volume;
    float limit;
    float up;
    float down;
};

class VolumeStepTest : public testing::TestWithParam<StepCase> {};

// Under a limit, steps land on the last block mark below it and the first above it.
TEST_P(VolumeStepTest, StepsLandOnTheMarksAroundTheLimit)
{
    const StepCase& c = GetParam();
    EXPECT_NEAR(HTVolumeHUDView::volumeStepUpForCurrentVolumeEuVolumeLimit(c.volume, c.limit), c.up, 1e-6);
    EXPECT_NEAR(HTVolumeHUDView::volumeStepDownForCurrentVolumeEuVolumeLimit(c.volume, c.limit), c.down, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Limits, VolumeStepTest,
                         testing::Values(StepCase{0.53f, 0.6f, 0.0325f, 0.0625f}, StepCase{0.66f, 0.6f, 0.0625f, 0.035f},
                                         StepCase{0.5625f, 0.6f, 0.0625f, 0.0625f},
                                         StepCase{0.53f, 1.0f, 0.0625f, 0.0625f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The yellow block shows once the volume has reached the last mark under the limit.
TEST(VolumeHUDYellowBlock, ShowsFromTheLastMarkUnderTheLimit)
{
    EXPECT_FALSE(HTVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(0.5f, 0.6f));
    EXPECT_TRUE(HTVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(0.5625f, 0.6f));
    EXPECT_FALSE(HTVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(1.0f, 1.0f));
}

struct DelayCase {
    const char* route;
    double delay;
};

class VolumeHUDDelayTest : public VolumeControlTest, public testing::WithParamInterface<DelayCase> {};

// A call over a Bluetooth headset keeps the HUD 3.0 s, any other 1.5 s.
TEST_P(VolumeHUDDelayTest, CallRouteChoosesTheDelay)
{
    audio()->setAttributeForKey(GetParam().route, AQController_ActiveAudioRouteAttribute);
    play("PhoneCall", 0.5f);
    press(kUp);
    ASSERT_TRUE(shownHUD());
    advance(GetParam().delay - 0.05);
    EXPECT_TRUE(shownHUD());
    advance(0.1);
    EXPECT_FALSE(shownHUD());
    EXPECT_TRUE(HTHUDController::sharedHUDController()->visibleOrFadingHUDView());
}

INSTANTIATE_TEST_SUITE_P(Routes, VolumeHUDDelayTest,
                         testing::Values(DelayCase{"HeadsetBT", 3.0}, DelayCase{"HeadphonesBT", 3.0},
                                         DelayCase{"Receiver", 1.5}),
                         [](const auto& info) { return std::string(info.param.route); });

// The first press past the limit is refused and shows the warning; a second while it shows
// acknowledges and passes.
TEST_F(VolumeControlTest, EULimitRefusesOnceThenAcknowledges)
{
    limitTo(0.6f);
    play("Audio/Video", 0.5625f);
    press(kUp);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.5625f);
    ASSERT_TRUE(shownHUD());
    EXPECT_EQ(shownHUD()->title(), "High Volume");
    EXPECT_TRUE(audio()->callsNamed("allowUserToExceedEUVolumeLimit").empty());
    press(kUp);
    EXPECT_EQ(audio()->callsNamed("allowUserToExceedEUVolumeLimit").size(), 1u);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.625f);
}

// Once the HUD has gone, a press past the limit is refused again rather than acknowledged.
TEST_F(VolumeControlTest, EULimitAcknowledgesOnlyWhileTheWarningShows)
{
    limitTo(0.6f);
    play("Audio/Video", 0.5625f);
    press(kUp);
    advance(3.0);
    ASSERT_FALSE(HTHUDController::sharedHUDController()->visibleOrFadingHUDView());
    press(kUp);
    EXPECT_TRUE(audio()->callsNamed("allowUserToExceedEUVolumeLimit").empty());
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.5625f);
}

// Changes the user did not make show nothing; hidden categories show nothing unless the change
// was refused by the limit; the category last shown is remembered.
TEST_F(VolumeControlTest, WhichChangesShowTheHUD)
{
    auto control = VolumeControl::sharedVolumeControl();
    EXPECT_EQ(control->lastDisplayedCategory(), "");
    audio()->simulateVolumeChangeForCategoryReason(0.4f, "Audio/Video", AQVolumeChangeReasonRoute);
    EXPECT_FALSE(shownHUD());

    play("Ringtone", 0.5f);
    press(kUp);
    ASSERT_TRUE(shownHUD());
    EXPECT_EQ(shownHUD()->mode(), 1);
    EXPECT_EQ(control->lastDisplayedCategory(), "Ringtone");
    control->hideVolumeHUDIfVisible();
    advance(2.0);

    control->addAlwaysHiddenCategory("Audio/Video");
    play("Audio/Video", 0.25f);
    press(kUp);
    EXPECT_FALSE(shownHUD());
    EXPECT_EQ(control->lastDisplayedCategory(), "Ringtone");
    limitTo(0.25f);
    press(kUp);
    EXPECT_TRUE(shownHUD());
    EXPECT_EQ(control->lastDisplayedCategory(), "Audio/Video");
    control->hideVolumeHUDIfVisible();
    advance(2.0);

    control->removeAlwaysHiddenCategory("Audio/Video");
    control->addAlwaysHiddenCategory("");
    audio()->setAttributeForKey(false, AQSystemController_EUVolumeLimitEnforcedAttribute);
    press(kDown);
    EXPECT_FALSE(shownHUD());
    control->clearAlwaysHiddenCategories();
    press(kDown);
    EXPECT_TRUE(shownHUD());
}

// A foreground application that turned the HUD off for its category keeps it away.
TEST_F(VolumeControlTest, ForegroundApplicationSuppressesTheHUD)
{
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(HTWorkspaceActivateApplication(notes));
    runTransitions();
    notes->setSystemVolumeHUDEnabledForCategory(false, "Audio/Video");
    play("Audio/Video", 0.5f);
    press(kUp);
    EXPECT_FALSE(shownHUD());
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.5625f);
    play("Ringtone", 0.5f);
    press(kUp);
    EXPECT_TRUE(shownHUD());
}

// Locked with nothing playing, the buttons change nothing.
TEST_F(VolumeControlTest, LockedWithNothingPlayingIgnoresTheButtons)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    play("Ringtone", 0.5f);
    press(kUp);
    EXPECT_FLOAT_EQ(volumeOf("Ringtone"), 0.5f);
    audio()->setAttributeForKey(true, AQSystemController_AudioIsPlayingSomewhereAttribute);
    play("Audio/Video", 0.5f);
    press(kUp);
    EXPECT_FLOAT_EQ(volumeOf("Audio/Video"), 0.5625f);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// The HUD's title follows the mode, headphones and the limit; below one step it reads mute.
TEST_F(VolumeControlTest, TitlesAndGlyphs)
{
    play("Ringtone", 0.5f);
    press(kUp);
    ASSERT_TRUE(shownHUD());
    EXPECT_EQ(shownHUD()->title(), "Ringer");
    audio()->setAttributeForKey("Headphone", AQController_ActiveAudioRouteAttribute);
    play("Audio/Video", 0.0625f);
    press(kDown);
    ASSERT_TRUE(shownHUD());
    EXPECT_EQ(shownHUD()->title(), "Headphones");
    EXPECT_EQ(shownHUD()->subtitle(), "Mute");
    EXPECT_EQ(shownHUD()->image()->size(), (FNSize{64, 64}));
}

// Drawn at the limit 0.6 with the volume full: blocks 1 to 8 white, 9 yellow, 10 to 16 red.
TEST_F(VolumeControlTest, DrawnHUDAtTheLimit)
{
    auto view = HTVolumeHUDView::volumeHUDView();
    view->setProgress(1.0);
    view->setEUVolumeLimit(0.6f);
    view->layoutIfNeeded();
    const auto image = HTRenderViewToTestImage(view, "hud-volume-limit-full", 2);
    ASSERT_TRUE(image);
    const auto& blocks = view->blockView()->subviews();
    ASSERT_EQ(blocks.size(), 16u);
    const FNRect track = view->blockView()->frame();
    const auto blockPixel = [&](int index) {
        const FNRect frame = blocks[index]->frame();
        return image->pixelAt(static_cast<int>((track.minX() + frame.midX()) * 2),
                              static_cast<int>((track.minY() + frame.midY()) * 2));
    };
    for (int index = 0; index < 8; ++index) {
        EXPECT_GT(blockPixel(index).blue, 0.95) << index;
        EXPECT_GT(blockPixel(index).red, 0.95) << index;
    }
    EXPECT_GT(blockPixel(8).red, 0.95);
    EXPECT_GT(blockPixel(8).green, 0.7);
    EXPECT_LT(blockPixel(8).blue, 0.1);
    for (int index = 9; index < 16; ++index) {
        EXPECT_GT(blockPixel(index).red, 0.95) << index;
        EXPECT_LT(blockPixel(index).green, 0.4) << index;
    }
    EXPECT_EQ(view->title(), "High Volume");
}

// Volume up held for a second on the demo phone: the HUD shows through every step and fades
// 1.5 s after the last one.
TEST_F(VolumeControlTest, HeldVolumeUpShowsTheHUDUntilAfterTheLastStep)
{
    play("Ringtone", 0.25f);
    button(kUp, true);
    advance(1.05);
    button(kUp, false);
    // Steps at 0, 0.6, 0.7, 0.8, 0.9 and 1.0 s.
    EXPECT_FLOAT_EQ(volumeOf("Ringtone"), 0.625f);
    ASSERT_TRUE(shownHUD());
    EXPECT_NEAR(shownHUD()->progress(), 0.625, 1e-6);
    HTRenderScreenToTestImage("hud-volume-held-phone", 2);
    advance(1.4);
    EXPECT_TRUE(shownHUD());
    advance(0.1);
    EXPECT_FALSE(shownHUD());
    advance(1.0);
    EXPECT_FALSE(HTHUDController::sharedHUDController()->hudWindow());
}
