#include "bulletins/HTBulletinWindowController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "core/Hearth.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSOrientationSimulation.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSEventFocusManager.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenBatteryChargingView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTLoginAppContainerView.h"
#include "login/HTLoginAppContainerViewController.h"
#include "login/HTUserSessionController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "ports/MPClient.h"
#include "power/PMSPowerSimulation.h"
#include "services/HTMachServices.h"
#include "services/HTServicePeers.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "stagehand/SHSceneSettings.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLoginApplication.h"
#include "support/HTTestPlugins.h"
#include "thermal/THThermal.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

// A shared demo tablet booted into its login session, with the login application installed.
class HTLoginWindowTest : public HTShellTestCase {
protected:
    HTLoginWindowTest() : HTShellTestCase("demo-tablet")
    {
        auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        plist->set("UserSessions", FNValue::dictionary({{"MultiUser", true}, {"LoginSession", true}}));
        writePlist("/device.plist", *plist);
        writePlist("/Applications/LoginUI.app/Info.plist", HTTestLoginApplication::infoPlist());
    }
    static std::shared_ptr<HTLoginAppContainerViewController> loginWindow()
    {
        return HTLockScreenManager::sharedInstance()->loginWindowIfExists();
    }
    static std::shared_ptr<HTLoginAppContainerView> containerView() { return loginWindow()->loginContainerView(); }
    // Waits until the login window shows the login application's content.
    void waitForContent()
    {
        waitFor([] {
            auto window = loginWindow();
            return window && window->hostedAppView() && window->loginContainerView()->contentView() == window->hostedAppView();
        });
    }
    static bool statusBarHiddenForLogin()
    {
        for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
            if (assertion->reason() == "login" && assertion->level() == 9 && assertion->statusBarHidden())
                return true;
        return false;
    }
    static void setCharging(bool charging)
    {
        PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(
            FNValue::dictionary({{"CurrentCapacity", 37}, {"MaxCapacity", 100}, {"ExternalConnected", charging},
                                 {"ExternalChargeCapable", charging}, {"IsCharging", charging}}));
    }
};

} // namespace

// The login session's lock screen is the login window: it hosts the login application, hides
// the status bar at the top level, gives the keyboard to the login application and never
// unlocks, whatever asks.
TEST_F(HTLoginWindowTest, HostsTheLoginApplicationAndNeverUnlocks)
{
    boot();
    waitForContent();
    auto window = loginWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(HTWorkspaceActiveAlert(), window);
    EXPECT_EQ(HTLockScreenManager::sharedInstance()->lockScreenViewController(), window);
    EXPECT_EQ(window->hostedAppBundleID(), std::optional<std::string>("com.varnel.LoginUI"));
    EXPECT_NE(HTTestLoginApplication::scene(), nullptr);
    EXPECT_TRUE(statusBarHiddenForLogin());
    EXPECT_FALSE(window->showsHearthStatusBar());
    auto target = KLSEventFocusManager::sharedInstance()->keyboardFocusTargetForDisplay("main");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->pid(), HTTestLoginApplication::process()->pid());

    auto manager = HTLockScreenManager::sharedInstance();
    for (int source : {0, 2, 3, 15}) {
        SCOPED_TRACE(source);
        manager->unlockUIFromSourceWithOptions(source, FNValue());
        runTransitions();
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_EQ(HTWorkspaceActiveAlert(), window);
        EXPECT_FALSE(window->isPasscodeLockVisible());
    }
    EXPECT_FALSE(window->canBeUIUnlocked());
    EXPECT_FALSE(window->requiresPasscodeInputForUIUnlockFromSourceWithOptions(0, FNValue()));
    EXPECT_TRUE(window->suppressesControlCenter());
    EXPECT_EQ(window->sceneHoster()->contentView(), containerView()->contentView());
}

