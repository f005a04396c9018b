#include "core/HTBootDestination.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTFadeAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "alerts/HTAlertItemsController.h"
#include "core/HTDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFScreenTime.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "device/HTEventRoutingHelpers.h"
#include "keelson/KLSBacklight.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTLoginAppContainerViewController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHSystemApp.h"
#include "telephony/HTCarrierDebuggingAlert.h"
#include "support/HTShellTestCase.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTMainWorkspace.h"
#include "applications/HTApplication.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceRequests.h"

#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "support/SPCrashReportSupport.h"
#include "steward/STSetupAssistant.h"

#include <algorithm>
#include <filesystem>

namespace {

using D = HTBootDestination;

// Every line of the boot decision table, and the order in which the lines are tried.
TEST(HTBootDestination, DecisionTable)
{
    struct Case {
        HTBootDestinationInputs in;
        D expected;
    };
    auto make = [](auto&& set) {
        HTBootDestinationInputs in;
        set(in);
        return in;
    };
    const Case cases[] = {
        {make([](auto& i) { i.loginUser = true; i.passcodeLocked = true; i.inSetup = true; }), D::LockScreenForLoginUser},
        {make([](auto& i) { i.loginOverlay = true; i.blocked = true; i.inSetup = true; }), D::LockScreenThenDismissLoginOverlay},
        {make([](auto& i) { i.loginOverlay = true; i.lostMode = true; }), D::LockScreenThenDismissLoginOverlay},
        {make([](auto& i) { i.loginOverlay = true; i.inSetup = true; }), D::SetupForUserSwitch},
        {make([](auto& i) { i.loginOverlay = true; i.hasRelaunchURL = true; }), D::HomeScreenFromOverlay},
        {make([](auto& i) { i.inSetup = true; i.passcodeLocked = true; }), D::Setup},
        {make([](auto& i) { i.passcodeLocked = true; i.hasRelaunchURL = true; i.dontLockEver = true; }), D::LockScreen},
        {make([](auto& i) { i.hasRelaunchURL = true; i.dontLockEver = true; }), D::RelaunchURL},
        {make([](auto& i) { i.hasRelaunchURL = true; }), D::RelaunchURL},
        {make([](auto&) {}), D::LockScreen},
        {make([](auto& i) { i.dontLockEver = true; }), D::HomeScreen},
        {make([](auto& i) { i.dontLockAfterCrash = true; }), D::HomeScreen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTChooseBootDestination(c.in), c.expected) << HTBootDestinationName(c.expected);
}

class HTBootTest : public HTShellTestCase {
protected:
    // The boot's own decisions, on a phone that locks as it ships to users.
    void SetUp() override
    {
        allowAutoLock();
        FCNotifyCenter::sharedInstance()->clearRecordForTesting();
        KLSServerSimulation::sharedInstance()->resetForTesting();
    }
    std::vector<std::string> postedNames() const
    {
        std::vector<std::string> names;
        // The home screen's visible identifiers, its first saved layout and the screen-time
        // category are announced too; these tests pin the launch's own.
        for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
            if (post.name != "com.varnel.hearth.display-identifiers.changed" &&
                post.name != "com.varnel.hearth.iconStateChanged" && post.name != HTFScreenTimeCategoryNotifyName)
                names.push_back(post.name);
        return names;
    }
    // The launch's own names, in the order posted on the main thread: the home-screen presence
    // is posted from a background queue, so its place among them is not fixed.
    std::vector<std::string> postedNamesInOrder() const
    {
        auto names = postedNames();
        // Posted from a background queue, so in no fixed order with the rest; counted apart.
        for (const char* apart : {kHomescreenUnlocked, kSubstantialTransition, kLockComplete, kLockState})
            std::erase(names, std::string(apart));
        return names;
    }
    int postedCount(const std::string& name) const
    {
        const auto names = postedNames();
        return int(std::count(names.begin(), names.end(), name));
    }
    static constexpr const char* kHomescreenUnlocked = "com.varnel.hearth.homescreenunlocked";
    static constexpr const char* kSubstantialTransition = "com.varnel.mobile.SubstantialTransition";
    static constexpr const char* kLockComplete = "com.varnel.hearth.lockcomplete";
    static constexpr const char* kLockState = "com.varnel.hearthservices.lockstate";
    void setPasscode() { writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}})); }
    bool showsHomeScreen() const
    {
        auto workspace = HTMainWorkspace::_instanceIfExists();
        return workspace && std::dynamic_pointer_cast<HTWorkspaceHomeScreenEntity>(workspace->primaryEntity());
    }
};

