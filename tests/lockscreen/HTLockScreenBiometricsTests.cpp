#include "support/HTTestPlugins.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockState.h"

#include "core/HTPluginManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFDeviceLockController.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "managedconfig/MNProfileConnection.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWTextField.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthuiservices/HTUINotifications.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/_PWGlintyStringView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The demo phone locked by its lock button with the screen on, its fingerprint sensor enrolled.
class HTLockScreenBiometricsTest : public HTShellTestCase {
protected:
    void lockPhone(bool withPasscode)
    {
        if (withPasscode)
            writePlist("/home/Library/Security/DeviceLock.plist",
                       HTLockStateWithPasscode("1234", {{"FingerprintUnlock", true}}));
        boot();
        runTransitions();
        lockButton();
        ASSERT_TRUE(manager()->isUILocked());
        ASSERT_TRUE(view() && view()->window());
        monitor()->enrollIdentity();
    }
    void lockButton()
    {
        manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
    }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> controller() { return HTTestLockScreen(manager()); }
    static std::shared_ptr<HTLockScreenView> view() { return controller()->lockScreenView(); }
    static std::shared_ptr<HTUIBiometricEventMonitor> monitor() { return HTUIBiometricEventMonitor::sharedInstance(); }
    void failedMatch()
    {
        monitor()->injectBiometricEvent(HTUIBiometricEventFailedMatch);
        runUntilIdle();
    }
};

} // namespace

// Two failed matches on the passcode-locked phone shake the slide text with "Try Again"; the
// third brings the passcode page, but not while the notification centre is down over the lock
// screen.
TEST_F(HTLockScreenBiometricsTest, TwoFailedMatchesShakeTheThirdShowsThePasscode)
{
    lockPhone(true);
    int shakes = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBiometricEventTimestampNotificationTryAgain, nullptr, nullptr, [&](const auto&) { ++shakes; });
    for (int failure : {1, 2}) {
        SCOPED_TRACE(failure);
        failedMatch();
        EXPECT_EQ(shakes, failure);
        EXPECT_EQ(view()->slideToUnlockView()->text(), "Try Again");
        EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
        EXPECT_EQ(manager()->failedPlinthUnlockAttempts(), failure);
    }
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    runUntilIdle();
    ASSERT_TRUE(centre->isVisible());
    failedMatch();
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock) << "the centre is over the lock screen";
    centre->dismissAnimated(false);
    // The sheet settles away before the lock screen is its own again.
    advance(1);
    runTransitions();
    ASSERT_FALSE(centre->isVisible());
    failedMatch();
    advance(1);
    runTransitions();
    EXPECT_EQ(shakes, 2);
    EXPECT_EQ(view()->currentPage(), HTLockScreenPagePasscode);
    EXPECT_TRUE(manager()->isUILocked());
}

// Without a passcode lock a failed match is nobody's business: no count, no shake.
TEST_F(HTLockScreenBiometricsTest, FailedMatchWithoutPasscodeShakesNothing)
{
    lockPhone(false);
    int shakes = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBiometricEventTimestampNotificationTryAgain, nullptr, nullptr, [&](const auto&) { ++shakes; });
    failedMatch();
    failedMatch();
    EXPECT_EQ(shakes, 0);
    EXPECT_EQ(manager()->failedPlinthUnlockAttempts(), 0);
}

// An enrolled finger unlocks the passcode-locked phone from the fingerprint's source, and the
// count of failures starts again; while a requester disables fingerprint unlocking the finger
// leaves the interface locked, with the line naming the requester.
TEST_F(HTLockScreenBiometricsTest, AMatchedFingerUnlocksUnlessDisabled)
{
    lockPhone(true);
    failedMatch();
    ASSERT_EQ(manager()->failedPlinthUnlockAttempts(), 1);
    manager()->setBioUnlockingDisabledForRequester(true, "HTApplicationRequestedDeviceUnlock");
    monitor()->injectMatchingFinger();
    runTransitions();
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_TRUE(log_.contains("Not bioUnlocking because it is disabled by: HTApplicationRequestedDeviceUnlock"));

    manager()->setBioUnlockingDisabledForRequester(false, "HTApplicationRequestedDeviceUnlock");
    lockButton();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    int keybagUnlocks = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBiometricEventTimestampNotificationKeybagUnlock, nullptr, nullptr, [&](const auto&) { ++keybagUnlocks; });
    monitor()->injectMatchingFinger();
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_EQ(keybagUnlocks, 1);
    EXPECT_EQ(manager()->failedPlinthUnlockAttempts(), 0);
}