// The start a logout leaves behind: the shell comes back in the login session with the frozen
// "logout" overlay on screen; it fades over black into the login window, which hosts the login
// application, and no overlay is left.
TEST_F(HTLoginWindowTest, AfterALogoutTheShellComesBackIntoTheLoginWindow)
{
    auto overlay = KLSServerSimulation::sharedInstance()->display()->showRenderOverlay("logout", "main");
    overlay->freeze();
    boot();
    runTransitions();
    advance(1.1);
    runTransitions();
    waitForContent();
    EXPECT_TRUE(overlay->isDismissed());
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"), nullptr);
    EXPECT_EQ(HTWorkspaceActiveAlert(), loginWindow());
    EXPECT_NE(HTTestLoginApplication::process(), nullptr);
    HTRenderScreenToTestImage("login-window-tablet", 0.5);
}

// What the login application publishes becomes the shell's: the lock screen's idle timer for
// mode 1, the status bar's user name, and the rotation lock for mode 1 only.
TEST_F(HTLoginWindowTest, FollowsTheLoginApplication)
{
    boot();
    waitForContent();
    auto window = loginWindow();
    EXPECT_EQ(window->idleTimerMode(), 0);
    EXPECT_FALSE(window->wantsLockScreenIdleTimer());
    // The scene starts with mode 1; the login application turns it off, then on.
    HTTestLoginApplication::publish([](HTSUILoginUISceneClientSettings& settings) { settings.setIdleTimerMode(0); });
    runUntilIdle();
    EXPECT_EQ(window->idleTimerMode(), 0);
    ASSERT_TRUE(HTTestLoginApplication::publish([](HTSUILoginUISceneClientSettings& settings) {
        settings.setIdleTimerMode(1);
        settings.setStatusBarUserNameOverride("Ava Lindqvist");
        settings.setRotationMode(1);
    }));
    runUntilIdle();
    EXPECT_EQ(window->idleTimerMode(), 1);
    EXPECT_TRUE(window->wantsLockScreenIdleTimer());
    EXPECT_EQ(std::string(HTStatusBarStateAggregator::sharedInstance()->_statusBarData().personName), "Ava Lindqvist");
    auto orientationLock = HTOrientationLockManager::sharedInstance();
    EXPECT_TRUE(orientationLock->lockOverrideEnabled());

    HTTestLoginApplication::publish([](HTSUILoginUISceneClientSettings& settings) {
        settings.setRotationMode(2);
        settings.setIdleTimerMode(0);
    });
    runUntilIdle();
    EXPECT_FALSE(orientationLock->lockOverrideEnabled());
    EXPECT_FALSE(window->wantsLockScreenIdleTimer());
}

// Turning the tablet turns the login scene with the login window, so the login application
// lays itself out for the new orientation.
TEST_F(HTLoginWindowTest, ARotationReachesTheLoginScene)
{
    boot();
    waitForContent();
    auto scene = HTTestLoginApplication::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->settings()->interfaceOrientation(), 1);
    for (int orientation : {3, 4, 1}) {
        SCOPED_TRACE(orientation);
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        runTransitions();
        EXPECT_EQ(scene->settings()->interfaceOrientation(), orientation);
    }
}

// The centres' own edge gestures never come up over the login window, unless the control
// centre is forced on: then the control centre alone may.
TEST_F(HTLoginWindowTest, NoSystemGesturePresentsOverIt)
{
    boot();
    waitForContent();
    auto window = loginWindow();
    auto controlCenter = HTControlCenterController::sharedInstance();
    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    EXPECT_FALSE(window->isSystemGesturePermittedForPresentingController(controlCenter.get()));
    EXPECT_FALSE(window->isSystemGesturePermittedForPresentingController(notificationCenter.get()));
    EXPECT_FALSE(controlCenter->allowShowTransitionSystemGesture());
    EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->allowsShowNotificationsSystemGesture());

    HTDefaults::localDefaults()->controlCenterDefaults()->setShouldAlwaysBeEnabled(true);
    EXPECT_TRUE(window->isSystemGesturePermittedForPresentingController(controlCenter.get()));
    EXPECT_FALSE(window->isSystemGesturePermittedForPresentingController(notificationCenter.get()));
    EXPECT_TRUE(controlCenter->allowShowTransitionSystemGesture());
    EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->allowsShowNotificationsSystemGesture());
}