// The demo phone boots to the lock screen, its interface locked by the boot lock, and announces
// its start in the documented order, the restored ringer state on the way; the finished-startup
// state is 1 for later clients.
TEST_F(HTBootTest, DemoPhoneBootsToTheLockScreenAndAnnouncesItsStart)
{
    auto complete = std::make_shared<int>(0);
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTBootCompleteNotification", nullptr, nullptr, [complete](const auto&) { ++*complete; });
    boot();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(showsHomeScreen());
    // The lock screen shows its own clock, so the status bar leaves the time out; the lowest
    // wish that the bar shows stands behind every other.
    EXPECT_FALSE(HTMainStatusBarStateProvider::sharedInstance()->isTimeEnabled());
    const auto assertions = HTAppStatusBarSettingsAssertion::validAssertions();
    EXPECT_TRUE(std::ranges::any_of(assertions, [](const auto& assertion) {
        return assertion->reason() == "show on homescreen backstop" && assertion->level() == 0 && !assertion->statusBarHidden();
    }));
    // The ringer's position is published at start and the alert queue publishes that the shell
    // shows no alert of its own. Apart, from a background queue, the boot lock is announced
    // complete with its state, and the boot lock and the lock screen coming to the front tell
    // other processes that the home screen is not in view, and that a substantial transition
    // happened. The mailer is started in the background once the boot has finished.
    EXPECT_EQ(postedNamesInOrder(), (std::vector<std::string>{"HTHearthDidLaunchNotification", "com.varnel.hearth.ringerstate",
                                                              "com.varnel.hearth.showingAlertItem",
                                                              "com.varnel.hearth.bootedcleanly",
                                                              "com.varnel.hearth.finishedstartup",
                                                              "com.varnel.Mailer-launched"}));
    EXPECT_EQ(postedCount(kLockComplete), 1);
    EXPECT_EQ(postedCount(kLockState), 1);
    EXPECT_EQ(postedCount(kHomescreenUnlocked), 2);
    EXPECT_EQ(postedCount(kSubstantialTransition), 1);
    EXPECT_EQ(FCNotifyCenter::sharedInstance()->stateForName(kHomescreenUnlocked), 0u);
    EXPECT_EQ(FCNotifyCenter::sharedInstance()->stateForName("com.varnel.hearth.finishedstartup"), 1u);
    EXPECT_EQ(*complete, 1);
    EXPECT_TRUE(hearth()->hasFinishedLaunching());
    EXPECT_FALSE(hearth()->isDeterminingBootTransition());
    EXPECT_TRUE(log_.contains("Launch step: transition to the boot destination"));
    // The deferred items write the shutdown cookie, which a clean shut-down removes.
    EXPECT_TRUE(HTWorkspaceShutdownCookieExists());
}

// A cookie left by the previous run keeps "bootedcleanly" back; finished-startup still goes out.
TEST_F(HTBootTest, ShutdownCookieOfThePreviousRunKeepsBootedCleanlyBack)
{
    HTWorkspaceWriteShutdownCookie();
    boot();
    // The mailer is started in the background once the boot has finished.
    EXPECT_EQ(postedNamesInOrder(), (std::vector<std::string>{"HTHearthDidLaunchNotification", "com.varnel.hearth.ringerstate",
                                                              "com.varnel.hearth.showingAlertItem",
                                                              "com.varnel.hearth.finishedstartup",
                                                              "com.varnel.Mailer-launched"}));
}

struct CarrierNoticeCase {
    const char* name;
    const char* answer;
    bool notice;
    bool internalDebugging;
};

class HTBootCarrierNoticeTest : public HTBootTest, public testing::WithParamInterface<CarrierNoticeCase> {};

