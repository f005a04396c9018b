#include "support/HTTestPlugins.h"
#include "support/HTShellTestCase.h"

#include "core/HTPluginManager.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockOverlayViewController.h"
#include "lockscreen/HTLockScreenDateViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenPluginOverlayContext.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// The demo phone, locked, with plug-in bundles enabled through its lock screen.
class HTLockScreenPluginOverlaysTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        bootLocked();
        ASSERT_TRUE(lockScreen()->lockScreenView());
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    // A lock-screen plug-in bundle of that name and answers.
    void addPlugin(const std::string& name, FNValue::Dictionary answers = {}) { plugins_.installLockScreenPlugin(name, std::move(answers)); }
    void answer(const std::string& name, const std::string& key, FNValue value) { plugins_.answer(name + ".lockbundle", key, std::move(value)); }
    std::shared_ptr<HTAwayViewPluginController> made(const std::string& name) const { return plugins_.made(name); }
    void enable(const std::string& name)
    {
        lockScreen()->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(name, FNValue(), nullptr);
        runUntilIdle();
    }
    void disable(const std::string& name)
    {
        lockScreen()->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(name, FNValue(), nullptr);
        runUntilIdle();
    }
    static std::shared_ptr<HTLockOverlayContext> topOverlay()
    {
        const auto& overlays = lockScreen()->prioritizedOverlays();
        return overlays.empty() ? nullptr : overlays.back();
    }

    HTTestPlugins plugins_;
};

} // namespace

// The active plug-in decides the clock (hidden when it shows no date, dimmed under overlay style
// 2), the status bar and the slide's text; one that will not unlock by a finger has its slide
// text shown at once. Once it goes the plain lock screen's answers come back.
TEST_F(HTLockScreenPluginOverlaysTest, DateStatusBarAndSlideFollowThePlugin)
{
    struct Case {
        int overlayStyle;
        bool date, statusBar, autoUnlock;
        std::optional<std::string> slideText;
        double dateAlpha, statusBarAlpha;
        bool slideAtOnce;
    };
    const Case cases[] = {
        {0, true, true, true, std::nullopt, 1, 1, false},
        {2, true, true, true, std::nullopt, 0.4, 1, false},
        {2, false, true, true, "slide to pay", 0, 1, false},
        {0, true, false, false, std::nullopt, 1, 0, true},
        {0, false, false, true, std::nullopt, 0, 0, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "Presented" + std::to_string(index++);
        SCOPED_TRACE(name);
        FNValue::Dictionary answers{{"overlayStyle", c.overlayStyle},
                                    {"showDateView", c.date},
                                    {"showStatusBar", c.statusBar},
                                    {"wantsPlinthAutoUnlock", c.autoUnlock}};
        if (c.slideText)
            answers["slideToUnlockText"] = FNValue(*c.slideText);
        addPlugin(name, std::move(answers));
        enable(name);
        ASSERT_TRUE(made(name));
        ASSERT_EQ(lockScreen()->activeLockScreenPluginController(), made(name));
        EXPECT_DOUBLE_EQ(lockScreen()->_effectiveOpacityForVisibleDateView(), c.dateAlpha);
        EXPECT_DOUBLE_EQ(lockScreen()->_effectiveVisibleStatusBarAlpha(), c.statusBarAlpha);
        EXPECT_EQ(lockScreen()->_effectiveCustomSlideToUnlockText(), c.slideText);
        EXPECT_EQ(lockScreen()->shouldShowSlideToUnlockTextImmediately(), c.slideAtOnce);
        disable(name);
    }
    EXPECT_DOUBLE_EQ(lockScreen()->_effectiveOpacityForVisibleDateView(), 1);
    EXPECT_FALSE(lockScreen()->_effectiveCustomSlideToUnlockText());
}

// Each overlay style gives the overlay view of the table, or none; style 4 only over a wallpaper
// of legibility style 2 when the plug-in's own style is not 2. Every enabled plug-in lists its
// context of priority 2, also without a view.
TEST_F(HTLockScreenPluginOverlaysTest, OverlayStyles)
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    ASSERT_TRUE(wallpaper && wallpaper->legibilitySettingsForVariant(0));
    ASSERT_EQ(wallpaper->legibilitySettingsForVariant(0)->style(), 2);
    struct Case {
        int overlayStyle;
        std::optional<long> pluginLegibility;
        std::optional<int> viewStyle;
    };
    const Case cases[] = {
        {0, std::nullopt, 0}, {1, std::nullopt, 0}, {2, std::nullopt, 1}, {3, std::nullopt, 2},
        {4, std::nullopt, 0}, {4, 1, 0},            {4, 2, std::nullopt}, {5, std::nullopt, std::nullopt},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "Styled" + std::to_string(index++);
        FNValue::Dictionary answers{{"overlayStyle", c.overlayStyle}};
        if (c.pluginLegibility)
            answers["legibilityStyle"] = FNValue(*c.pluginLegibility);
        addPlugin(name, std::move(answers));
        enable(name);
        auto overlay = std::dynamic_pointer_cast<HTLockScreenPluginOverlayContext>(topOverlay());
        ASSERT_TRUE(overlay) << name;
        EXPECT_EQ(overlay->priority(), 2u);
        const auto& overlayController = overlay->viewController();
        EXPECT_EQ(overlayController != nullptr, c.viewStyle.has_value()) << "overlay style " << c.overlayStyle;
        if (overlayController && c.viewStyle) {
            auto view = overlayController->overlayView();
            ASSERT_TRUE(view);
            EXPECT_EQ(view->style(), *c.viewStyle) << "overlay style " << c.overlayStyle;
            EXPECT_EQ(view->superview(), lockScreen()->lockScreenView()->lockContentOverlaysView());
            EXPECT_DOUBLE_EQ(view->alpha(), 1);
        }
        disable(name);
        EXPECT_TRUE(lockScreen()->prioritizedOverlays().empty()) << name;
    }
}