// A device put into lost mode while at the login window shows the lost-device plug-in there over
// the login application, whose content hides until the plug-in asks to go; no other plug-in name
// is shown.
TEST_F(HTLoginWindowTest, LostModeShowsItsPluginOverTheLoginApplication)
{
    boot();
    waitForContent();
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin(HTLockScreenLostModePluginName);
    auto window = loginWindow();
    window->enableLockScreenBundleWithNameActivationContext("SomeOtherLockScreen", FNValue());
    EXPECT_EQ(window->pluginWrapperViewController(), nullptr);

    LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(true);
    FCNotifyCenter::sharedInstance()->post(kLostModeChangedNotification);
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isInLostMode());
    auto wrapper = window->pluginWrapperViewController();
    ASSERT_NE(wrapper, nullptr);
    const auto plugin = plugins.made(HTLockScreenLostModePluginName);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(wrapper->plugin(), plugin);
    EXPECT_EQ(containerView()->pluginView(), wrapper->view());
    EXPECT_EQ(plugin->view()->superview(), wrapper->view());
    EXPECT_DOUBLE_EQ(wrapper->view()->alpha(), 1);
    EXPECT_DOUBLE_EQ(containerView()->contentView()->alpha(), 0);
    EXPECT_EQ(HTWorkspaceActiveAlert(), window);

    // Asked again while it shows, nothing changes.
    window->enableLockScreenBundleWithNameActivationContext(HTLockScreenLostModePluginName, FNValue());
    EXPECT_EQ(window->pluginWrapperViewController(), wrapper);

    FNNotificationCenter::defaultCenter()->postNotificationName(HTAwayViewPluginWantsToDisableNotification, plugin);
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(window->pluginWrapperViewController(), nullptr);
    EXPECT_EQ(containerView()->pluginView(), nullptr);
    EXPECT_EQ(wrapper->parentViewController(), nullptr);
    EXPECT_DOUBLE_EQ(containerView()->contentView()->alpha(), 1);
    EXPECT_TRUE(containerView()->contentHiddenRequesters().empty());
}

// A peer's request to show or take away a lock-screen plug-in reaches the lock screen in use,
// the login window, which takes the lost-device plug-in and ignores any other.
TEST_F(HTLoginWindowTest, APeersPluginRequestReachesTheLoginWindow)
{
    boot();
    waitForContent();
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin(HTLockScreenLostModePluginName);
    auto peer = HTStartEntitledDaemon("com.varnel.findmy", {})->auditToken();
    const auto request = [&](bool enable, const std::string& name) {
        auto pending = MPClient(peer).send(
            kHTMainServiceName, MPRequestBuilder(2000029).uint8(enable).string(name).propertyList(FNValue::dictionary({})).build());
        ASSERT_EQ(pending.sendResult, kMPSuccess);
        std::optional<MPReply> reply;
        for (int turn = 0; turn < 2000 && pending.replyPort && !reply; ++turn) {
            runUntilIdle();
            reply = pending.wait(turn ? 0.005 : 0);
        }
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), 0);
        advance(0.6);
        runUntilIdle();
    };
    auto window = loginWindow();

    request(true, "SomeOtherLockScreen");
    EXPECT_EQ(window->pluginWrapperViewController(), nullptr);
    request(true, HTLockScreenLostModePluginName);
    auto wrapper = window->pluginWrapperViewController();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->plugin(), plugins.made(HTLockScreenLostModePluginName));
    EXPECT_EQ(containerView()->pluginView(), wrapper->view());
    EXPECT_DOUBLE_EQ(containerView()->contentView()->alpha(), 0);
    EXPECT_EQ(HTWorkspaceActiveAlert(), window);

    request(false, HTLockScreenLostModePluginName);
    EXPECT_EQ(window->pluginWrapperViewController(), nullptr);
    EXPECT_DOUBLE_EQ(containerView()->contentView()->alpha(), 1);
}

