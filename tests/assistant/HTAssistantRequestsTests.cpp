#include "assistant/HTAssistantController.h"

#include "applications/HTActivationSettings.h"
#include "assistant/HTUIPluginManager.h"
#include "core/Hearth.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"
#include "support/HTTestImages.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWViewRendering.h"

#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"

#include <cmath>

namespace {

// The assistant's requests of its plug-in on a booted phone whose passcode is "1234", shown as
// a user shows it (holding the home button).
class HTAssistantRequestsTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
    }
    static std::shared_ptr<HTAssistantController> assistant() { return HTAssistantController::sharedInstance(); }
    static HTUIPluginController& plugin() { return *assistant()->pluginController(); }
    static std::shared_ptr<HTDeviceLockController> deviceLock() { return HTDeviceLockController::sharedController(); }
    void show()
    {
        KLSServerSimulation::sharedInstance()->input()->injectButtonDown(0x0C, 0x40, "main");
        runUntilIdle();
        advance(2.0);
        runUntilIdle();
        KLSServerSimulation::sharedInstance()->input()->injectButtonUp(0x0C, 0x40, "main");
        settle();
        ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen));
    }
    void hide()
    {
        HTClickHomeButton();
        settle();
        ASSERT_FALSE(HTAssistantController::isAssistantVisible());
    }
    void settle()
    {
        for (int frame = 0; frame < 60; ++frame) {
            advance(1.0 / 30);
            runUntilIdle();
        }
    }
    // Whether a lock asked for now would take: only while nothing keeps the passcode lock off.
    static bool lockWouldTake()
    {
        deviceLock()->enablePasscodeLockImmediatelyIfNecessary();
        const bool locked = deviceLock()->isPasscodeLocked();
        if (locked)
            deviceLock()->attemptDeviceUnlockWithPasswordAppRequested("1234", false);
        return locked;
    }
};

// Tells whether the passcode lock could come back while the unlock is reported.
class HTAssistantTestLockViewOwner : public HTUIPluginLockViewOwner {
public:
    void deviceUnlockSucceeded() override
    {
        reports.push_back("succeeded");
        HTDeviceLockController::sharedController()->enablePasscodeLockImmediatelyIfNecessary();
        lockedWhileReporting = HTDeviceLockController::sharedController()->isPasscodeLocked();
    }
    void deviceUnlockFailed() override { reports.push_back("failed"); }
    std::vector<std::string> reports;
    bool lockedWhileReporting = false;
};

} // namespace

// A wrong passcode leaves the device locked and the assistant without an unlock; the right one
// unlocks, and the passcode lock stays off while the unlock is reported (the attempt's own hold)
// and after it (the assistant's "Vesper unlock" hold) until the assistant is hidden.
TEST_F(HTAssistantRequestsTest, UnlockAttemptHoldsThePasscodeLockOffUntilHidden)
{
    ASSERT_TRUE(deviceLock()->isPasscodeLocked());
    show();
    HTAssistantTestLockViewOwner owner;
    EXPECT_FALSE(assistant()->uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(plugin(), "0000", &owner));
    EXPECT_EQ(owner.reports, std::vector<std::string>{"failed"});
    EXPECT_FALSE(assistant()->unlockedDevice());
    EXPECT_TRUE(deviceLock()->isPasscodeLocked());

    EXPECT_TRUE(assistant()->uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(plugin(), "1234", &owner));
    EXPECT_EQ(owner.reports.back(), "succeeded");
    EXPECT_FALSE(owner.lockedWhileReporting) << "the attempt holds the passcode lock off";
    EXPECT_TRUE(assistant()->unlockedDevice());
    EXPECT_FALSE(lockWouldTake());

    hide();
    EXPECT_FALSE(assistant()->unlockedDevice());
    EXPECT_TRUE(lockWouldTake());
}

// Whoever takes the assistant's unlock assertion over keeps the device unlocked past the hiding,
// until it lets the assertion go; a biometric match while the assistant shows also unlocks for it.
TEST_F(HTAssistantRequestsTest, TransferredUnlockOutlivesTheShowing)
{
    show();
    EXPECT_FALSE(assistant()->transferOwnershipOfPasscodeLockDisableAssertion()) << "nothing held before an unlock";
    ASSERT_TRUE(assistant()->uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(plugin(), "1234", nullptr));
    auto assertion = assistant()->transferOwnershipOfPasscodeLockDisableAssertion();
    ASSERT_TRUE(assertion);
    EXPECT_EQ(assertion->identifier().rfind("Vesper unlock ", 0), 0u) << assertion->identifier();
    EXPECT_EQ(assertion->type(), 0);
    EXPECT_FALSE(assistant()->transferOwnershipOfPasscodeLockDisableAssertion());

    hide();
    EXPECT_FALSE(assistant()->unlockedDevice());
    EXPECT_FALSE(lockWouldTake()) << "the new owner still holds it";
    assertion->invalidate();
    EXPECT_TRUE(lockWouldTake());

    show();
    EXPECT_FALSE(assistant()->unlockedDevice());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTBiometricEventMonitorHasAuthenticated);
    runUntilIdle();
    EXPECT_TRUE(assistant()->unlockedDevice());
    hide();
    EXPECT_FALSE(assistant()->unlockedDevice());
}

// While shown the screen dims no sooner than after 30 s (the longest asked for wins); hidden, the
// assistant asks nothing.
TEST_F(HTAssistantRequestsTest, DimIntervalWhileShown)
{
    double interval = -1;
    EXPECT_FALSE(assistant()->pluginWantsScreenDimInterval(&interval));
    show();
    EXPECT_TRUE(assistant()->pluginWantsScreenDimInterval(&interval));
    EXPECT_DOUBLE_EQ(interval, 30.0);
    double longest = 0;
    EXPECT_TRUE(HTUIPluginManager::sharedInstance()->overrideScreenDimInterval(&longest));
    EXPECT_DOUBLE_EQ(longest, 30.0);
    hide();
    EXPECT_FALSE(assistant()->pluginWantsScreenDimInterval(&interval));
}