// The passcode page stands as it was while a finger's unlock takes the lock screen away: the
// opened device lock does not pull the passcode view out from under it first. The view was made
// for a finger to unlock from, on a lit screen.
TEST_F(HTLockScreenBiometricsTest, AFingersUnlockLeavesThePasscodePageStanding)
{
    lockPhone(true);
    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    runUntilIdle();
    auto keypad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view()->passcodeView());
    ASSERT_TRUE(keypad);
    EXPECT_FALSE(keypad->deviceHasBeenUnlockedOnceSinceBoot());
    // The passcode once since the start, then the lock button again with the screen on.
    HTTapKeypadDigits(keypad, "1234");
    advance(1);
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    lockButton();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    runUntilIdle();
    ASSERT_TRUE(controller()->isPasscodeLockVisible());
    auto passcode = view()->passcodeView();
    ASSERT_TRUE(passcode);
    EXPECT_EQ(passcode->biometricMatchMode(), 2);
    EXPECT_TRUE(passcode->isScreenOn());
    EXPECT_TRUE(passcode->deviceHasBeenUnlockedOnceSinceBoot());
    int authenticated = 0;
    bool pageStood = false;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBiometricEventMonitorHasAuthenticated, nullptr, nullptr, [&](const auto&) {
            ++authenticated;
            auto shown = view();
            pageStood = shown && shown->passcodeView() == passcode && controller()->isPasscodeLockVisible();
        });
    monitor()->injectMatchingFinger();
    ASSERT_EQ(authenticated, 1);
    EXPECT_TRUE(HTFDeviceLockController::isInBioUnlockState());
    EXPECT_TRUE(pageStood);
    // The passcode page holds the unlock back a moment, as for a typed passcode.
    advance(1);
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
    // The next lock is the passcode's again.
    lockButton();
    EXPECT_FALSE(HTFDeviceLockController::isInBioUnlockState());
}

// A passcode of letters keeps the keyboard up on the passcode page; a finger's unlock takes it
// down with the field, as a typed passcode's does, so none is left over the home screen.
TEST_F(HTLockScreenBiometricsTest, AFingersUnlockTakesTheKeyboardDown)
{
    lockPhone(true);
    FNError error;
    ASSERT_TRUE(MNProfileConnection::sharedConnection()->changePasscodeFromToOutError("1234", "hearth7", &error))
        << error.description;
    lockButton();
    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    runUntilIdle();
    auto field = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeyboard>(view()->passcodeView());
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(PWKeyboardIsOrderedIn());
    // A finger opens the device only once the passcode has since the start.
    PWKeyboardInjector keyboard;
    for (char key : std::string("hearth7\r"))
        EXPECT_TRUE(keyboard.typeKey(std::string(1, key))) << key;
    advance(1);
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    lockButton();
    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    runUntilIdle();
    field = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeyboard>(view()->passcodeView());
    ASSERT_TRUE(field && field->isFirstResponder());
    ASSERT_TRUE(PWKeyboardIsOrderedIn());

    monitor()->injectMatchingFinger();
    advance(1);
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
    EXPECT_FALSE(PWTextField::_editingTextField());
}

// In lost mode the lost-device plug-in is on the lock screen after every lock, also when it was
// taken away in between; once the service ends lost mode, a lock brings it no more.
TEST_F(HTLockScreenBiometricsTest, LostModeBringsItsPluginBackAfterEachLock)
{
    // The lost-device service's lock-screen bundle.
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin(HTLockScreenLostModePluginName, {{"pluginPriority", 1}});
    boot();
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    const auto activeName = [] { return controller()->pluginController()->activePluginBundleName().value_or(""); };

    LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(true);
    FCNotifyCenter::sharedInstance()->post(kLostModeChangedNotification);
    runTransitions();
    ASSERT_TRUE(manager()->isInLostMode());
    EXPECT_TRUE(manager()->isUILocked()) << "lost mode locks the phone";
    EXPECT_EQ(activeName(), HTLockScreenLostModePluginName);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager()->unlockUIFromSourceWithOptions(8, FNValue());
        runTransitions();
        ASSERT_FALSE(manager()->isUILocked());
        controller()->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
            HTLockScreenLostModePluginName, FNValue(), nullptr);
        runUntilIdle();
        ASSERT_EQ(activeName(), "");
        lockButton();
        EXPECT_EQ(activeName(), HTLockScreenLostModePluginName);
    }

    LFDLFTXManager::sharedInstance()->disableLostModeFromRemoteRequest(true);
    runTransitions();
    EXPECT_FALSE(manager()->isInLostMode());
    manager()->unlockUIFromSourceWithOptions(8, FNValue());
    runTransitions();
    controller()->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
        HTLockScreenLostModePluginName, FNValue(), nullptr);
    lockButton();
    EXPECT_EQ(activeName(), "");
}
