#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include "hearthfoundation/HTFDeviceBlockTimer.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockScreenDeviceBlockViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenTemperatureWarningView.h"
#include "lockscreen/HTLockScreenTemperatureWarningViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "power/PMSPowerSimulation.h"
#include "stagehand/SHSystemService.h"
#include "thermal/THThermal.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWGlintyStringView.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperLegibilitySettingsProvider.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A demo device with a passcode, locked with the screen on; six wrong passcodes block it.
class HTLockScreenBlockedOverlayTest : public HTShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    HTLockScreenBlockedOverlayTest() : HTShellTestCase(GetParam()) {}

    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        if (!manager()->isUILocked())
            manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
        ASSERT_TRUE(manager()->isUILocked());
        ASSERT_TRUE(controller()->lockScreenView());
    }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> controller() { return HTTestLockScreen(manager()); }
    static std::shared_ptr<HTLockScreenView> view() { return controller()->lockScreenView(); }
    void blockWithWrongPasscodes()
    {
        controller()->setPasscodeLockVisibleAnimated(true, false);
        runUntilIdle();
        for (int attempt = 0; attempt < 6; ++attempt)
            manager()->attemptUnlockWithPasscode("0000");
        // The lock page scrolls back into view before the overlay comes.
        advance(1);
        runTransitions();
        ASSERT_TRUE(HTDeviceLockController::sharedController()->isBlocked());
    }
};

} // namespace

// Blocked, the lock screen goes back to its lock page under the blocked overlay (priority 101),
// the clock dimmed to 0.4 under a full status bar. The phone, which can call, keeps the slide
// (offering the emergency dialer) and the scrolling and asks for the dialer; the tablet, which
// cannot, hides the slide and stops the scrolling. The block's end takes the overlay away.
TEST_P(HTLockScreenBlockedOverlayTest, BlockedOverlayByTelephony)
{
    const bool cellular = std::string(GetParam()) == "demo-phone";
    ASSERT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 1);
    blockWithWrongPasscodes();
    ASSERT_TRUE(controller()->blockedController());
    ASSERT_FALSE(controller()->prioritizedOverlays().empty());
    EXPECT_EQ(controller()->prioritizedOverlays().back()->priority(), 101u);
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 0.4);
    EXPECT_DOUBLE_EQ(controller()->_effectiveVisibleStatusBarAlpha(), 1);
    EXPECT_EQ(view()->scrollView()->isScrollEnabled(), cellular);
    EXPECT_EQ(view()->slideToUnlockView()->alpha() > 0, cellular);
    EXPECT_EQ(controller()->emergencyCallController() != nullptr, cellular) << "the dialer is asked for";
    if (cellular) {
        EXPECT_EQ(view()->slideToUnlockView()->text(), "emergency");
    }
    HTRenderScreenToTestImage(std::string("lock-screen-blocked-") + GetParam(), 1);
    // The block timer keeps the remaining time current while the overlay shows.
    const auto timer = controller()->blockedController()->blockTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isRunning());
    auto blockView = std::dynamic_pointer_cast<HTLockOverlayView>(controller()->blockedController()->view());
    ASSERT_TRUE(blockView);
    EXPECT_EQ(blockView->titleLabel()->text(), std::optional<std::string>(timer->titleText()));
    EXPECT_EQ(blockView->subtitleLabel()->text(), std::optional<std::string>(timer->subtitleText()));
    // Over the blurred wallpaper its texts take the wallpaper's legibility, colour and halo, as
    // the lock screen's own texts do (they were plain white, hard to read).
    const auto legibility = HTLegibilitySettingsForWallpaperVariant(0);
    ASSERT_TRUE(legibility);
    for (const auto& label : {blockView->titleLabel(), blockView->subtitleLabel()}) {
        ASSERT_TRUE(label->textColor() && label->shadowColor());
        EXPECT_TRUE(label->textColor()->isEqual(legibility->primaryColor().get()));
        EXPECT_TRUE(label->shadowColor()->isEqual(legibility->shadowColor().get()));
    }

    advance(61);
    runTransitions();
    ASSERT_FALSE(HTDeviceLockController::sharedController()->isBlocked());
    EXPECT_FALSE(timer->isRunning());
    EXPECT_FALSE(controller()->blockedController());
    EXPECT_TRUE(controller()->prioritizedOverlays().empty());
    EXPECT_TRUE(view()->scrollView()->isScrollEnabled());
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 1);
}