// Two seconds after the launch the shell asks for the carrier-debugging notice: a phone that may
// force debugging information queues it, an internal install turns internal debugging on
// without asking, any other phone does neither.
TEST_P(HTBootCarrierNoticeTest, IsAskedForTwoSecondsAfterLaunch)
{
    const CarrierNoticeCase& c = GetParam();
    if (c.answer)
        setDeviceAnswer(c.answer, true);
    bootIntoFirstTransition();
    auto notices = [] { return HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTCarrierDebuggingAlert>().size(); };
    advance(1.9);
    runUntilIdle();
    EXPECT_EQ(notices(), 0u);
    EXPECT_FALSE(SPInternalDebuggingIsConfigured());
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(notices(), c.notice ? 1u : 0u);
    EXPECT_EQ(SPInternalDebuggingIsConfigured(), c.internalDebugging);
    EXPECT_EQ(HTCarrierDebuggingAlert::haveShownAlert(), c.internalDebugging);
}

INSTANTIATE_TEST_SUITE_P(
    Phones, HTBootCarrierNoticeTest,
    testing::Values(CarrierNoticeCase{"force", "HTCanForceDebuggingInfo", true, false},
                    CarrierNoticeCase{"internal", "InternalBuild", false, true},
                    CarrierNoticeCase{"shipping", nullptr, false, false}),
    [](const testing::TestParamInfo<CarrierNoticeCase>& info) { return std::string(info.param.name); });

// With "never lock" the unlocked phone shows the home screen; a passcode still locks.
TEST_F(HTBootTest, HomeScreenWithoutLockingUnlessPasscodeLocked)
{
    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(true);
    boot();
    EXPECT_TRUE(showsHomeScreen());
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(HTMainStatusBarStateProvider::sharedInstance()->isTimeEnabled()) << "the home screen's bar shows the time";
    EXPECT_FALSE(KLSServerSimulation::sharedInstance()->callsNamedForTesting("KLSHIDServicesAmbientLightSensorEnableAutoBrightness").empty());
}

TEST_F(HTBootTest, PasscodeLockedDeviceBootsToTheLockScreen)
{
    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(true);
    setPasscode();
    boot();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(showsHomeScreen());
}

// A relaunch URL is followed once and consumed, so it never survives into the next boot.
TEST_F(HTBootTest, RelaunchURLIsConsumedOnce)
{
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    boot->setUrlToRelaunchToAfterBoot("maps://pin");
    boot->setRelaunchReason("LanguageChange");
    HTShellTestCase::boot();
    EXPECT_TRUE(log_.contains("Boot destination: relaunch URL"));
    EXPECT_EQ(boot->urlToRelaunchToAfterBoot(), "");
    EXPECT_EQ(boot->relaunchReason(), "");
    // The cover over the opened application starts fading a second later.
    advance(1.0);
    runUntilIdle();
    advance(HTPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings()->overlayInSettings()->duration());
    runUntilIdle();
    EXPECT_FALSE(HTWorkspaceIsRelaunchingToTargetURL());
}

// A relaunch whose launch is declined before any transaction exists (here the preflight refuses,
// as a shut-down waits for the applications to end): the black cover still fades away and the
// relaunch to the URL ends.
TEST_F(HTBootTest, DeclinedRelaunchLaunchStillFadesTheCover)
{
    HTDefaults::localDefaults()->bootDefaults()->setUrlToRelaunchToAfterBoot("maps://pin");
    HTWorkspaceShutDownWhenFinishedTerminating(true);
    HTShellTestCase::boot();
    HTWorkspaceShutDownWhenFinishedTerminating(false);
    EXPECT_TRUE(log_.contains("Boot destination: relaunch URL"));
    advance(HTPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings()->overlayInSettings()->duration());
    runUntilIdle();
    EXPECT_FALSE(HTWorkspaceIsRelaunchingToTargetURL());
    for (const auto& window : PWWindow::allWindows())
        EXPECT_FALSE(!window->isHidden() && window->windowLevel() == PWHUDWindowLevel + 1 && window->alpha() > 0)
            << window->description();
}

// After a language relaunch the boot says so once, and clears the mark.
TEST_F(HTBootTest, LanguageRelaunchIsAnnouncedOnce)
{
    HTDefaults::localDefaults()->bootDefaults()->setRestartForLanguageChanged(true);
    boot();
    auto names = postedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "com.varnel.hearth.finishedstartup.afterlanguagechange"), 1);
    EXPECT_FALSE(hearth()->launchedAfterLanguageRestart());
}

