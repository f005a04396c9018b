#include "support/HTShellTestCase.h"
#include "support/HTHomeButtonPresses.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "alerts/HTAlertWindow.h"
#include "alerts/HTMainAlertManager.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHProcessManager.h"
#include "support/HTTestImages.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWColor.h"
#include "workspace/HTActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kWalkApp = "com.varnel.notes";

// A test alert: a card in the middle of a dimmed screen.
class HTWalkCardAlert : public HTAlert {
public:
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override
    {
        auto display = std::make_shared<HTAlertView>(FNRect{{0, 0}, size});
        auto card = std::make_shared<PWView>(FNRect::make(size.width * 0.2, size.height * 0.4, size.width * 0.6, size.height * 0.2));
        card->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.95, 0.95, 0.97, 1));
        display->addSubview(card);
        display->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 0, 0, 0.4));
        return display;
    }
};

// The demo tablet booted locked, walked as its user and a peer would: an application launched
// under the lock screen, the unlock into it, the lock again over it, and a test alert over the
// lock screen that comes and goes. Every state is written as a picture.
class HTLockedTabletWalkTest : public HTShellTestCase {
protected:
    HTLockedTabletWalkTest() : HTShellTestCase("demo-tablet") {}
    void picture(const std::string& state) { EXPECT_TRUE(HTRenderScreenToTestImage("locked-tablet-" + state, 0.5)) << state; }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    static std::shared_ptr<HTAlert> lockScreen() { return HTLockScreenManager::sharedInstance()->lockScreenViewController(); }
    // The lock screen lets the wallpaper and the shell's status bar below it show: nothing opaque
    // stands in the alert window behind it.
    static bool lockScreenSeesThrough()
    {
        auto manager = HTWorkspaceAlertManager();
        auto window = manager ? manager->alertWindow() : nullptr;
        return window && !window->isOpaque() && !window->backgroundColor();
    }
    // Unlocked with the passcode, the tablet turned to 4 with an application that turns in front,
    // then the lock button.
    static constexpr const char* kPasscode = "1234";
    static constexpr const char* kTurningApp = "com.varnel.Preferences";
    void lockWithAnApplicationInFrontAt4()
    {
        bootLockedWithPasscode(kPasscode);
        unlockWithPasscodeOnKeypad(kPasscode);
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(4);
        runTransitions();
        ASSERT_TRUE(HTWorkspaceActivateApplication(app(kTurningApp)));
        runTransitions();
        ASSERT_EQ(app(kTurningApp)->currentInterfaceOrientation(), 4);
        HTPressLockButton();
        runTransitions();
    }
};

TEST_F(HTLockedTabletWalkTest, LaunchUnderTheLockUnlockLockAgainAndAnAlert)
{
    boot();
    runTransitions();
    auto lock = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(lock->isUILocked());
    ASSERT_EQ(HTWorkspaceActiveAlert(), lockScreen());
    picture("1-locked");

    // A launch into the foreground under the lock screen, as the shell's own callers ask for one.
    auto workspace = HTMainWorkspace::sharedInstance();
    auto entity = HTWorkspaceApplication::entityForApplication(app(kWalkApp));
    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingLaunchForegroundUnderLockScreen);
    auto request = workspace->createRequestForApplicationActivationOptions(entity, 0);
    std::vector<int> codes;
    request->applicationContext()->setResultBlock([&codes](int code) { codes.push_back(code); });
    ASSERT_TRUE(workspace->executeTransitionRequest(request));
    EXPECT_TRUE(std::dynamic_pointer_cast<HTActivateAppUnderLockScreenWorkspaceTransaction>(workspace->currentTransaction()));
    runTransitions();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
    EXPECT_FALSE(SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kWalkApp).empty());
    picture("2-launched-under-the-lock");

    lock->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_FALSE(lock->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kWalkApp));
    picture("3-unlocked-into-it");

    lock->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_TRUE(lock->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
    EXPECT_TRUE(lockScreenSeesThrough());
    picture("4-locked-over-it");

    auto alert = std::make_shared<HTWalkCardAlert>();
    ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    picture("5-alert-over-the-lock-screen");
    alert->dismissAlert();
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
    EXPECT_TRUE(lockScreenSeesThrough());
    picture("6-alert-gone");
}

// The lock button darkens the lock screen beneath an alert and stops its turns; a passcode policy
// then lights the screen, the alert goes, and the lock screen in front follows the tablet again:
// the application it unlocks to stands as the tablet does, not as it stood when the screen went dark.
TEST_F(HTLockedTabletWalkTest, ALockScreenLitByAnotherTurnsWithTheTabletAgain)
{
    ASSERT_NO_FATAL_FAILURE(lockWithAnApplicationInFrontAt4());
    auto lock = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(lock->isUILocked());
    auto alert = std::make_shared<HTWalkCardAlert>();
    ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
    runTransitions();
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(1);
    runTransitions();
    HTPressLockButton();
    runTransitions();
    auto lockScreenController = lock->lockScreenViewController();
    ASSERT_TRUE(lockScreenController->isInScreenOffMode());
    ASSERT_FALSE(hearth()->wantsOrientationEvents());

    // The device-management service writes a policy: the idle timers start again and light the screen.
    auto profile = MNProfileConnection::sharedConnection();
    profile->setEffectiveValueForSetting(FNValue(120), MNFeatureAutoLockTime);
    profile->notePasscodePolicyChanged();
    runTransitions();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    alert->dismissAlert();
    runTransitions();
    ASSERT_EQ(HTWorkspaceActiveAlert(), lockScreen());
    EXPECT_FALSE(lockScreenController->isInScreenOffMode());
    EXPECT_TRUE(hearth()->wantsOrientationEvents());
    EXPECT_TRUE(lockScreen()->orientationChangedEventsEnabled());

    unlockWithPasscodeOnKeypad(kPasscode);
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kTurningApp));
    EXPECT_EQ(app(kTurningApp)->currentInterfaceOrientation(), 1);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 1);
    picture("unlocked-after-a-lit-lock-screen");
}

// The lock button darkens the screen and the tablet turns in the dark; the home button lights it
// (the dark panel takes no finger) and the passcode typed unlocks: the application comes back
// standing as the tablet does, not as it stood when the screen went dark.
TEST_F(HTLockedTabletWalkTest, APasscodeTypedAfterATurnInTheDarkUnlocksToTheTurnedTablet)
{
    ASSERT_NO_FATAL_FAILURE(lockWithAnApplicationInFrontAt4());
    auto manager = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(manager->isUILocked());
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(1);
    runTransitions();
    HTClickHomeButton();
    runTransitions();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());

    unlockWithPasscodeOnKeypad(kPasscode);
    ASSERT_FALSE(manager->isUILocked());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kTurningApp));
    EXPECT_EQ(app(kTurningApp)->currentInterfaceOrientation(), 1);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 1);
    picture("unlocked-after-a-turn-in-the-dark");
}

} // namespace