// A device too hot to be used shows the temperature warning over everything (priority 102),
// also over the block of wrong passcodes, which it takes away; the slide offers the emergency
// dialer where the device can call. Cooling down gives the lock screen back.
TEST_P(HTLockScreenBlockedOverlayTest, TemperatureWarning)
{
    const bool cellular = std::string(GetParam()) == "demo-phone";
    THThermalSimulateLevel(35);
    advance(1);
    runTransitions();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isBlockedForThermalCondition());
    auto warning = controller()->thermalWarningController();
    ASSERT_TRUE(warning);
    EXPECT_TRUE(controller()->isShowingOverheatUI());
    ASSERT_FALSE(controller()->prioritizedOverlays().empty());
    EXPECT_EQ(controller()->prioritizedOverlays().back()->priority(), 102u);
    auto warningView = warning->warningView();
    ASSERT_TRUE(warningView);
    EXPECT_EQ(warningView->style(), 2);
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 0) << "the title stands where the date is";
    EXPECT_DOUBLE_EQ(controller()->_effectiveVisibleStatusBarAlpha(), 0.4);
    EXPECT_EQ(view()->slideToUnlockView()->alpha() > 0, cellular);
    if (cellular) {
        EXPECT_EQ(view()->slideToUnlockView()->text(), "emergency");
    }
    warningView->layoutIfNeeded();
    const double titleBaseline = cellular ? 114 : 256;
    const auto& title = warningView->titleLabel();
    EXPECT_NEAR(title->frame().origin.y + title->font()->gxFont().ascender(), titleBaseline, 0.5);
    EXPECT_NEAR(title->frame().origin.x + title->frame().size.width / 2, warningView->bounds().size.width / 2, 0.5);
    auto screen = HTRenderScreenToTestImage(std::string("lock-screen-temperature-") + GetParam(), 1);
    ASSERT_TRUE(screen);
    // The warning itself shows, light on the darkened wallpaper, not a dialer page over it.
    const FNSize size = screen->size();
    EXPECT_LT(HTLightestLightnessInRect(*screen, {{0, size.height / 4}, {size.width, 1}}), 0.6);
    EXPECT_GT(HTLightestLightnessInRect(*screen, title->convertRectToView(title->bounds(), nullptr)), 0.8);
    // The whole message shows, wrapped within the screen: its second line is drawn too.
    const auto& subtitle = warningView->subtitleLabel();
    const FNRect message = subtitle->convertRectToView(subtitle->bounds(), nullptr);
    EXPECT_GE(message.minX(), 0);
    EXPECT_LE(message.maxX(), size.width);
    const double line = subtitle->font()->lineHeight();
    if (subtitle->font()->sizeOfString(subtitle->text().value_or("")).width > size.width) {
        ASSERT_GE(message.size.height, 2 * line - 1);
        EXPECT_GT(HTLightestLightnessInRect(*screen, {{message.minX(), message.minY() + line}, {message.size.width, line}}), 0.8);
    }

    // Hot and blocked for wrong passcodes: the warning stays, the blocked overlay does not come.
    blockWithWrongPasscodes();
    EXPECT_FALSE(controller()->blockedController());
    EXPECT_EQ(controller()->prioritizedOverlays().back()->priority(), 102u);

    THThermalSimulateLevel(10);
    advance(1);
    runTransitions();
    EXPECT_FALSE(controller()->thermalWarningController());
    EXPECT_TRUE(controller()->blockedController()) << "the passcode block shows once it is cool";
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 0.4) << "the blocked screen's dimmed clock";
}

