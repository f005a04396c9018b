#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "audio/AQSystemController.h"
#include "audio/SoundServices.h"
#include "compositing/GXImage.h"
#include "core/HTDefaults.h"
#include "core/HTHUDController.h"
#include "device/HTBacklightController.h"
#include "device/HTBrightnessHUDView.h"
#include "device/HTRingerHUDView.h"
#include "device/HTRotationLockHUDView.h"
#include "device/HTVolumeHUDView.h"
#include "graphicsevents/GRKeyEvent.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"

#include <gtest/gtest.h>

namespace {

// A booted demo device (the phone unless told) and the HUD controller.
class HTHUDKindsTest : public HTShellTestCase {
protected:
    explicit HTHUDKindsTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override { boot(); }
    static std::shared_ptr<HTHUDController> hud() { return HTHUDController::sharedHUDController(); }
    static std::shared_ptr<KLSDisplaySimulation> display() { return KLSServerSimulation::sharedInstance()->display(); }
    static void brightnessKey(int usage, bool down)
    {
        HTBrightnessController::sharedBrightnessController()->handleBrightnessEvent({12, usage, down ? 1 : 0, 0, "", -1});
    }
    static void lockWithScreenOff()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    }
    static int clicks()
    {
        int count = 0;
        for (const auto& call : SoundServicesPlayedSounds())
            count += call.arguments.front() == FNValue(1107);
        return count;
    }
    // The glyph area of a drawn HUD, light where the glyph's shape darkens nothing.
    static double glyphDarkness(const std::shared_ptr<GXImage>& image)
    {
        const auto colour = image->averageColor(FNRect::make(45, 45, 65, 65));
        return colour ? 1.0 - colour->red : 0.0;
    }
};

class HTHUDKindsTabletTest : public HTHUDKindsTest {
protected:
    HTHUDKindsTabletTest() : HTHUDKindsTest("demo-tablet") {}
};

} // namespace

// Holding brightness-up from 0.97 ends at exactly 1.0; holding it down never passes 0; the HUD
// shows the level and each key holds a brightness transaction while down.
TEST_F(HTHUDKindsTest, BrightnessKeysStepWithinTheRange)
{
    display()->setBrightness(0.97f, 1);
    brightnessKey(0x6F, true);
    advance(1.0);
    brightnessKey(0x6F, false);
    EXPECT_FLOAT_EQ(display()->brightness(), 1.0f);
    auto view = hud()->visibleHUDViewOfKind<HTBrightnessHUDView>();
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(view->progress(), 1.0);
    display()->setBrightness(0.1f, 1);
    brightnessKey(0x70, true);
    advance(0.2);
    EXPECT_NEAR(display()->brightness(), 0.0375f, 1e-6);
    advance(1.0);
    EXPECT_FLOAT_EQ(display()->brightness(), 0.0f);
    brightnessKey(0x70, false);
    advance(1.0);
    EXPECT_EQ(hud()->visibleHUDViewOfKind<HTBrightnessHUDView>(), view);
    // A key-up with no key down only cancels.
    brightnessKey(0x20, false);
    brightnessKey(0x21, false);
    EXPECT_FLOAT_EQ(display()->brightness(), 0.0f);
}

// The silent switch on a locked phone that vibrates when silent leaves the screen off and clicks;
// without vibration it turns the screen on, still locked.
TEST_F(HTHUDKindsTest, RingerSwitchOnALockedPhone)
{
    lockWithScreenOff();
    HTRingerHUDController::activate(0);
    EXPECT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_EQ(clicks(), 1);
    auto view = hud()->visibleHUDViewOfKind<HTRingerHUDView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isSilent());
    EXPECT_FALSE(view->showsProgress());
    EXPECT_EQ(view->subtitle(), "Silent");
    view->layoutIfNeeded();
    EXPECT_GT(glyphDarkness(HTRenderViewToTestImage(view, "hud-ringer-silent", 2)), 0.1);

    auto sounds = HTDefaults::localDefaults()->soundDefaults();
    sounds->setVibrateWhenSilent(false);
    sounds->setVibrateWhenRinging(false);
    AQSystemController::sharedAQSystemController()->setVolumeToForCategory(0.5f, "Ringtone");
    HTRingerHUDController::activate(1);
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(hud()->visibleHUDViewOfKind<HTRingerHUDView>(), view);
    EXPECT_FALSE(view->isSilent());
    EXPECT_TRUE(view->showsProgress());
    EXPECT_DOUBLE_EQ(view->progress(), 0.5);
    EXPECT_EQ(view->title(), "Ringer");
}

// A locked tablet always turns the screen on for the switch, and never clicks.
TEST_F(HTHUDKindsTabletTest, RingerSwitchOnALockedTablet)
{
    lockWithScreenOff();
    HTRingerHUDController::activate(0);
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_EQ(clicks(), 0);
}

// Without cellular telephony the ringer's volume is the sound effects'.
TEST_F(HTHUDKindsTabletTest, RingerVolumeWithoutCellularIsSoundEffects)
{
    auto view = HTVolumeHUDView::volumeHUDView();
    view->setMode(1);
    EXPECT_EQ(view->title(), "Sound Effects");
}

// A volume of 0 shows the mute glyph and subtitle; one step shows a block and the speaker.
TEST_F(HTHUDKindsTest, VolumeGlyphsAtAndAboveZero)
{
    auto view = HTVolumeHUDView::volumeHUDView();
    view->setProgress(0.0);
    EXPECT_EQ(view->subtitle(), "Mute");
    const auto mute = view->image();
    view->setProgress(0.0625);
    EXPECT_EQ(view->subtitle(), "");
    EXPECT_NE(view->image(), mute);
    EXPECT_EQ(view->title(), "Volume");
}

// The brightness and rotation-lock HUDs as drawn: the sun centred above the bar; the padlock
// alone, closed or open.
TEST_F(HTHUDKindsTest, DrawnBrightnessAndRotationLock)
{
    HTBrightnessController::sharedBrightnessController()->adjustBacklightLevel(true);
    auto brightness = hud()->visibleHUDViewOfKind<HTBrightnessHUDView>();
    ASSERT_TRUE(brightness);
    brightness->layoutIfNeeded();
    EXPECT_TRUE(brightness->title().empty());
    EXPECT_GT(glyphDarkness(HTRenderViewToTestImage(brightness, "hud-brightness", 2)), 0.1);

    HTRotationLockHUDController::activateWithLocked(true);
    auto rotation = hud()->visibleHUDViewOfKind<HTRotationLockHUDView>();
    ASSERT_TRUE(rotation);
    EXPECT_TRUE(rotation->isLocked());
    EXPECT_FALSE(rotation->showsProgress());
    rotation->layoutIfNeeded();
    EXPECT_GT(glyphDarkness(HTRenderViewToTestImage(rotation, "hud-rotation-locked", 2)), 0.1);
    const auto locked = rotation->image();
    HTRotationLockHUDController::activateWithLocked(false);
    EXPECT_EQ(hud()->visibleHUDViewOfKind<HTRotationLockHUDView>(), rotation);
    EXPECT_NE(rotation->image(), locked);
    advance(1.6);
    EXPECT_FALSE(hud()->visibleHUDView());
}
