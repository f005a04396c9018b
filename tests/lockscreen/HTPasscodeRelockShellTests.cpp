#include "support/HTHomeButtonPresses.h"
#include "support/HTRequestingProcess.h"
#include "support/HTShellProcess.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "testsupport/TSDirectories.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "audio/AQSystemController.h"
#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTCCQuickLaunchSectionController.h"
#include "controlcenter/HTControlCenterButton.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterViewController.h"
#include "callcontrol/IQCallChat.h"
#include "callcontrol/TWCallCenter.h"
#include "alerts/HTMainAlertManager.h"
#include "applications/HTApplicationController.h"
#include "core/HTWindow.h"
#include "device/HTBacklightController.h"
#include "hearthfoundation/HTFKeybagSimulation.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "incallservice/TWInCallService.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "stagehand/SHDisplayManager.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

    // With the demo car's accessory, so that its car can be plugged in.
    explicit HTPasscodeRelockShellTest(bool carAccessory = false) : carAccessory_(describeTheCar(carAccessory)) {}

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
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return HTTestLockScreen(manager()); }
    static double width() { return PWScreen::mainScreen()->bounds().size.width; }
    static bool screenIsOn() { return HTBacklightController::sharedInstance()->screenIsOn(); }

    // A finger across the middle of the lit lock screen, towards the passcode page.
    void swipe()
    {
        const double y = PWScreen::mainScreen()->bounds().size.height / 2;
        HTDragFingerSideways(injector_, {width() / 4, y}, width() / 2);
        runTransitions();
    }
    // The home button lights the screen; a person then lets the double-press window pass, so
    // that the next press is a press of its own.
    void wake()
    {
        if (!screenIsOn()) {
            HTClickHomeButton();
            advance(1);
        }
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
        EXPECT_EQ(pad->passcode(), "1234") << "every key reached the keypad";
    }
    void unlockWithPasscode()
    {
        typePasscode();
        advance(1);
        runTransitions();
        ASSERT_FALSE(manager()->isUILocked());
        ASSERT_FALSE(deviceLock()->isPasscodeLocked());
    }
    // Booted with the passcode and the in-call service running as a peer (kept by the test),
    // unlocked, Notes in front.
    std::shared_ptr<HTApplication> unlockIntoNotesBesideTheInCallService(std::shared_ptr<TWInCallService>& service)
    {
        bootWithPasscode();
        service = TWInCallService::start();
        EXPECT_TRUE(service);
        unlockWithPasscode();
        auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
        EXPECT_TRUE(notes && HTWorkspaceActivateApplication(notes));
        runTransitions();
        EXPECT_EQ(HTWorkspaceFrontmostApplication(), notes);
        return notes;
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
        const auto view = lockScreen()->lockScreenView();
        EXPECT_TRUE(view && view->currentPage() == HTLockScreenPagePasscode);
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

    // A finger takes the camera's grabber up the lit lock screen to the top and lets go.
    void slideUpTheCamera()
    {
        auto view = lockScreen()->lockScreenView();
        ASSERT_TRUE(view && view->cameraGrabberView());
        view->layoutIfNeeded();
        const auto& grabber = view->cameraGrabberView();
        const FNRect frame = grabber->convertRectToView(grabber->bounds(), nullptr);
        const int finger = injector_.touchDownAtPoint({frame.midX(), frame.midY()});
        for (double y = frame.midY() - 12; y >= 40; y -= 12) {
            advance(1.0 / 60);
            injector_.moveTouchToPoint(finger, {frame.midX(), y});
            runUntilIdle();
        }
        injector_.liftTouch(finger);
        for (int step = 0; step < 4 * 60; ++step)
            advance(1.0 / 60);
        runTransitions();
    }

    // The control centre brought up over the lock screen, and its calculator shortcut tapped.
    void tapTheCalculatorShortcut()
    {
        auto controls = HTControlCenterController::sharedInstance();
        controls->presentAnimated(true);
        advance(0.4);
        runUntilIdle();
        ASSERT_TRUE(controls->isPresented());
        controls->_controlCenterWindow()->layoutBelowIfNeeded();
        auto row = std::dynamic_pointer_cast<HTCCQuickLaunchSectionController>(
            controls->viewController()->contentView()->quickLaunchSection());
        ASSERT_TRUE(row);
        std::shared_ptr<HTControlCenterButton> calculator;
        for (const auto& view : row->layoutView()->buttons())
            if (auto shown = std::dynamic_pointer_cast<HTControlCenterButton>(view); shown->identifier() == "com.varnel.calculator")
                calculator = shown;
        ASSERT_TRUE(calculator);
        const FNRect frame = controls->_controlCenterWindow()->convertRectFromView(calculator->bounds(), calculator.get());
        injector_.tapAtPoint({frame.midX(), frame.midY()});
        runTransitions();
        advance(1);
        runTransitions();
    }

    // A message comes to the lock screen's list, and a finger drags its row sideways to act on it.
    void actOnANewNotification()
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID("message-" + std::to_string(++messages_));
        bulletin->setSectionID("com.varnel.MobileSMS");
        bulletin->setTitle("Ada");
        bulletin->setMessage("Are you there?");
        bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate);
        bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.MobileSMS", nullptr));
        ASSERT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, 0x8, false));
        runTransitions();
        lockScreen()->lockScreenView()->layoutIfNeeded();
        auto list = lockScreen()->notificationListController();
        ASSERT_TRUE(list);
        auto cell = std::dynamic_pointer_cast<HTLockScreenNotificationCell>(
            list->notificationView()->tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0)));
        ASSERT_TRUE(cell);
        const FNRect frame = cell->convertRectToView(cell->bounds(), nullptr);
        const FNPoint start{frame.origin.x + 40, frame.origin.y + frame.size.height / 2};
        const int finger = injector_.touchDownAtPoint(start);
        for (double travel = 10; travel <= 250; travel += 10) {
            advance(1.0 / 60);
            injector_.moveTouchToPoint(finger, {start.x + travel, start.y});
        }
        injector_.liftTouch(finger);
        for (int step = 0; step < 60; ++step)
            advance(1.0 / 60);
        runTransitions();
    }

    // Another process opens Notes and asks the phone to prompt for the unlock first.
    void promptFromAnotherProcess()
    {
        auto requester = HTRequestingProcess::daemon("com.example.launcher");
        auto prompted = requester.openApplication(
            "com.varnel.notes", FNValue::dictionary({{SHSOpenApplicationOptionKeyPromptUnlockDevice, true}}));
        runTransitions();
        advance(1);
        runTransitions();
    }

    // Answers whether a car was plugged in.
    bool unplugTheCar()
    {
        auto screen = PWScreen::_carScreen();
        if (!screen)
            return false;
        SHDisplayManager::sharedInstance()->disconnectDisplay(SHDisplayManager::displayForScreen(screen));
        runTransitions();
        return true;
    }

    // Described before the fingers are made, which take the screens as the description has them.
    static bool describeTheCar(bool carAccessory)
    {
        if (carAccessory)
            HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
        return carAccessory;
    }

    const bool carAccessory_;
    PWTouchInjector injector_;
    int messages_ = 0;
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
        {"the keyboard's lock key",
         [] {
             FNRunLoopTesting::advanceTimeForTesting(1);
             auto& input = *KLSServerSimulation::sharedInstance()->input();
             input.injectKeyEvent(0x0C, 0x30, true, 1, "main");
             FNRunLoopTesting::advanceTimeForTesting(0.1);
             input.injectKeyEvent(0x0C, 0x30, false, 1, "main");
             FNRunLoopTesting::advanceTimeForTesting(1);
         }},
        {"the smart cover closed and opened",
         [] {
             FNRunLoopTesting::advanceTimeForTesting(1);
             auto& input = *KLSServerSimulation::sharedInstance()->input();
             input.injectSmartCoverChange(true);
             FNRunLoopTesting::advanceTimeForTesting(1);
             FNRunLoopTesting::runUntilIdleForTesting();
             input.injectSmartCoverChange(false);
             FNRunLoopTesting::advanceTimeForTesting(0.5);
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
    // The device has the demo car's accessory, so its car can be plugged in.
    bool carAccessory = false;
};

class HTPasscodeRelockRouteTest : public HTPasscodeRelockShellTest, public testing::WithParamInterface<HTRelockRoute> {
public:
    HTPasscodeRelockRouteTest() : HTPasscodeRelockShellTest(GetParam().carAccessory) {}
};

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
    // With the car plugged in, the connection's first passcode goes to the car's relock step.
    if (!GetParam().carAccessory)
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
        HTRelockRoute{"HomeDoublePress",
                      [](HTPasscodeRelockShellTest& test) {
                          HTDoublePressHomeButton();
                          test.runTransitions();
                          test.expectLockedThenSwipeAsks();
                      }},
        HTRelockRoute{"CameraSlideUp",
                      [](HTPasscodeRelockShellTest& test) {
                          // The camera may come up over the passcode; leaving it goes back to the lock.
                          test.slideUpTheCamera();
                          auto front = HTWorkspaceCurrentApplication();
                          EXPECT_TRUE(front && front->bundleIdentifier() == "com.varnel.camera");
                          EXPECT_TRUE(test.deviceLock()->isPasscodeLocked());
                          HTClickHomeButton();
                          test.runTransitions();
                          test.expectLockedThenSwipeAsks();
                      }},
        HTRelockRoute{"NotificationAction",
                      [](HTPasscodeRelockShellTest& test) {
                          test.actOnANewNotification();
                          auto front = HTWorkspaceCurrentApplication();
                          EXPECT_FALSE(front && front->bundleIdentifier() == "com.varnel.MobileSMS");
                          test.expectPasscodeAsked();
                      }},
        HTRelockRoute{"HomeButtonHeld",
                      [](HTPasscodeRelockShellTest& test) {
                          // The assistant comes up over the lock screen; nothing behind it does. The
                          // click that puts it away acts once the double-press window has passed.
                          HTHoldHomeButtonForAssistant();
                          test.runTransitions();
                          EXPECT_TRUE(HTAssistantController::isAssistantVisible());
                          EXPECT_TRUE(test.manager()->isUILocked());
                          EXPECT_TRUE(test.deviceLock()->isPasscodeLocked());
                          EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
                          HTClickHomeButton();
                          test.advance(1);
                          test.runTransitions();
                          EXPECT_FALSE(HTAssistantController::isAssistantVisible());
                          test.wake();
                          test.expectLockedThenSwipeAsks();
                      }},
        HTRelockRoute{"ControlCentreShortcut",
                      [](HTPasscodeRelockShellTest& test) {
                          // The calculator may come up over the passcode; leaving it goes back to the lock.
                          test.tapTheCalculatorShortcut();
                          auto front = HTWorkspaceCurrentApplication();
                          EXPECT_TRUE(front && front->bundleIdentifier() == "com.varnel.calculator");
                          EXPECT_TRUE(test.deviceLock()->isPasscodeLocked());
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
                      }},
        HTRelockRoute{"UnlockPromptOfAnotherProcess",
                      [](HTPasscodeRelockShellTest& test) {
                          // The prompt scrolls the lock screen to its passcode page by itself.
                          test.promptFromAnotherProcess();
                          test.expectPasscodeAsked();
                          // Notes (opened by an earlier prompt, once its passcode was typed) stays behind.
                          auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.notes");
                          EXPECT_TRUE(!scene || scene->settings()->isBackgrounded());
                      }},
        HTRelockRoute{"UnlockPromptOfAnotherProcessInTheDark",
                      [](HTPasscodeRelockShellTest& test) {
                          // With the screen off, the prompt lights it on the passcode page.
                          HTPressLockButton();
                          test.runTransitions();
                          ASSERT_FALSE(test.screenIsOn());
                          test.promptFromAnotherProcess();
                          EXPECT_TRUE(test.screenIsOn());
                          test.expectPasscodeAsked();
                      }},
        HTRelockRoute{"CarPlugIn",
                      [](HTPasscodeRelockShellTest& test) {
                          // The car stays plugged in from the last round, through the unlock and the
                          // lock; plugged in again over the lock, it brings up the passcode page.
                          if (test.unplugTheCar())
                              test.expectLocked();
                          HTPlugInCarDisplay();
                          test.runTransitions();
                          test.advance(1);
                          test.runTransitions();
                          ASSERT_TRUE(PWScreen::_carScreen());
                          test.expectPasscodeAsked();
                      },
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A damaged lock file the phone may find at boot, and what it must do: ask for the passcode,
// blocked no longer than the time given, and open with "1234" only when the file keeps its digest.
struct HTDamagedLockFile {
    const char* name;
    std::function<FNValue()> state;
    double blockedFor;
    bool passcodeOpens;
};

class HTDamagedLockFileTest : public HTPasscodeRelockShellTest, public testing::WithParamInterface<HTDamagedLockFile> {};

FNValue HTDamagedLockFileWith(std::initializer_list<std::pair<const std::string, FNValue>> extras,
                              const char* removed = nullptr)
{
    FNValue state = HTLockStateWithPasscode("1234", extras);
    if (removed)
        state.remove(removed);
    return state;
}

} // namespace

// Each damaged lock file boots to a lock screen that asks for the passcode (never to the home
// screen), and a block it holds ends within the longest step.
TEST_P(HTDamagedLockFileTest, FailsClosedAndBounded)
{
    const HTDamagedLockFile& file = GetParam();
    writePlist("/home/Library/Security/DeviceLock.plist", file.state());
    boot();
    runTransitions();
    expectLocked();
    EXPECT_EQ(deviceLock()->isBlocked(), file.blockedFor > 0);
    if (file.blockedFor > 0) {
        advance(file.blockedFor - 1);
        runUntilIdle();
        EXPECT_TRUE(deviceLock()->isBlocked());
        advance(1);
        runUntilIdle();
        EXPECT_FALSE(deviceLock()->isBlocked());
        runTransitions();
        expectLocked();
    }
    wake();
    swipe();
    expectPasscodeAsked();
    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(lockScreen()->lockScreenView()->passcodeView());
    ASSERT_TRUE(pad);
    HTTapKeypadDigits(pad, "1234");
    advance(1);
    runTransitions();
    EXPECT_EQ(manager()->isUILocked(), !file.passcodeOpens);
    EXPECT_EQ(deviceLock()->isPasscodeLocked(), !file.passcodeOpens);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HTDamagedLockFileTest,
    testing::Values(
        HTDamagedLockFile{"PasscodeSetFalseBesideADigest", [] { return HTDamagedLockFileWith({{"PasscodeSet", false}}); }, 0, true},
        HTDamagedLockFile{"PasscodeSetMissingBesideADigest", [] { return HTDamagedLockFileWith({}, "PasscodeSet"); }, 0, true},
        HTDamagedLockFile{"PasscodeSetNotABoolean", [] { return HTDamagedLockFileWith({{"PasscodeSet", "no"}}); }, 0, false},
        HTDamagedLockFile{"PasscodeInTheClear",
                          [] { return FNValue::dictionary({{"PasscodeSet", false}, {"Passcode", "1234"}}); }, 0, false},
        HTDamagedLockFile{"BlockedTenYears",
                          [] {
                              return HTDamagedLockFileWith(
                                  {{"Blocked", true},
                                   {"BlockedUntil", FNDate::now().timeIntervalSinceReferenceDate + 10 * 365 * 86400.0}});
                          },
                          3600, true},
        HTDamagedLockFile{"BlockedWithoutAnEnd", [] { return HTDamagedLockFileWith({{"Blocked", true}}); }, 3600, true},
        HTDamagedLockFile{"BlockedUntilNaN",
                          [] {
                              return HTDamagedLockFileWith(
                                  {{"Blocked", true}, {"BlockedUntil", std::numeric_limits<double>::quiet_NaN()}});
                          },
                          3600, true},
        HTDamagedLockFile{"BlockedUntilNotADate",
                          [] { return HTDamagedLockFileWith({{"Blocked", true}, {"BlockedUntil", "tomorrow"}}); }, 3600,
                          true}),
    [](const auto& info) { return std::string(info.param.name); });

// An application another process opens just as the lock button goes comes up under the lock, not
// in front of it: the lock screen asks for the passcode, the application's scene stays in the
// background, and the passcode brings it back in front.
TEST_F(HTPasscodeRelockShellTest, LaunchAsTheLockComesStaysBehindIt)
{
    bootWithPasscode();
    unlockWithPasscode();
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    auto opened = requester.openApplication("com.varnel.notes");
    HTPressLockButton();
    runTransitions();
    advance(2);
    runTransitions();
    expectLocked();
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.notes");
    EXPECT_TRUE(!scene || scene->settings()->isBackgrounded());
    wake();
    swipe();
    expectPasscodeAsked();
    unlockWithPasscode();
    auto front = HTWorkspaceCurrentApplication();
    EXPECT_TRUE(front && front->bundleIdentifier() == "com.varnel.notes");
    scene = SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.notes");
    EXPECT_TRUE(scene && !scene->settings()->isBackgrounded());
}

// Once setup is over the setup assistant is an application like any other. A peer opens it as a
// call rings, its screen up; the lock button locks under that screen, which then goes, and the call
// ends. The lock screen stands over the setup assistant with its scene in the background, and the
// passcode brings it back in front.
TEST_F(HTPasscodeRelockShellTest, SetupAssistantOpenedUnderTheCallScreenGoesBehindTheLock)
{
    std::shared_ptr<TWInCallService> service;
    auto notes = unlockIntoNotesBesideTheInCallService(service);
    ASSERT_FALSE(HasFailure());
    const auto callScreen = [] {
        auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
        return remote && remote->matchesInCallUIService() ? remote : nullptr;
    };
    const auto stewardScene = [] { return SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.mauvelsteward"); };
    auto calls = TWCallCenter::sharedInstance();
    auto call = calls->receiveCall("+1 555 0144");
    runTransitions();
    ASSERT_TRUE(callScreen());
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    auto opened = requester.openApplication("com.varnel.mauvelsteward");
    HTPressLockButton();
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked());
    calls->setCallStatus(call, TWCallStatusDisconnected);
    advance(2);
    runTransitions();
    EXPECT_FALSE(callScreen()) << "the call's screen went";
    expectLocked();
    ASSERT_TRUE(stewardScene()) << "the setup assistant was launched";
    EXPECT_TRUE(stewardScene()->settings()->isBackgrounded()) << "the setup assistant is in front behind the passcode lock";
    EXPECT_TRUE(notes->mainScene() == nullptr || notes->mainScene()->settings()->isBackgrounded());

    unlockWithPasscode();
    auto front = HTWorkspaceCurrentApplication();
    EXPECT_TRUE(front && front->isSetup());
    EXPECT_FALSE(stewardScene()->settings()->isBackgrounded());
}

// During a call, the telephone a peer brings in front with a telephone address goes behind the
// passcode lock with everything else once the lock button locks, whether the lock had to wait for
// the telephone's launch or not: the lock screen asks for the passcode, and the passcode brings the
// telephone back in front.
TEST_F(HTPasscodeRelockShellTest, TelephoneOpenedDuringACallGoesBehindTheLock)
{
    bootWithPasscode();
    unlockWithPasscode();
    const struct {
        const char* name;
        bool lockAtOnce;
    } cases[] = {{"the lock waits for the launch", true}, {"the launch has settled", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto calls = TWCallCenter::sharedInstance();
        auto call = calls->receiveCall("+1 555 0142");
        runTransitions();
        calls->answerCall(call);
        runTransitions();
        auto requester = HTRequestingProcess::daemon("com.example.dialer");
        auto opened = requester.openURL("tel:5550100");
        if (!c.lockAtOnce) {
            runTransitions();
            auto front = HTWorkspaceCurrentApplication();
            ASSERT_TRUE(front && front->bundleIdentifier() == "com.varnel.phone");
        }
        HTPressLockButton();
        runTransitions();
        advance(2);
        runTransitions();
        expectLocked();
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.phone");
        EXPECT_TRUE(!scene || scene->settings()->isBackgrounded());
        calls->setCallStatus(call, TWCallStatusDisconnected);
        runTransitions();
        unlockWithPasscode();
        auto front = HTWorkspaceCurrentApplication();
        EXPECT_TRUE(front && front->bundleIdentifier() == "com.varnel.phone");
        scene = SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.phone");
        EXPECT_TRUE(scene && !scene->settings()->isBackgrounded());
    }
}

// During a call on the speaker the lock button locks the passcode phone over the call screen, and
// the lock screen holds the passcode view back: a way in then takes the user to the call screen
// over the lock, never past it; once the call ends, the next slide asks for the passcode.
TEST_F(HTPasscodeRelockShellTest, DuringACallNoWayInSkipsThePasscode)
{
    const struct {
        const char* name;
        std::function<void(HTPasscodeRelockShellTest&)> tryIn;
    } ways[] = {
        {"a slide across the lock screen",
         [](HTPasscodeRelockShellTest& test) {
             test.wake();
             test.swipe();
         }},
        {"a key of the keyboard on the dark screen",
         [](HTPasscodeRelockShellTest& test) {
             auto& input = *KLSServerSimulation::sharedInstance()->input();
             input.injectKeyEvent(0x07, 0x04, true, 1, "main");
             test.advance(0.1);
             input.injectKeyEvent(0x07, 0x04, false, 1, "main");
             test.advance(1);
             test.runTransitions();
         }},
    };
    auto callScreen = [] {
        auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
        return remote && remote->matchesInCallUIService() ? remote : nullptr;
    };
    bootWithPasscode();
    auto service = TWInCallService::start();
    ASSERT_TRUE(service);
    AQSystemController::sharedInstance()->setAttributeForKey("Speaker", AQController_ActiveAudioRouteAttribute);
    auto calls = TWCallCenter::sharedInstance();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        unlockWithPasscode();
        auto call = calls->dialCall("555-0100");
        calls->setCallStatus(call, TWCallStatusActive);
        runTransitions();
        ASSERT_TRUE(callScreen());
        HTPressLockButton();
        advance(1);
        runTransitions();
        ASSERT_TRUE(manager()->isUILocked());
        ASSERT_TRUE(lockScreen()->isHidingPasscodeViewDuringCall());
        way.tryIn(*this);
        advance(1);
        runTransitions();
        EXPECT_TRUE(manager()->isUILocked());
        EXPECT_TRUE(deviceLock()->isPasscodeLocked());
        EXPECT_TRUE(callScreen());
        EXPECT_EQ(call->status(), TWCallStatusActive);
        EXPECT_FALSE(HTWorkspaceCurrentApplication());
        calls->setCallStatus(call, TWCallStatusDisconnected);
        advance(1);
        runTransitions();
        expectLockedThenSwipeAsks();
    }
}

// A video call alone, an application in front: the lock button brings the call screen up for the
// lock, which ends the video call and lets the screen go; the button pressed again while the
// screen is still going locks at once. The call screen is gone for good: the passcode typed brings
// back the application, not a call screen with no call.
TEST_F(HTPasscodeRelockShellTest, LockAsTheCallScreenWentAfterAVideoCallLeavesNoCallScreenBehind)
{
    const auto callScreens = [] {
        auto alerts = HTWorkspaceAlertManager()->allAlerts();
        return std::count_if(alerts.begin(), alerts.end(), [](const auto& alert) { return alert->matchesInCallUIService(); });
    };
    std::shared_ptr<TWInCallService> service;
    auto notes = unlockIntoNotesBesideTheInCallService(service);
    ASSERT_FALSE(HasFailure());
    IQCallChat::receiveInvitation("ada@example.com", true)->setState(3);
    runTransitions();

    HTTapLockButton();
    ASSERT_EQ(callScreens(), 1);
    // The in-call interface ends the video call; its screen then takes a moment to go.
    for (int step = 0; step < 40 && !IQCallChat::chatList().empty(); ++step)
        advance(0.05);
    ASSERT_TRUE(IQCallChat::chatList().empty());
    advance(0.1);
    ASSERT_FALSE(HTWorkspaceIsIdle()) << "the call screen is still going";
    HTPressLockButton();
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked());
    EXPECT_EQ(callScreens(), 0) << "no call screen waits beneath the lock screen";

    unlockWithPasscode();
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    EXPECT_FALSE(remote && remote->matchesInCallUIService()) << "the unlock landed on a call screen with no call";
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), notes);
}