// A login application that ends is launched again and its new content shown.
TEST_F(HTLoginWindowTest, AnEndedSceneRelaunches)
{
    boot();
    waitForContent();
    auto firstScene = HTTestLoginApplication::scene();
    auto firstContent = containerView()->contentView();
    HTTestLoginApplication::crash();
    runUntilIdle();
    waitFor([&] { return HTTestLoginApplication::scene() && HTTestLoginApplication::scene() != firstScene; });
    waitForContent();
    EXPECT_NE(containerView()->contentView(), firstContent);
    EXPECT_TRUE(log_.contains("Login scene deactivated with error, relaunching it"));
}

// A login application that cannot start is tried again after 1 s, then 2 s, 4 s ... up to 30 s,
// not on every turn of the main queue; once it starts, its content shows.
TEST_F(HTLoginWindowTest, AFailedLaunchIsRetriedLessAndLessOften)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kHTLoginAppBundleIdentifier,
                                                                             SHSimulatedLaunchBehavior::FailLaunch);
    boot();
    auto window = loginWindow();
    ASSERT_NE(window, nullptr);
    std::vector<double> delays;
    // Each planned wait, as a failure plans it: the clock moves on until the next try fails again.
    for (int step = 0; step < 4 * 120 && delays.size() < 7; ++step) {
        if (log_.countContaining("Failed to activate login scene, retrying") > delays.size())
            delays.push_back(window->pendingRetryDelay());
        advance(0.25);
        runUntilIdle();
    }
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 16, 30, 30}));
    EXPECT_TRUE(log_.contains("Failed to activate login scene, retrying"));
    EXPECT_EQ(containerView()->contentView(), nullptr);

    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kHTLoginAppBundleIdentifier,
                                                                             SHSimulatedLaunchBehavior::Normal);
    advance(31);
    waitForContent();
    EXPECT_EQ(window->pendingRetryDelay(), 0);
}

// The charge (150 points high, fading in over 0.25 s) and the too-hot warning each hide the
// login application's content; it comes back only once both have gone.
TEST_F(HTLoginWindowTest, ChargingAndTheWarningHideTheContentUntilBothGo)
{
    boot();
    waitForContent();
    auto window = loginWindow();
    auto content = containerView()->contentView();
    HTBacklightController::sharedInstance()->turnOnScreenFullyWithBacklightSource(0);
    runUntilIdle();
    setCharging(true);
    runUntilIdle();
    advance(0.6);
    runUntilIdle();
    auto charging = window->batteryChargingViewController();
    ASSERT_NE(charging, nullptr);
    auto chargingView = containerView()->batteryChargingView();
    ASSERT_NE(chargingView, nullptr);
    containerView()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(chargingView->frame().size.height, 150);
    EXPECT_DOUBLE_EQ(chargingView->frame().size.width, containerView()->bounds().size.width);
    EXPECT_DOUBLE_EQ(chargingView->alpha(), 1);
    EXPECT_DOUBLE_EQ(content->alpha(), 0);
    HTRenderScreenToTestImage("login-window-charging", 0.5);

    auto viewBefore = containerView();
    THThermalSimulateLevel(35);
    advance(1);
    runTransitions();
    EXPECT_EQ(containerView(), viewBefore);
    EXPECT_EQ(containerView()->contentView(), content);
    ASSERT_NE(window->thermalWarningViewController(), nullptr);
    EXPECT_TRUE(window->isShowingOverheatUI());
    EXPECT_EQ(containerView()->contentHiddenRequesters(), (std::set<std::string>{"ChargingView", "ThermalTrap"})) << [&] {
        std::string text;
        for (const auto& line : log_.lines())
            if (line.find("Login window") != std::string::npos || line.find("xception") != std::string::npos ||
                line.find("ssert") != std::string::npos || line.find("rror") != std::string::npos)
                text += line + "\n";
        return text;
    }();

    THThermalSimulateLevel(10);
    advance(1);
    runTransitions();
    EXPECT_EQ(window->thermalWarningViewController(), nullptr);
    EXPECT_EQ(containerView()->thermalWarningView(), nullptr);
    EXPECT_DOUBLE_EQ(content->alpha(), 0) << "the charge still shows";

    // The charge fades out by itself after a while.
    advance(6);
    runUntilIdle();
    EXPECT_EQ(window->batteryChargingViewController(), nullptr);
    EXPECT_EQ(containerView()->batteryChargingView(), nullptr);
    EXPECT_DOUBLE_EQ(content->alpha(), 1);
    setCharging(false);
    runUntilIdle();
}

