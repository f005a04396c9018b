#include "settings/HTAnimationSettings.h"
#include "settings/HTBounceSettings.h"
#include "settings/HTLockScreenPasscodeSettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTLockScreenSlideUpAppSettings.h"
#include "settings/HTLockScreenTestPluginSettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSettingsScreenWalk.h"
#include "settings/HTSlideToUnlockFailureRecognizerSettings.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSSliderRow.h"

#include <gtest/gtest.h>

namespace {

// The lock screen's fresh values, children included, read through their key paths.
TEST(HTLockScreenSettingsTest, FreshDefaultsTable)
{
    auto lockScreen = freshSettingsTree()->lockScreenSettings();
    const struct {
        const char* keyPath;
        double value;
    } cases[] = {
        {"lockToUnlockSlideCompletionPercentage", 0.333},
        {"lockToUnlockSlideCompletionPercentageSlabra", 0.2},
        {"unlockSlideForIdleTimerDisabledPercentage", 0.2},
        {"unlockSlideForIdleTimerDisabledPercentageSlabra", 0.2},
        {"notificationScrollForIdleTimerDisabledOffset", 30},
        {"notificationScrollForIdleTimerDisabledOffsetSlabra", 30},
        {"appGrabberSlideUpVelocityThreshold", 450},
        {"unlockSwipeWallpaperAlpha", 0.5},
        {"alwaysPutPluginsBelowScrollView", 0},
        {"killsInsecureDrawingApps", 1},
        {"horizontalBounceSettings.multiplier", 0.5},
        {"verticalBounceSettings.multiplier", 1},
        {"verticalBounceSettings.gravity", 4},
        {"passcodeSettings.scrollBehavior", 2},
        {"passcodeSettings.percentOfNextButtonIncluded", 0.1},
        {"passcodeSettings.fixedHysteresis", 60},
        {"slideToUnlockFailureRecognizerSettings.enabled", 1},
        {"slideToUnlockFailureRecognizerSettings.viewDebugArea", 0},
        {"slideToUnlockFailureRecognizerSettings.maxAllowableVerticalOffset", 65},
        {"slideToUnlockFailureRecognizerSettings.topAngle", 30},
        {"slideToUnlockFailureRecognizerSettings.bottomAngle", 30},
        {"unlockToPhoneWallpaperOutSettings.duration", 0.35},
        {"unlockToPhoneWallpaperInSettings.duration", 0.35},
        {"unlockWallpaperOutSettings.duration", 0.25},
        {"unlockWallpaperInSettings.animationType", 1},
        {"unlockWallpaperInSettings.mass", 15},
        {"unlockWallpaperInSettings.stiffness", 600},
        {"unlockWallpaperInSettings.damping", 700},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(lockScreen->valueForKeyPath(c.keyPath).doubleValue(), c.value) << c.keyPath;

    // Each wallpaper animation keeps its own curve.
    const struct {
        std::shared_ptr<HTAnimationSettings> animation;
        FNPoint first, second;
    } curves[] = {
        {lockScreen->unlockToPhoneWallpaperOutSettings(), {0.6, 0.0}, {1.0, 0.4}},
        {lockScreen->unlockToPhoneWallpaperInSettings(), {0.0, 0.6}, {0.4, 1.0}},
        {lockScreen->unlockWallpaperOutSettings(), {0.0, 1.0}, {0.0, 1.0}},
    };
    for (const auto& c : curves) {
        EXPECT_EQ(c.animation->animationType(), HTAnimationSettings::kBasicAnimation);
        EXPECT_EQ(c.animation->curve(), kHTAnimationCurveCustom);
        EXPECT_EQ(c.animation->controlPoint1(), c.first);
        EXPECT_EQ(c.animation->controlPoint2(), c.second);
        EXPECT_EQ(c.animation->delay(), 0);
    }
}

// The slide-up corner answers the application and image of its selection, nothing outside 1 to 3.
TEST(HTLockScreenSettingsTest, SlideUpSelectionTable)
{
    auto slideUp = freshSettingsTree()->lockScreenSlideUpAppSettings();
    EXPECT_EQ(slideUp->slideUpAppSelection(), 0);
    const struct {
        std::int64_t selection;
        std::optional<std::string> bundle, image;
    } cases[] = {
        {0, std::nullopt, std::nullopt},
        {1, "com.varnel.clockapp", "clock-lockscreen"},
        {2, "com.varnel.calculator", "calculator-lockscreen"},
        {3, "com.varnel.camera", "camera-lockscreen"},
        {7, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        slideUp->setSlideUpAppSelection(c.selection);
        EXPECT_EQ(slideUp->bundleIdentifierForCurrentSelection(), c.bundle) << c.selection;
        EXPECT_EQ(slideUp->imageNameForCurrentSelection(), c.image) << c.selection;
    }
}

// The test plug-in's options start as its screen lists them.
TEST(HTLockScreenSettingsTest, TestPluginDefaults)
{
    auto plugin = freshSettingsTree()->lockScreenTestPluginSettings();
    EXPECT_FALSE(plugin->enablePlugin());
    EXPECT_FALSE(plugin->enableLostModePlugin());
    EXPECT_EQ(plugin->overlayStyle(), 1u);
    EXPECT_EQ(plugin->notificationBehavior(), 1u);
    EXPECT_TRUE(plugin->showDateView());
    EXPECT_TRUE(plugin->showDate());
    EXPECT_TRUE(plugin->disableOnUnlock());
    EXPECT_TRUE(plugin->showCamera());
    EXPECT_FALSE(plugin->showBackgroundView());

    auto screens = screensFor(plugin);
    EXPECT_EQ(screens->title(), "Lock Screen Test Plugin");
    EXPECT_EQ(seenSections(*screens),
              (std::vector<HTSeenSection>{{"", {"Enable Test Plugin", "Enable Lost Mode Plugin"}},
                                          {"",
                                           {"Overlay Style", "Notification Behavior", "Show Date View", "Show Date",
                                            "Disable on Unlock", "Show Camera", "Show Background View"}}}));
    auto behavior = screens->visibleRowWithTitle<TNSChoiceRow>("Notification Behavior");
    ASSERT_TRUE(behavior);
    EXPECT_EQ(behavior->displayedValue(), "Default");
    EXPECT_TRUE(behavior->setValue(FNValue(std::uint64_t{0})));
    EXPECT_EQ(plugin->notificationBehavior(), 0u);
}

// The lock-screen page shows its nineteen parts in order, with the drill-downs to the passcode and
// recognizer pages; its "Restore Defaults" puts back both bounces (the horizontal multiplier at
// 0.5), the passcode and the recognizer.
TEST(HTLockScreenSettingsTest, ScreenWalkAndRestoreDefaults)
{
    auto lockScreen = freshSettingsTree()->lockScreenSettings();
    auto screens = screensFor(lockScreen);
    EXPECT_EQ(screens->title(), "LockScreen Settings");
    auto sections = seenSections(*screens);
    ASSERT_EQ(sections.size(), 19u);
    EXPECT_EQ(sections[0].rows, std::vector<std::string>{"Slide To Unlock Failure Recognizer"});
    EXPECT_EQ(sections[1].rows, std::vector<std::string>{"Passcode Settings"});
    EXPECT_EQ(sections[2].title, "Camera Bounce Settings");
    EXPECT_EQ(sections[2].rows.size(), 7u);
    EXPECT_EQ(sections[3].title, "Slide To Unlock Bounce Settings");
    EXPECT_EQ(sections[3].rows.front(), "Multiplier");
    const char* animationTitles[] = {"Unlock To Phone Wallpaper Out", "Unlock To Phone Wallpaper In",
                                     "Unlock Wallpaper Out", "Unlock Wallpaper In"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sections[4 + i].title, animationTitles[i]);
    EXPECT_EQ(sections[8].title, "Unlock Slide Completion Percentage (Talyx)");
    EXPECT_EQ(sections[15].title, "App Grabber Slide Up Velocity Threshold");
    auto threshold = std::dynamic_pointer_cast<TNSSliderRow>(screens->visibleSections()[15].rows[0]);
    ASSERT_TRUE(threshold);
    EXPECT_EQ(threshold->minValue(), 300);
    EXPECT_EQ(threshold->maxValue(), 2000);
    EXPECT_EQ(sections[16].title, "Global plugin properties");
    EXPECT_EQ(sections[17].rows, std::vector<std::string>{"Kill Insecure Drawing Apps"});
    EXPECT_EQ(sections[18].rows, std::vector<std::string>{"Restore Defaults"});

    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Passcode Settings")));
    EXPECT_EQ(screens->title(), "Passcode Settings");
    auto behavior = screens->visibleRowWithTitle<TNSChoiceRow>("Passcode Scroll Behavior");
    ASSERT_TRUE(behavior);
    EXPECT_EQ(behavior->displayedValue(), "Button and Then Some Hyesteresis");
    EXPECT_TRUE(behavior->setValue(FNValue(std::int64_t{3})));
    screens->popScreen();
    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Slide To Unlock Failure Recognizer")));
    EXPECT_EQ(seenSections(*screens),
              (std::vector<HTSeenSection>{{"", {"Failure Recognizer Enabled?", "View Debug Area", "Max Vertical Offset"}},
                                          {"", {"Max Top Angle", "Max Bottom Angle"}}}));
    screens->visibleRowWithTitle("Failure Recognizer Enabled?")->setValue(FNValue(false));
    screens->visibleRowWithTitle("Max Top Angle")->setValue(FNValue(80.0));
    screens->popScreen();

    screens->visibleRowWithTitle("Multiplier")->setValue(FNValue(1.75));
    screens->visibleSections()[2].rows[0]->setValue(FNValue(5.5)); // the camera bounce's gravity
    lockScreen->setUnlockSwipeWallpaperAlpha(0.9f);
    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_FLOAT_EQ(lockScreen->horizontalBounceSettings()->multiplier(), 0.5f);
    EXPECT_FLOAT_EQ(lockScreen->verticalBounceSettings()->gravity(), 4.0f);
    EXPECT_EQ(lockScreen->passcodeSettings()->scrollBehavior(), 2);
    EXPECT_TRUE(lockScreen->slideToUnlockFailureRecognizerSettings()->enabled());
    EXPECT_FLOAT_EQ(lockScreen->slideToUnlockFailureRecognizerSettings()->topAngle(), 30.0f);
    EXPECT_FLOAT_EQ(lockScreen->unlockSwipeWallpaperAlpha(), 0.5f);
}

} // namespace