// The passcode typed as a call comes in: the call screen comes over the lock screen before the
// entry is checked, so the lock screen goes beneath it. The application the lock sent to the
// background is in front again under the call screen, as at an unlock onto it, and stays there
// once the call ends.
TEST_F(HTPasscodeRelockShellTest, UnlockBeneathACallScreenBringsTheApplicationBack)
{
    std::shared_ptr<TWInCallService> service;
    auto notes = unlockIntoNotesBesideTheInCallService(service);
    ASSERT_FALSE(HasFailure());
    HTPressLockButton();
    runTransitions();
    const auto notesScene = [] { return SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.notes"); };
    ASSERT_TRUE(notesScene() && notesScene()->settings()->isBackgrounded());

    typePasscode();
    auto calls = TWCallCenter::sharedInstance();
    auto call = calls->receiveCall("+1 555 0143");
    runTransitions();
    advance(1);
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(remote && remote->matchesInCallUIService()) << "the call screen is in front";
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), notes);
    EXPECT_FALSE(notesScene()->settings()->isBackgrounded()) << "Notes is in front under the call screen with its scene in the background";

    calls->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), notes);
    EXPECT_FALSE(notesScene()->settings()->isBackgrounded());
}

namespace {

// hearthctl on the device directory, its output and exit status; each wait bounded by its timeout.
std::pair<int, std::string> HTRelockCtl(const std::string& root, const std::string& arguments)
{
    const std::string command = TSBinaryDirectory() + "/hearthctl --timeout 10 --device '" + root + "' " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {-1, output};
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace

// The shell process unlocked with the passcode, ended and started again on the same device: it
// comes back locked, and a swipe asks for the passcode before anything behind the lock shows.
TEST_F(HTPasscodeRelockShellTest, ARelaunchedShellAsksThePasscode)
{
    namespace fs = std::filesystem;
    const std::string root = TSBinaryDirectory() + "/relock-relaunch/device-" + std::to_string(::getpid());
    fs::remove_all(root);
    fs::create_directories(fs::path(root).parent_path());
    allowAutoLock();
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    fs::copy(device_.root(), root, fs::copy_options::recursive);
    const auto ctl = [&root](const std::string& arguments) { return HTRelockCtl(root, arguments); };
    const auto lockStateBecomes = [&ctl](const std::string& state) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (ctl("lock-state").second == state + "\n")
                return true;
            ctl("wait 0.1");
        }
        return false;
    };