// A logout overlay left for a real user goes at once; a login overlay shows the home screen from
// the overlay and the user transition ends with that transition.
TEST_F(HTBootTest, UserSwitchOverlays)
{
    auto simulation = KLSServerSimulation::sharedInstance();
    auto logout = simulation->display()->showRenderOverlay("logout", "main");
    boot();
    EXPECT_TRUE(logout->isDismissed());
    EXPECT_DOUBLE_EQ(logout->dismissalDuration(), 0.5);
    EXPECT_FALSE(hearth()->launchedForUserTransition());
}

TEST_F(HTBootTest, LoginOverlayForARealUserGoesHomeFromTheOverlay)
{
    auto login = KLSServerSimulation::sharedInstance()->display()->showRenderOverlay("login", "main");
    boot();
    EXPECT_TRUE(log_.contains("Boot destination: home screen from an overlay"));
    EXPECT_TRUE(showsHomeScreen());
    EXPECT_FALSE(hearth()->launchedForUserTransition());
}

// A real user booted with the login overlay into setup gets the setup for a user switch: the
// boot leaves the overlay up, the zoom into the setup assistant puts a snapshot of it in its
// place once the assistant is up (so it goes at once, not faded), and the user transition goes on.
TEST_F(HTBootTest, LoginOverlayIntoSetupGoesWithTheZoom)
{
    auto setup = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
    setup->setBoolForKey(false, kSTSetupDoneKey);
    ASSERT_TRUE(setup->synchronize());
    auto login = KLSServerSimulation::sharedInstance()->display()->showRenderOverlay("login", "main");
    boot();
    EXPECT_TRUE(log_.contains("Boot destination: setup for a user switch"));
    EXPECT_TRUE(login->isDismissed());
    EXPECT_DOUBLE_EQ(login->dismissalDuration(), 0);
    EXPECT_TRUE(hearth()->launchedForUserTransition());
}

// The login user booting with the logout overlay up gets the lock screen, flagged for the user
// switch, fading the overlay; the user transition ends 0.4 s later.
TEST_F(HTBootTest, LoginUserWithLogoutOverlay)
{
    // A shared device in its login session.
    FNValue description = *FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    description.set("UserSessions", FNValue::dictionary({{"MultiUser", true}, {"LoginSession", true}}));
    writePlist("/device.plist", description);
    DQReloadAnswersForTesting();
    auto logout = KLSServerSimulation::sharedInstance()->display()->showRenderOverlay("logout", "main");
    boot();
    EXPECT_TRUE(log_.contains("Boot destination: lock screen for the login user"));
    // The user-switch flag went with the lock screen's activation (an alert's activation settings
    // last only until it is up).
    // The login session's lock screen is the login window.
    auto loginWindow = HTLockScreenManager::sharedInstance()->loginWindowIfExists();
    ASSERT_NE(loginWindow, nullptr);
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(loginWindow));
    EXPECT_FALSE(loginWindow->boolForActivationSetting(42));
    // The fade into the login window takes the overlay over.
    EXPECT_TRUE(logout->isDismissed());
    EXPECT_DOUBLE_EQ(logout->dismissalDuration(), 0.5);
    EXPECT_TRUE(hearth()->launchedForUserTransition());
    advance(0.4);
    EXPECT_FALSE(hearth()->launchedForUserTransition());
}

// The first backlight of a boot: off behind a closed smart cover; after a dark boot the screen
// stays as the server has it and the release adopts that factor.
TEST_F(HTBootTest, InitialBacklight)
{
    KLSServerSimulation::sharedInstance()->switches()->setSmartCoverClosed(true);
    boot();
    EXPECT_FLOAT_EQ(HTGetRequestedBacklightFactor(), 0.0f);
}