// The shell ending while the lock screen warns of heat leaves the warning's end in the service
// event log, as the warning itself would on going.
TEST_P(HTLockScreenBlockedOverlayTest, ShellEndingUnderTheHeatWarningLogsItsExit)
{
    const auto exits = [] {
        const auto entries = THServiceEventLogEntries();
        return std::ranges::count_if(entries, [](const auto& lines) { return !lines.empty() && lines.front() == "ThermalUIAlertExit"; });
    };
    THThermalSimulateLevel(35);
    advance(1);
    runTransitions();
    ASSERT_TRUE(controller()->isShowingOverheatUI());
    const auto before = exits();
    SHSystemService::sharedInstance()->exitAndRelaunch(true);
    EXPECT_EQ(exits(), before + 1);
}

// Heat that passes while the lock screen is still scrolling back to its lock page adds no
// warning once the scroll ends: the passcode and the scrolling stay as they were.
TEST_P(HTLockScreenBlockedOverlayTest, HeatGoneBeforeTheScrollEndsAddsNothing)
{
    controller()->setPasscodeLockVisibleAnimated(true, false);
    runUntilIdle();
    ASSERT_EQ(view()->currentPage(), HTLockScreenPagePasscode);
    THThermalSimulateLevel(35);
    runUntilIdle();
    ASSERT_TRUE(controller()->thermalWarningController());
    EXPECT_TRUE(controller()->prioritizedOverlays().empty()) << "not before the lock page is in view";
    THThermalSimulateLevel(10);
    runUntilIdle();
    advance(1);
    runTransitions();
    EXPECT_FALSE(controller()->thermalWarningController());
    EXPECT_TRUE(controller()->prioritizedOverlays().empty());
    ASSERT_TRUE(view()->passcodeView());
    EXPECT_DOUBLE_EQ(view()->passcodeView()->alpha(), 1);
    EXPECT_TRUE(view()->scrollView()->isScrollEnabled());
}

// A screen lit over the blocked overlay tells the remaining time afresh: plugged in just after
// the remaining minutes went down, between two ticks of the block timer, the overlay already
// reads the new time as the screen lights.
TEST_P(HTLockScreenBlockedOverlayTest, WakingTellsTheBlockTimeAfresh)
{
    blockWithWrongPasscodes();
    advance(61);
    runTransitions();
    ASSERT_FALSE(HTDeviceLockController::sharedController()->isBlocked());
    controller()->setPasscodeLockVisibleAnimated(true, false);
    runUntilIdle();
    manager()->attemptUnlockWithPasscode("0000");
    advance(1);
    runTransitions();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isBlocked()) << "a seventh wrong passcode blocks for five minutes";
    ASSERT_TRUE(controller()->blockedController());
    const auto timer = controller()->blockedController()->blockTimer();
    auto blockView = std::dynamic_pointer_cast<HTLockOverlayView>(controller()->blockedController()->view());
    ASSERT_TRUE(timer);
    ASSERT_TRUE(blockView);
    const auto shownTime = [&blockView] { return blockView->subtitleLabel()->text().value_or(""); };
    const std::string fiveMinutes = shownTime();

    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    const auto until = HTDeviceLockController::sharedController()->blockedUntil();
    ASSERT_TRUE(until);
    advance(until->timeIntervalSinceDate(FNDate::now()) - 4 * 60 + 0.001);
    runUntilIdle();
    ASSERT_NE(timer->subtitleText(), fiveMinutes) << "four minutes are left";
    ASSERT_EQ(shownTime(), fiveMinutes) << "no tick yet since";

    PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(FNValue::dictionary(
        {{"CurrentCapacity", 50}, {"MaxCapacity", 100}, {"ExternalConnected", true}, {"ExternalChargeCapable", true}, {"IsCharging", true}}));
    runUntilIdle();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_EQ(shownTime(), timer->subtitleText());
    EXPECT_TRUE(timer->isRunning());
}

INSTANTIATE_TEST_SUITE_P(Devices, HTLockScreenBlockedOverlayTest, testing::Values("demo-phone", "demo-tablet"), TSParamName());