// A plug-in that does not want a finger to unlock switches matching off while its overlay is the
// top one: a priority-5 overlay over it gives matching back and hides the lock content, which
// comes back with matching off again when it goes; disabling the plug-in gives matching back.
TEST_F(HTLockScreenPluginOverlaysTest, FingerprintMatchingAndFullScreenContent)
{
    auto monitor = HTUIBiometricEventMonitor::sharedInstance();
    auto view = lockScreen()->lockScreenView();
    addPlugin("NoFinger", {{"wantsPlinthAutoUnlock", false}, {"allowsLockScreenCamera", false}});
    ASSERT_FALSE(monitor->matchingDisabledRequesters().contains("NoFinger"));
    enable("NoFinger");
    auto overlay = std::dynamic_pointer_cast<HTLockScreenPluginOverlayContext>(topOverlay());
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->disabledPlinthMatching());
    EXPECT_TRUE(monitor->matchingDisabledRequesters().contains("NoFinger"));
    EXPECT_TRUE(view->isCameraGrabberHidden());
    EXPECT_DOUBLE_EQ(view->lockContentView()->alpha(), 1);

    lockScreen()->_addInfoOverlayViewWithTitle("Accessory not supported.");
    advance(0.5);
    runUntilIdle();
    ASSERT_NE(topOverlay(), overlay);
    EXPECT_EQ(topOverlay()->priority(), 5u);
    EXPECT_FALSE(overlay->disabledPlinthMatching());
    EXPECT_FALSE(monitor->matchingDisabledRequesters().contains("NoFinger"));
    EXPECT_DOUBLE_EQ(view->lockContentView()->alpha(), 0);

    lockScreen()->_removeInfoOverlayViewAnimated(true);
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(topOverlay(), overlay);
    EXPECT_DOUBLE_EQ(view->lockContentView()->alpha(), 1);
    EXPECT_TRUE(monitor->matchingDisabledRequesters().contains("NoFinger"));

    // Matching switched on by someone else stays on when the overlay's work runs again unchanged.
    monitor->setMatchingDisabledRequester(false, "NoFinger");
    overlay->activationBlock()();
    EXPECT_FALSE(monitor->matchingDisabledRequesters().contains("NoFinger"));
    monitor->setMatchingDisabledRequester(true, "NoFinger");

    disable("NoFinger");
    EXPECT_TRUE(lockScreen()->prioritizedOverlays().empty());
    EXPECT_FALSE(monitor->matchingDisabledRequesters().contains("NoFinger"));
    EXPECT_FALSE(overlay->disabledPlinthMatching());
}