// The container view's own rules: a requester counts once, a new content view arriving while
// something hides the content stays invisible, and the warning makes a plug-in transparent.
TEST(HTLoginAppContainerViewTest, RequestersAndTheWarningOverThePlugin)
{
    auto view = std::make_shared<HTLoginAppContainerView>(FNRect::make(0, 0, 768, 1024));
    view->setContentHiddenForRequester(true, kHTLoginContainerPluginRequester);
    view->setContentHiddenForRequester(true, kHTLoginContainerPluginRequester);
    auto content = std::make_shared<PWView>(FNRect{});
    view->setContentView(content);
    EXPECT_DOUBLE_EQ(content->alpha(), 0);
    view->setContentHiddenForRequester(true, kHTLoginContainerChargingRequester);
    view->setContentHiddenForRequester(false, kHTLoginContainerPluginRequester);
    EXPECT_DOUBLE_EQ(content->alpha(), 0);
    view->setContentHiddenForRequester(false, kHTLoginContainerChargingRequester);
    EXPECT_DOUBLE_EQ(content->alpha(), 1);

    auto plugin = std::make_shared<PWView>(FNRect{});
    view->setPluginView(plugin);
    EXPECT_DOUBLE_EQ(plugin->alpha(), 1);
    auto warning = std::make_shared<PWView>(FNRect{});
    view->setThermalWarningView(warning);
    EXPECT_DOUBLE_EQ(plugin->alpha(), 0);
    view->setThermalWarningView(nullptr);
    EXPECT_DOUBLE_EQ(plugin->alpha(), 1);
    EXPECT_EQ(warning->superview(), nullptr);
    view->layoutIfNeeded();
    EXPECT_EQ(plugin->frame(), view->bounds());
    EXPECT_EQ(content->frame(), view->bounds());
}

namespace {

// A shared demo tablet in an ordinary user session whose local defaults force the login window.
class HTForcedLoginWindowTest : public HTLoginWindowTest {
protected:
    HTForcedLoginWindowTest()
    {
        auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        plist->set("UserSessions", FNValue::dictionary({{"MultiUser", true}, {"User", "ava"}, {"UserType", 0}}));
        writePlist("/device.plist", *plist);
        writePlist("/home/Library/Preferences/com.varnel.hearth.plist", FNValue::dictionary({{"HTForceLoginWindow", true}}));
    }
};

} // namespace

// With "HTForceLoginWindow" set the lock screen of a user session is the login window too.
TEST_F(HTForcedLoginWindowTest, TheLockScreenIsTheLoginWindow)
{
    boot();
    EXPECT_FALSE(Hearth::sharedApplicationIfExists()->userSessionController()->isLoginSession());
    waitForContent();
    EXPECT_EQ(HTWorkspaceActiveAlert(), loginWindow());
    EXPECT_EQ(HTLockScreenManager::sharedInstance()->lockScreenViewController(), loginWindow());
    EXPECT_EQ(HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists(), loginWindow());
}