// The plug-in asks for an orientation only while shown on a phone whose home screen does not
// turn (the assistant window's, portrait on the demo phone), and may force the interface round: the
// status bar follows at once, or swings round over the windows' rotation time when animated.
TEST_F(HTAssistantRequestsTest, OrientationWhileShownAndForcedTurns)
{
    auto shell = Hearth::sharedApplicationIfExists();
    ASSERT_TRUE(shell);
    ASSERT_EQ(shell->homeScreenRotationStyle(), 0) << "the demo phone's home screen stands upright";
    int orientation = -1;
    EXPECT_FALSE(assistant()->pluginWantsInterfaceOrientation(&orientation));
    EXPECT_EQ(orientation, -1);
    show();
    EXPECT_TRUE(assistant()->pluginWantsInterfaceOrientation(&orientation));
    EXPECT_EQ(orientation, 1);
    auto bar = PWStatusBarWindow::sharedStatusBarWindow()->statusBar();
    ASSERT_TRUE(bar);
    const LYTransform3D upright = bar->layer()->presentationTransform();
    assistant()->uiPluginForceUpdateToInterfaceOrientationAnimated(plugin(), 4, false);
    EXPECT_EQ(shell->statusBarOrientation(), 4);
    EXPECT_TRUE(bar->layer()->animationKeys().empty()) << "an unanimated turn is made at once";
    const LYTransform3D turned = bar->layer()->presentationTransform();
    EXPECT_NEAR(std::abs(turned.m12), 1, 1e-9) << "the bar stands on its side";
    EXPECT_NEAR(turned.m11, 0, 1e-9);

    assistant()->uiPluginForceUpdateToInterfaceOrientationAnimated(plugin(), 1, true);
    EXPECT_EQ(shell->statusBarOrientation(), 1);
    EXPECT_FALSE(bar->layer()->animationKeys().empty()) << "an animated turn swings the bar round";
    advance(PWApplication::windowRotationDuration() / 2);
    runUntilIdle();
    const LYTransform3D midway = bar->layer()->presentationTransform();
    EXPECT_GT(std::abs(midway.m11), 0.05) << "half-way round";
    EXPECT_GT(std::abs(midway.m12), 0.05) << "half-way round";
    ASSERT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::mainScreen()), "assistant-forced-turn-midway"));
    advance(PWApplication::windowRotationDuration());
    runUntilIdle();
    const LYTransform3D end = bar->layer()->presentationTransform();
    EXPECT_NEAR(end.m11, upright.m11, 1e-9);
    EXPECT_NEAR(end.m12, upright.m12, 1e-9);
    hide();
    EXPECT_FALSE(assistant()->pluginWantsInterfaceOrientation(&orientation));
}

// Launches for the plug-in: an application that is not installed opens nothing; a URL alone is
// allowed; a telephony URL is refused while the plug-in does not run or the assistant is being
// dismissed, with its log line.
// Launches come from the assistant unless dismissal is disallowed.
TEST_F(HTAssistantRequestsTest, LaunchesAndTelephonyURLs)
{
    ASSERT_TRUE(deviceLock()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    show();
    EXPECT_FALSE(assistant()->uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(plugin(), "com.varnel.nothing", std::nullopt, true));
    EXPECT_FALSE(assistant()->uiPluginOpenURL(plugin(), std::nullopt));
    EXPECT_FALSE(assistant()->_activationSettingsWithDismissalDisallowed(true)->boolForActivationSetting(HTActivationSettingFromAssistant));
    EXPECT_TRUE(HTAssistantController::activationSettings()->boolForActivationSetting(HTActivationSettingFromAssistant));
    EXPECT_FALSE(HTAssistantController::activationSettings()->boolForActivationSetting(HTActivationSettingFromAuriga));

    // Not yet running, then running but being dismissed.
    EXPECT_FALSE(assistant()->uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(plugin(), std::string(), "tel:5551234", true));
    EXPECT_TRUE(log_.contains("Ignoring assisted tel: URL because assistant is dismissing or not visible"));
    log_.clear();
    assistant()->uiPluginIsNowRunning(plugin(), true);
    bool dismissed = false;
    assistant()->dismissAssistantViewIfNecessaryWithAnimationCompletion(HTAssistantViewTypeMainScreen, 1, [&dismissed] { dismissed = true; });
    EXPECT_FALSE(assistant()->uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(plugin(), std::string(), "tel:5551234", true));
    EXPECT_TRUE(log_.contains("Ignoring assisted tel: URL because assistant is dismissing or not visible"));
    settle();
    EXPECT_TRUE(dismissed);
}

// The lock screen's going takes the assistant's unlock hold over: the assistant, still shown over
// the unlocked phone, no longer holds it (the unlock's transaction ends it when it is over).
TEST_F(HTAssistantRequestsTest, LockScreenUnlockTakesTheAssistantsHoldOver)
{
    show();
    ASSERT_TRUE(assistant()->uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(plugin(), "1234", nullptr));
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    settle();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(HTAssistantController::isAssistantVisible()) << "the assistant stays over the unlocked phone";
    EXPECT_FALSE(assistant()->transferOwnershipOfPasscodeLockDisableAssertion()) << "the lock screen's unlock took it";
    hide();
    EXPECT_FALSE(assistant()->unlockedDevice());
    EXPECT_FALSE(assistant()->transferOwnershipOfPasscodeLockDisableAssertion());
}
