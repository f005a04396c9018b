#include "support/HTHomeButtonPresses.h"
#include "support/HTRequestingProcess.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockState.h"

#include "applications/HTApplication.h"
#include "device/HTBacklightController.h"
#include "hearthfoundation/HTFKeybagSimulation.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The demo phone with the passcode "1234", allowed to lock itself, used by a person: unlocked with
// the passcode on the keypad, then locked again one way or another, then tried by a route that
// could reach what is behind the lock.
class HTPasscodeRelockShellTest : public HTShellTestCase {
public:
    using HTShellTestCase::advance;
    using HTShellTestCase::runTransitions;
    using HTShellTestCase::runUntilIdle;

    void bootWithPasscode()
    {
        allowAutoLock();
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        ASSERT_TRUE(manager()->isUILocked());
        ASSERT_TRUE(deviceLock()->isPasscodeLocked());
    }

    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTDeviceLockController> deviceLock() { return HTDeviceLockController::sharedController(); }
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return manager()->lockScreenViewController(); }
    static double width() { return PWScreen::mainScreen()->bounds().size.width; }
    static bool screenIsOn() { return HTBacklightController::sharedInstance()->screenIsOn(); }

    // A finger across the middle of the lit lock screen, towards the passcode page.
    void swipe()
    {
        const double y = PWScreen::mainScreen()->bounds().size.height / 2;
        HTDragFingerSideways(injector_, {width() / 4, y}, width() / 2);
        runTransitions();
    }
    void wake()
    {
        if (!screenIsOn())
            HTClickHomeButton();
        runTransitions();
    }
    // The passcode typed on the lock screen's keypad; returns as the last digit is tapped, before
    // the entry is checked.
    void typePasscode()
    {
        wake();
        if (!lockScreen()->isPasscodeLockVisible())
            swipe();
        ASSERT_TRUE(lockScreen()->isPasscodeLockVisible());
        auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(lockScreen()->lockScreenView()->passcodeView());
        ASSERT_TRUE(pad);
        HTTapKeypadDigits(pad, "1234");
    }
    void unlockWithPasscode()
    {
        typePasscode();
        advance(1);
        runTransitions();
        ASSERT_FALSE(manager()->isUILocked());
        ASSERT_FALSE(deviceLock()->isPasscodeLocked());
    }
    // The lock screen is in front and asks for the passcode: nothing behind it shows (an
    // application used before the lock stays under it).
    void expectPasscodeAsked()
    {
        EXPECT_TRUE(manager()->isUILocked());
        EXPECT_TRUE(deviceLock()->isPasscodeLocked());
        EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
        EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
        EXPECT_TRUE(lockScreen()->isPasscodeLockVisible());
        EXPECT_EQ(lockScreen()->lockScreenView()->currentPage(), HTLockScreenPagePasscode);
    }
    // Locked: the interface, the passcode and the keys, with the lock screen in front.
    void expectLocked()
    {
        EXPECT_TRUE(manager()->isUILocked());
        EXPECT_TRUE(deviceLock()->isPasscodeLocked());
        EXPECT_EQ(HTFKeybagSimulation::sharedInstance()->lockState(), HTFKeybagSimulation::HTFKeybagStateLocked);
        EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
        EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
    }
    // Still locked after the route, and a swipe then asks for the passcode.
    void expectLockedThenSwipeAsks()
    {
        expectLocked();
        swipe();
        expectPasscodeAsked();
    }

    PWTouchInjector injector_;
};

// A way the phone is locked again after the passcode's last digit.
struct HTRelockWay {
    const char* name;
    std::function<void()> lock;
};

// Kept at the screen, as a person using the phone is, for the seconds given.
void HTRelockUseFor(double seconds)
{
    for (double spent = 0; spent < seconds; spent += 10) {
        HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(false);
        FNRunLoopTesting::advanceTimeForTesting(10);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

std::vector<HTRelockWay> HTRelockWays()
{
    auto lockButtonAfter = [](double seconds) {
        return [seconds] {
            FNRunLoopTesting::advanceTimeForTesting(seconds);
            HTPressLockButton();
        };
    };
    return {
        {"lock button at the last digit", lockButtonAfter(0)},
        {"lock button while the passcode is checked", lockButtonAfter(0.1)},
        {"lock button as the lock screen goes", lockButtonAfter(0.3)},
        {"lock button after a second", lockButtonAfter(1)},
        {"lock button after two seconds", lockButtonAfter(2)},
        {"lock button ten minutes later",
         [] {
             HTRelockUseFor(600);
             HTPressLockButton();
         }},
        {"auto-lock",
         [] {
             FNRunLoopTesting::advanceTimeForTesting(1);
             FNRunLoopTesting::runUntilIdleForTesting();
             auto manager = HTLockScreenManager::sharedInstance();
             for (int second = 0; second < 900 && !manager->isUILocked(); ++second) {
                 FNRunLoopTesting::advanceTimeForTesting(1);
                 FNRunLoopTesting::runUntilIdleForTesting();
             }
         }},
    };
}

// A route someone could take to what is behind the lock screen, and what the phone must show.
struct HTRelockRoute {
    const char* name;
    std::function<void(HTPasscodeRelockShellTest&)> tryPast;
};

class HTPasscodeRelockRouteTest : public HTPasscodeRelockShellTest, public testing::WithParamInterface<HTRelockRoute> {};

} // namespace

// Every way of locking again after an unlock with the passcode brings the passcode back, and the
// route asks for it before any application or the home screen shows; the passcode asked then
// unlocks (the next way starts by typing it).
TEST_P(HTPasscodeRelockRouteTest, PasscodeIsAskedAfterEveryLock)
{
    bootWithPasscode();
    for (const HTRelockWay& way : HTRelockWays()) {
        SCOPED_TRACE(way.name);
        typePasscode();
        way.lock();
        runTransitions();
        advance(2);
        runTransitions();
        expectLocked();
        wake();
        GetParam().tryPast(*this);
        if (HasFailure())
            return;
    }
    unlockWithPasscode();
}

INSTANTIATE_TEST_SUITE_P(
    Routes, HTPasscodeRelockRouteTest,
    testing::Values(
        HTRelockRoute{"Swipe",
                      [](HTPasscodeRelockShellTest& test) {
                          test.swipe();
                          test.expectPasscodeAsked();
                      }},
        HTRelockRoute{"HomeButton",
                      [](HTPasscodeRelockShellTest& test) {
                          HTClickHomeButton();
                          test.runTransitions();
                          test.expectLockedThenSwipeAsks();
                      }},
        HTRelockRoute{"Rotation",
                      [](HTPasscodeRelockShellTest& test) {
                          KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
                          test.runTransitions();
                          test.expectLocked();
                          KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(1);
                          test.runTransitions();
                          test.expectLockedThenSwipeAsks();
                      }},
        HTRelockRoute{"AnotherProcessOpensAnApplication",
                      [](HTPasscodeRelockShellTest& test) {
                          auto requester = HTRequestingProcess::daemon("com.example.launcher");
                          auto refused = requester.openApplication("com.varnel.notes");
                          test.runTransitions();
                          EXPECT_EQ(*refused, std::optional<int>(7));
                          test.expectLocked();
                          auto prompted = requester.openApplication(
                              "com.varnel.notes", FNValue::dictionary({{SHSOpenApplicationOptionKeyPromptUnlockDevice, true}}));
                          test.runTransitions();
                          test.expectLocked();
                          EXPECT_TRUE(test.lockScreen()->isPasscodeLockVisible());
                          test.swipe();
                          test.expectPasscodeAsked();
                      }}),
    [](const auto& info) { return std::string(info.param.name); });
