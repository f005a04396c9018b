#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"

#include "core/HTNotifications.h"
#include "device/HTBacklightController.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUINotifications.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "wallpaper/HTWallpaperController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr const char* kPagesTestIdleReason = "HTLockScreenViewControllerDidBeginScrolling";

// Stands in for the lock's owner to hear which unlocks the lock screen starts.
class HTPagesTestUnlockRecorder : public HTLockScreenViewControllerDelegate {
public:
    void startUIUnlockFromSourceWithOptions(int source, const FNValue&) override { sources.push_back(source); }
    std::vector<int> sources;
};

// The demo phone locked from the lock button, with or without a passcode.
class HTLockScreenPagesTest : public HTShellTestCase {
protected:
    void lockPhone(bool withPasscode)
    {
        if (withPasscode)
            writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        manager()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(view() && view()->window());
    }

    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> controller() { return manager()->lockScreenViewController(); }
    static std::shared_ptr<HTLockScreenView> view() { return controller()->lockScreenView(); }
    static double wallpaperAlpha() { return HTWallpaperController::sharedInstance()->lockscreenOnlyWallpaperAlpha(); }
    static bool idleTimerHeld()
    {
        return HTBacklightController::sharedInstance()->idleTimerDisabledReasons().count(kPagesTestIdleReason) > 0;
    }
};

// The same, once without and once with a passcode.
class HTLockScreenPagesByPasscodeTest : public HTLockScreenPagesTest, public testing::WithParamInterface<bool> {};

} // namespace

// Arriving on the passcode page posts the passcode-page notification; without a passcode lock it
// starts the unlock from the slide's source (8), with one it starts nothing; back on the lock
// page the exit notification follows.
TEST_P(HTLockScreenPagesByPasscodeTest, PasscodePageStartsTheSlideUnlockOnlyWithoutPasscode)
{
    const bool withPasscode = GetParam();
    {
        lockPhone(withPasscode);
        auto recorder = std::make_shared<HTPagesTestUnlockRecorder>();
        controller()->setDelegate(recorder);
        std::vector<std::string> posted;
        auto center = FNNotificationCenter::defaultCenter();
        auto enter = center->addObserverForName(HTLockScreenEnterPasscodeUINotification, nullptr, nullptr,
                                                [&](const std::shared_ptr<FNNotification>&) { posted.push_back("enter"); });
        auto exit = center->addObserverForName(HTLockScreenExitPasscodeUINotification, nullptr, nullptr,
                                               [&](const std::shared_ptr<FNNotification>&) { posted.push_back("exit"); });
        view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
        EXPECT_EQ(recorder->sources, withPasscode ? std::vector<int>{} : std::vector<int>{8});
        EXPECT_TRUE(controller()->isPasscodeLockVisible());
        view()->scrollToPageAnimated(HTLockScreenPageLock, false);
        EXPECT_FALSE(controller()->isPasscodeLockVisible());
        EXPECT_EQ(posted, (std::vector<std::string>{"enter", "exit"}));
        controller()->setDelegate(manager());
    }
}

// The lock-screen wallpaper fades to 1 - p(1 - a) (a = 0.5) as the finger slides, unless the
// passcode page will ask for a passcode.
TEST_P(HTLockScreenPagesByPasscodeTest, WallpaperFadesWithTheSlide)
{
    struct Case {
        bool passcode;
        double percentage;
        double alpha;
    };
    const bool passcode = GetParam();
    {
        lockPhone(passcode);
        for (const Case& c : std::vector<Case>{{false, 0, 1}, {false, 0.4, 0.8}, {false, 1, 0.5}, {false, 0.2, 0.9},
                                               {true, 0.4, 1}, {true, 1, 1}}) {
            if (c.passcode != passcode)
                continue;
            SCOPED_TRACE(c.percentage);
            controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(c.percentage, true);
            EXPECT_DOUBLE_EQ(wallpaperAlpha(), c.alpha);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PasscodeOrNot, HTLockScreenPagesByPasscodeTest, testing::Bool());

// A drag ending with a target of 0.999 starts no wallpaper transition and the wallpaper keeps
// following the page; one ending at 1 starts it, and from then on the slide no longer moves the
// wallpaper (it fades once per slide).
TEST_F(HTLockScreenPagesTest, OnlyADragSettlingOnThePasscodeSideFadesTheWallpaperOnce)
{
    lockPhone(false);
    controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.6, true);
    EXPECT_DOUBLE_EQ(wallpaperAlpha(), 0.7);
    controller()->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.6, 0.5,
                                                                                                              0.999);
    runUntilIdle();
    controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.8, false);
    EXPECT_DOUBLE_EQ(wallpaperAlpha(), 0.6);

    controller()->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.8, 0.5, 1);
    advance(1);
    runUntilIdle();
    const double faded = wallpaperAlpha();
    controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.9, false);
    EXPECT_DOUBLE_EQ(wallpaperAlpha(), faded);
    EXPECT_NE(wallpaperAlpha(), 0.55);
    controller()->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.9, 0.5, 1);
    EXPECT_TRUE(view()->_scrollViewInteractionDisabledRequesters().empty()) << "a second end of the same slide";
}

// A finger sliding slowly past a fifth of the width holds the idle timer off; ending the scroll
// back on the lock page gives it back. A page change the shell makes holds nothing.
TEST_F(HTLockScreenPagesTest, ASlidePastTheThresholdHoldsTheIdleTimer)
{
    lockPhone(true);
    const double width = PWScreen::mainScreen()->bounds().size.width;
    const double y = PWScreen::mainScreen()->bounds().size.height / 2;
    PWTouchInjector injector;
    const int finger = injector.touchDownAtPoint({20, y});
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        injector.moveTouchToPoint(finger, {20 + 0.15 * width * step / 10, y});
    }
    EXPECT_FALSE(idleTimerHeld()) << "short of the threshold";
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        injector.moveTouchToPoint(finger, {20 + 0.15 * width + 0.1 * width * step / 10, y});
    }
    EXPECT_TRUE(idleTimerHeld());
    // Back to the start and let go: the page falls back to the lock page.
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        injector.moveTouchToPoint(finger, {20 + 0.25 * width * (10 - step) / 10, y});
    }
    advance(0.2);
    injector.liftTouch(finger);
    runTransitions();
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
    EXPECT_FALSE(idleTimerHeld());

    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    EXPECT_FALSE(idleTimerHeld());
    EXPECT_TRUE(manager()->isUILocked());
}

// The slide text shakes, with the try-again notification, only on the lock page.
TEST_F(HTLockScreenPagesTest, ShakeOnlyOnTheLockPage)
{
    lockPhone(true);
    int tries = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBiometricEventTimestampNotificationTryAgain, nullptr, nullptr, [&](const auto&) { ++tries; });
    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    controller()->shakeSlideToUnlockTextWithCustomText("Try Again");
    EXPECT_EQ(tries, 0);
    EXPECT_FALSE(view()->isShakingSlideToUnlockText());
    view()->scrollToPageAnimated(HTLockScreenPageLock, false);
    controller()->shakeSlideToUnlockTextWithCustomText("Try Again");
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(view()->isShakingSlideToUnlockText());
    EXPECT_FALSE(controller()->shouldShowSlideToUnlockTextImmediately());
}