TEST_F(HTBootTest, DarkBootAdoptsTheServersBacklight)
{
    KLSServerSimulation::sharedInstance()->backlight()->setFactorWithFadeDuration(0.25f, 0);
    SHCreateSystemApplicationInitialScene();
    auto shell = std::make_shared<Hearth>();
    shell->setBootedDarkForTesting(true);
    shell->setDelegate(shell);
    PWApplication::setSharedApplication(shell);
    shell->_finishLaunching();
    EXPECT_FLOAT_EQ(HTGetRequestedBacklightFactor(), -1.0f);
    runUntilIdle();
    EXPECT_FLOAT_EQ(HTGetRequestedBacklightFactor(), 0.25f);
}

// A device that was never set up boots into the setup assistant behind the logo window, which
// goes once the assistant is in front; locked, with the launch work deferred until setup completes.
TEST_F(HTBootTest, DeviceNotSetUpBootsIntoSetup)
{
    std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
    int logoShows = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTWorkspaceDidShowSetupLogoNotification, nullptr, nullptr, [&](const std::shared_ptr<FNNotification>&) { ++logoShows; });
    boot();
    EXPECT_TRUE(log_.contains("Boot destination: setup"));
    auto entity = std::dynamic_pointer_cast<HTWorkspaceApplication>(HTMainWorkspace::sharedInstance()->primaryEntity());
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->application()->bundleIdentifier(), "com.varnel.mauvelsteward");
    EXPECT_TRUE(entity->boolForActivationSetting(8));
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(log_.contains("Performing the deferred launch work"));
    EXPECT_EQ(logoShows, 1);
    EXPECT_FALSE(HTWorkspaceIsSetupLogoWindowVisible());
    const auto names = postedNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "com.varnel.hearth.setupsnapshotremoved"), names.end());
}

// Right after a language change made in setup the device comes back into setup unlocked and
// without the logo window, also once the assistant has launched; the marks of that relaunch are
// consumed on disk by this boot.
TEST_F(HTBootTest, SetupAfterALanguageRelaunchStaysUnlockedOnce)
{
    std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
    auto saved = HTDefaults::localDefaults()->bootDefaults();
    saved->setRestartForLanguageChanged(true);
    saved->setRestartForLanguageSetup(true);
    saved->setRestartForLanguageWhileLocked(false);
    HTDefaults::localDefaults()->synchronizeDefaults();
    boot();
    advance(5.0);
    EXPECT_TRUE(log_.contains("Boot destination: setup"));
    auto entity = std::dynamic_pointer_cast<HTWorkspaceApplication>(HTMainWorkspace::sharedInstance()->primaryEntity());
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->application()->bundleIdentifier(), "com.varnel.mauvelsteward");
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->hasUIEverBeenLocked());
    for (const auto& window : PWWindow::allWindows())
        EXPECT_FALSE(!window->isHidden() && window->windowLevel() > PWHUDWindowLevel);
    EXPECT_TRUE(hearth()->isRestartForLanguageSetup());
    // What a fresh process reads back: the marks are gone.
    HTLocalDefaults reread;
    EXPECT_FALSE(reread.bootDefaults()->restartForLanguageSetup());
    EXPECT_FALSE(reread.bootDefaults()->restartForLanguageWhileLocked());
}

// A language change made while locked relaunches into a locked device, in setup too.
TEST_F(HTBootTest, LanguageRelaunchWhileLockedLocksTheSetup)
{
    std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
    auto saved = HTDefaults::localDefaults()->bootDefaults();
    saved->setRestartForLanguageChanged(true);
    saved->setRestartForLanguageWhileLocked(true);
    boot();
    advance(5.0);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// A device with the store-demonstration application installed goes into it after the boot,
// unlocked.
TEST_F(HTBootTest, StoreDemoApplicationLaunchesAfterTheBoot)
{
    FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Notes.app/Info.plist");
    info.set("FCBundleIdentifier", "com.varnel.ist.storvane");
    info.set("FCBundleExecutable", "StoreDemo");
    info.set("FCBundleName", "StoreDemo");
    writePlist("/Applications/StoreDemo.app/Info.plist", info);
    boot();
    // The unlock into it, then its launch: the shell is at rest once both transitions have ended.
    runTransitions();
    auto entity = std::dynamic_pointer_cast<HTWorkspaceApplication>(HTMainWorkspace::sharedInstance()->primaryEntity());
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->application()->bundleIdentifier(), "com.varnel.ist.storvane");
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
}

} // namespace