    // Where the keypad's keys are, from the same phone booted here.
    bootWithPasscode();
    wake();
    swipe();
    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(lockScreen()->lockScreenView()->passcodeView());
    ASSERT_TRUE(pad);
    pad->layoutIfNeeded();
    std::vector<FNPoint> keys;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const auto& key = pad->numberPad()->keyViews().at(slot);
        const FNRect frame = key->convertRectToView(key->bounds(), nullptr);
        keys.push_back({frame.midX(), frame.midY()});
    }
    const std::string unlockSwipe = "swipe 94 333 281 333 0.33";

    auto shell = HTStartShellProcess(root);
    ASSERT_NE(shell->output().find(kHearthIsRunning), std::string::npos) << shell->output();
    EXPECT_EQ(ctl("lock-state").second, "locked, passcode\n");
    ctl("home");
    ctl(unlockSwipe);
    ctl("wait 1");
    for (const FNPoint& key : keys)
        ctl("tap " + std::to_string(std::lround(key.x)) + " " + std::to_string(std::lround(key.y)));
    EXPECT_TRUE(lockStateBecomes("unlocked")) << shell->output();
    ctl("wait 1");
    shell->sendSignal(SIGTERM);
    shell->waitForExit();

    shell = HTStartShellProcess(root);
    ASSERT_NE(shell->output().find(kHearthIsRunning), std::string::npos) << shell->output();
    EXPECT_EQ(ctl("lock-state").second, "locked, passcode\n");
    ctl("home");
    ctl(unlockSwipe);
    ctl("wait 1");
    EXPECT_EQ(ctl("lock-state").second, "locked, passcode\n");
    EXPECT_EQ(ctl("send com.varnel.hearth.services 2000002").second.find("text: com."), std::string::npos);
    const std::string picture = HTTestImagePath("relaunched-shell-asks-the-passcode");
    fs::create_directories(fs::path(picture).parent_path());
    EXPECT_EQ(ctl("screenshot " + picture).first, 0);
    shell->sendSignal(SIGTERM);
    shell->waitForExit();
    fs::remove_all(root);
}