// An exclusionary plug-in and the list take turns in two fades of 0.15 s each; the list coming
// back before the first fade ends leaves the list hidden and the plug-in shown.
TEST_F(HTLockScreenPluginOverlaysTest, ExclusionaryPluginCrossFadesWithTheList)
{
    auto view = lockScreen()->lockScreenView();
    addPlugin("TakesTurns", {{"notificationBehavior", 2}, {"overlayStyle", 5}});
    enable("TakesTurns");
    auto controller = lockScreen()->pluginController();
    ASSERT_FLOAT_EQ(controller->fadeDuration(), 0.15f);
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_FALSE(view->pluginViewHidden());

    controller->setLockScreenHasNotifications(true);
    EXPECT_TRUE(view->pluginViewHidden());
    EXPECT_TRUE(view->notificationsViewHidden()) << "the list waits for the plug-in to fade";
    advance(0.1);
    EXPECT_TRUE(view->notificationsViewHidden());
    advance(0.1);
    runUntilIdle();
    EXPECT_FALSE(view->notificationsViewHidden());
    advance(0.2);
    runUntilIdle();

    controller->setLockScreenHasNotifications(false);
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_TRUE(view->pluginViewHidden());
    advance(0.2);
    runUntilIdle();
    EXPECT_FALSE(view->pluginViewHidden());
    advance(0.2);
    runUntilIdle();

    // Notifications come and go inside the first fade: the second fade of the first change is
    // dropped, the second change's runs.
    controller->setLockScreenHasNotifications(true);
    advance(0.05);
    controller->setLockScreenHasNotifications(false);
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_FALSE(view->pluginViewHidden());
    disable("TakesTurns");
}

// A plug-in may put a line of its own in place of the date line, keep the countdown away, ask
// for plain legibility and a slide drawn for white; its legibility comes after the overlays' and
// before the wallpaper's. Gone, the lock screen's own answers are back.
TEST_F(HTLockScreenPluginOverlaysTest, SubtitleTimerAndLegibilityFollowThePlugin)
{
    addPlugin("OwnLine", {{"overlayStyle", 5},
                          {"showDate", false},
                          {"customSubtitleText", "Boarding at 9:40"},
                          {"allowsTimer", false},
                          {"showBatteryChargingText", false},
                          {"legibilitySettingsOverridesVibrancy", true},
                          {"isContentViewWhiteUnderSlideToUnlockText", true},
                          {"legibilityStyle", 2},
                          {"legibilityContentWhite", 1.0}});
    const auto wallpaperSettings = lockScreen()->_effectiveLegibilitySettings();
    enable("OwnLine");
    const auto plugin = made("OwnLine");
    ASSERT_TRUE(plugin);
    ASSERT_EQ(lockScreen()->activeLockScreenPluginController(), plugin);
    ASSERT_EQ(lockScreen()->_overlayLegibilitySettings(), nullptr) << "style 5 brings no overlay view";
    EXPECT_TRUE(lockScreen()->_shouldShowDate()) << "its own line stands in the date's place";
    EXPECT_FALSE(lockScreen()->_shouldShowChargingText());
    auto date = lockScreen()->dateViewController()->dateViewIfExists();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->customSubtitleText(), std::optional<std::string>("Boarding at 9:40"));
    ASSERT_TRUE(plugin->legibilitySettings());
    EXPECT_EQ(lockScreen()->_effectiveLegibilitySettings(), plugin->legibilitySettings());
    auto view = lockScreen()->lockScreenView();
    EXPECT_EQ(view->legibilitySettings()->style(), 2);
    EXPECT_TRUE(view->legibilitySettingsOverrideVibrancy());
    EXPECT_FALSE(view->_shouldUseVibrancy());
    EXPECT_TRUE(view->usesCustomSlideToUnlockDisplayForWhiteBackground());

    // A plug-in showing neither a date nor a line of its own takes the date line away.
    answer("OwnLine", "customSubtitleText", FNValue());
    lockScreen()->updateCustomSubtitleTextForAwayViewPlugin();
    EXPECT_FALSE(lockScreen()->_shouldShowDate());
    EXPECT_FALSE(date->customSubtitleText());

    disable("OwnLine");
    EXPECT_TRUE(lockScreen()->_shouldShowDate());
    EXPECT_TRUE(lockScreen()->_shouldShowChargingText());
    EXPECT_EQ(lockScreen()->_effectiveLegibilitySettings(), wallpaperSettings);
    EXPECT_FALSE(view->legibilitySettingsOverrideVibrancy());
    EXPECT_FALSE(view->usesCustomSlideToUnlockDisplayForWhiteBackground());
}
