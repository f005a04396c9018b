#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "applications/HTDeactivationSettings.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "hearthservices/HTSLocalNotificationArchiving.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "homescreen/root/HTSearchBackdropView.h"
#include "homescreen/root/HTSearchBlurEffectView.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "postwall/POBulletin.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationPlaceholder.h"
#include "stagehand/SHScene.h"
#include "toolkit/PWFetchContentInBackgroundAction.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"
#include "core/HTUserAgent.h"
#include "device/HTBacklightController.h"
#include "device/HTWiFiManager.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUIUserAgent.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "support/HTTestPlugins.h"

#include <gtest/gtest.h>

#include <exception>
#include <thread>

namespace {

constexpr const char* kAgentNotes = "com.varnel.notes";
constexpr const char* kAgentRefusal =
    "_openApplication:withURL:fromSource:animated:options:: Can't open (null) when device is locked, passcode locked or blocked.";

// The user agent of the booted demo phone (no passcode set), installed at launch.
class HTUserAgentTest : public HTUnlockedShellTestCase {
protected:
    static std::shared_ptr<HTUserAgent> agent() { return HTUserAgent::sharedUserAgent(); }
    // A flag of the activation the launch started.
    static bool activatedWith(int key)
    {
        auto transaction = HTMainWorkspace::sharedInstance()->currentTransaction();
        auto entity = transaction ? transaction->transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary)
                                  : nullptr;
        return entity && entity->boolForActivationSetting(key);
    }
    void lock()
    {
        // A lock waits for the unlock's transition to end.
        runTransitions();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runUntilIdle();
    }
};

} // namespace

// The launch installed the one user agent.
TEST_F(HTUserAgentTest, InstalledAtLaunch)
{
    EXPECT_EQ(HTUIGetUserAgent(), std::static_pointer_cast<HTUIUserAgent>(agent()));
    EXPECT_TRUE(agent()->hearthIsActive());
    EXPECT_TRUE(agent()->applicationInstalledForDisplayID(kAgentNotes));
    EXPECT_FALSE(agent()->applicationInstalledForDisplayID("com.example.none"));
}

// Locked without a passcode: the assistant and the car may launch over the lock screen; a banner,
// the notification centre's button or a plug-in may not, and the refusal is logged.
TEST_F(HTUserAgentTest, LockedLaunchesBySource)
{
    struct Case {
        int source;
        bool launches;
    };
    for (const Case& c : {Case{4, true}, Case{6, true}, Case{3, false}, Case{5, false}, Case{1, false}, Case{0, false}}) {
        // A launch over the lock screen takes it away, so each case locks anew.
        lock();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        log_.clear();
        EXPECT_EQ(agent()->launchApplicationFromSourceWithDisplayIDOptions(c.source, kAgentNotes, FNValue()), c.launches)
            << c.source;
        EXPECT_EQ(log_.contains(kAgentRefusal), !c.launches) << c.source;
        runUntilIdle();
    }
}

// Asked to unlock, a banner's launch unlocks a device without a passcode and launches.
TEST_F(HTUserAgentTest, AllowUnlockUnlocksAndLaunches)
{
    lock();
    EXPECT_TRUE(agent()->launchFromSourceWithURLBundleIDAllowUnlock(3, std::nullopt, std::string(kAgentNotes), true));
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(app(kAgentNotes)->boolForActivationSetting(HTActivationSettingFromBanner));
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kAgentNotes));
}

// Each bulletin origin sets its flags; origin 6 sets both the list's and the lock screen's.
TEST_F(HTUserAgentTest, BulletinOriginsSetTheirFlags)
{
    struct Case {
        int origin;
        bool fromList;
        bool fromLocked;
        bool fromBanner;
    };
    for (const Case& c : {Case{6, true, true, false}, Case{1, true, false, false}, Case{4, false, true, false},
                          Case{3, false, false, true}}) {
        auto notes = app(kAgentNotes);
        notes->clearActivationSettings();
        EXPECT_TRUE(agent()->launchFromBulletinWithURLBundleIDAllowUnlockAnimateLaunchOrigin(std::nullopt, std::string(kAgentNotes),
                                                                                            false, true, c.origin));
        EXPECT_EQ(activatedWith(HTActivationSettingFromBulletinList), c.fromList) << c.origin;
        EXPECT_EQ(activatedWith(HTActivationSettingFromLocked), c.fromLocked) << c.origin;
        EXPECT_EQ(activatedWith(HTActivationSettingFromBanner), c.fromBanner) << c.origin;
        runTransitions();
        HTWorkspaceActivateHearth();
        runTransitions();
    }
}

// A URL can always launch as far as the question goes; the launch itself needs its application.
TEST_F(HTUserAgentTest, URLLaunchQuestionsAndAnswers)
{
    EXPECT_TRUE(agent()->canLaunchFromSourceWithURLBundleID(2, std::string("unknown:thing"), std::nullopt));
    EXPECT_FALSE(agent()->launchApplicationFromSourceWithURLOptions(2, "unknown:thing", FNValue()));
    EXPECT_FALSE(agent()->canLaunchFromSourceWithURLBundleID(2, std::nullopt, std::string("com.example.none")));
}

// A chosen notification's bulletin opens its application with the notification handed over: the
// push's payload, or the local notification with the action chosen and the user's response; the
// origin's flag and the launch image go with it. A bulletin of no application opens nothing.
TEST_F(HTUserAgentTest, PushAndLocalBulletinsHandTheirNotificationOver)
{
    const auto received = [] {
        auto scene = app(kAgentNotes)->mainScene();
        return scene ? scene->receivedActions() : std::vector<std::shared_ptr<PWAction>>();
    };
    auto local = std::make_shared<POBulletin>();
    local->setSectionID(kAgentNotes);
    local->setContext(FNValue::dictionary(
        {{kPOBulletinContextLocalNotificationKey, HTSLocalNotificationArchive(UESLocalNotification("buy-milk", std::nullopt))},
         {kPOBulletinContextLaunchImageKey, "Default-Reminder"}}));
    EXPECT_TRUE(agent()->launchFromPushOrLocalBulletinActionIdentifierUserResponseOrigin(
        local, std::string("done"), FNValue::dictionary({{"text", "bought"}}), 3));
    EXPECT_TRUE(activatedWith(HTActivationSettingFromBanner));
    EXPECT_EQ(app(kAgentNotes)->objectForActivationSetting(HTActivationSettingLaunchImageName).stringValue(), "Default-Reminder");
    runTransitions();
    ASSERT_EQ(received().size(), 1u);
    auto handed = std::dynamic_pointer_cast<PWHandleLocalNotificationAction>(received().front());
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->notification()->identifier(), "buy-milk");
    EXPECT_EQ(handed->action(), "done");
    EXPECT_EQ(handed->userResponse()["text"].stringValue(), "bought");

    HTWorkspaceActivateHearth();
    runTransitions();
    auto push = std::make_shared<POBulletin>();
    push->setSectionID(kAgentNotes);
    push->setContext(FNValue::dictionary({{kPOBulletinContextRemoteNotificationKey, FNValue::dictionary({{"note", 7}})}}));
    EXPECT_TRUE(agent()->launchFromPushOrLocalBulletinActionIdentifierUserResponseOrigin(push, std::nullopt, FNValue(), 1));
    EXPECT_TRUE(activatedWith(HTActivationSettingFromBulletinList));
    runTransitions();
    auto payload = std::dynamic_pointer_cast<PWHandleRemoteNotificationAction>(received().back());
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->payload()["note"].integerValue(), 7);
    EXPECT_EQ(payload->action(), "");

    auto stranger = std::make_shared<POBulletin>();
    stranger->setSectionID("com.example.none");
    EXPECT_FALSE(agent()->launchFromPushOrLocalBulletinActionIdentifierUserResponseOrigin(stranger, std::nullopt, FNValue(), 1));
}

// A call's application opens without its animation; an animated URL carries the timing of the
// others' suspension, and a scale is ignored with a log line; a URL of no application opens
// nothing.
TEST_F(HTUserAgentTest, CallAndAnimatedURLLaunches)
{
    EXPECT_FALSE(agent()->launchDisplayWithURLForCallSender("unknown:thing", true, nullptr));
    EXPECT_TRUE(agent()->launchDisplayWithURLForCallSender("maps://?q=harbour", true, nullptr));
    EXPECT_TRUE(activatedWith(HTActivationSettingNoAnimate));
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app("com.varnel.Maps"));
    HTWorkspaceActivateHearth();
    runTransitions();

    agent()->openURLAnimateInScaleStartDurationAnimateOut("maps://?q=quay", true, 2.0f, 0.25, 0.5f, true);
    EXPECT_TRUE(log_.contains("openURL:animateIn:scale:start:duration:animateOut: -- scale will now be ignored."));
    EXPECT_TRUE(activatedWith(HTActivationSettingAnimateOthersSuspension));
    auto maps = app("com.varnel.Maps");
    EXPECT_DOUBLE_EQ(maps->objectForActivationSetting(HTActivationSettingAnimationDurationForOthersSuspension).doubleValue(), 0.5);
    EXPECT_DOUBLE_EQ(maps->objectForActivationSetting(HTActivationSettingAnimationStartForOthersSuspension).doubleValue(), 0.25);
    EXPECT_TRUE(maps->boolForDeactivationSetting(HTDeactivationSettingAlertAnimateOthersResumption));
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), maps);
}

// Remote alerts asked through the user agent come up as the workspace's, and the agent says which
// are up; the search page's blur and backdrop come as new views.
TEST_F(HTUserAgentTest, RemoteAlertsAndSearchViews)
{
    HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass("com.varnel.test.remote", "CheckViewController");
    std::vector<bool> activated;
    agent()->activateRemoteAlertServiceOptionsActivationHandlerDeactivationHandler(
        "com.varnel.test.remote", FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, "CheckViewController"}}),
        [&](bool yes) { activated.push_back(yes); }, nullptr);
    runTransitions();
    EXPECT_EQ(activated, std::vector<bool>{true});
    EXPECT_TRUE(agent()->isNamedRemoteAlertServiceActiveControllerClassName("com.varnel.test.remote", "CheckViewController"));
    EXPECT_FALSE(agent()->isNamedRemoteAlertServiceActiveControllerClassName("com.varnel.test.remote", "Other"));

    EXPECT_TRUE(std::dynamic_pointer_cast<HTSearchBlurEffectView>(agent()->searchBlurEffectView()));
    EXPECT_TRUE(std::dynamic_pointer_cast<HTSearchBackdropView>(agent()->searchBackdropView()));
    EXPECT_NE(agent()->searchBlurEffectView(), agent()->searchBlurEffectView());
}

// An application still downloading (an update on its way) cannot launch from the user agent.
TEST_F(HTUserAgentTest, DownloadingApplicationCannotLaunch)
{
    EXPECT_TRUE(agent()->canLaunchFromSourceWithURLBundleID(2, std::nullopt, std::string(kAgentNotes)));
    SHApplicationLibrary::sharedInstance()->beginDownload(
        {kAgentNotes, "Notes", SHApplicationPlaceholderInstallTypeStore, "Notes",
         FNValue::dictionary({{"FCBundleIdentifier", kAgentNotes}, {"FCBundleDisplayName", "Notes"}, {"FCBundleExecutable", "Notes"},
                              {"FCBundleVersion", "9.0"}, {"PWDeviceFamily", FNValue::array({1, 2})}}),
         4, 1.0});
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    ASSERT_TRUE(HTApplicationPlaceholderController::sharedInstance()->placeholderForDisplayID(kAgentNotes));
    EXPECT_FALSE(agent()->canLaunchFromSourceWithURLBundleID(2, std::nullopt, std::string(kAgentNotes)));
    EXPECT_FALSE(agent()->launchApplicationFromSourceWithDisplayIDOptions(2, kAgentNotes, FNValue()));
}

// Dimming does nothing; undimming while locked only turns the screen on.
TEST_F(HTUserAgentTest, DimAndUndim)
{
    auto backlight = HTBacklightController::sharedInstance();
    agent()->dimScreen(true);
    EXPECT_TRUE(backlight->screenIsOn());
    lock();
    backlight->setBacklightFactorSource(0, 0);
    agent()->undimScreen();
    runUntilIdle();
    EXPECT_TRUE(backlight->screenIsOn());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

namespace {

constexpr const char* kAgentCalculator = "com.varnel.calculator";
constexpr const char* kAgentClock = "com.varnel.clockapp";

// The demo phone with a passcode, locked; the calculator declares playable content for the car
// (the clock, like it allowed over the lock, does not).
class HTUserAgentPasscodeTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        writePlist("/Applications/Calculator.app/Entitlements.plist", FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
        bootLocked();
        ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    }
    static std::shared_ptr<HTUserAgent> agent() { return HTUserAgent::sharedUserAgent(); }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
};

} // namespace

// Over the passcode the car's sources launch only what the car can play; the others are refused
// before the workspace is asked, though it would let them over the lock.
TEST_F(HTUserAgentPasscodeTest, CarSourcesBypassThePasscodeForPlayableContent)
{
    struct Case {
        int source;
        const char* application;
        bool launches;
    };
    for (const Case& c : {Case{4, kAgentClock, false}, Case{6, kAgentClock, false}, Case{102, kAgentClock, false},
                          Case{3, kAgentCalculator, false}, Case{6, kAgentCalculator, true}}) {
        SCOPED_TRACE(std::to_string(c.source) + " " + c.application);
        log_.clear();
        EXPECT_EQ(agent()->launchApplicationFromSourceWithDisplayIDOptions(c.source, c.application, FNValue()), c.launches);
        EXPECT_EQ(log_.contains(kAgentRefusal), !c.launches);
        runTransitions();
    }
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kAgentCalculator));
    EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
}

// A URL the active lock-screen plug-in opens passes the user agent's passcode gate when the
// plug-in asks for it, and the launch goes ahead as the unlock's action; without the plug-in's
// say, or without a URL, the passcode holds and the refusal is logged.
TEST_F(HTUserAgentPasscodeTest, PluginURLsBypassThePasscodeWhenThePluginWants)
{
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin("URLOpener");
    auto lock = HTLockScreenManager::sharedInstance();
    HTTestLockScreen(lock)->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock("URLOpener", FNValue(),
                                                                                                                       nullptr);
    runUntilIdle();
    ASSERT_TRUE(HTTestLockScreen(lock)->activeLockScreenPluginController());
    struct Case {
        bool pluginWants;
        std::optional<std::string> url;
        bool passes;
    };
    for (const Case& c : {Case{false, "maps://?q=harbour", false}, Case{true, std::nullopt, false}, Case{true, "maps://?q=harbour", true}}) {
        SCOPED_TRACE(c.url.value_or("(no URL)"));
        plugins.answer("URLOpener.lockbundle", "wantsToOpenURLsWhilePasscodeLocked", c.pluginWants);
        log_.clear();
        const auto bundle = c.url ? std::nullopt : std::optional<std::string>(kAgentNotes);
        EXPECT_EQ(agent()->launchFromSourceWithURLBundleIDAllowUnlock(1, c.url, bundle, true), c.passes);
        EXPECT_EQ(log_.contains("Can't open " + c.url.value_or("(null)")), !c.passes);
        runTransitions();
    }
}

// A lock-screen plug-in reaches the lock screen through the user agent: enabling its bundle makes
// it the active plug-in, its content region is the lock screen's, it moves the notification list
// down for its own content and back, and disabling takes it away.
TEST_F(HTUserAgentPasscodeTest, LockScreenPluginsWorkThroughTheAgent)
{
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin("URLOpener");
    auto lock = HTLockScreenManager::sharedInstance();
    agent()->enableLockScreenBundleNamedActivationContext("URLOpener", FNValue());
    runUntilIdle();
    auto plugin = HTTestLockScreen(lock)->activeLockScreenPluginController();
    ASSERT_TRUE(plugin);
    const FNRect region = agent()->defaultContentRegionForAwayViewPluginWithOrientation(plugin, 1);
    EXPECT_EQ(region, HTTestLockScreen(lock)->pluginController()->defaultContentRegionForPluginControllerWithOrientation(plugin, 1));
    EXPECT_GT(region.size.height, 0);
    auto view = HTTestLockScreen(lock)->lockScreenView();
    ASSERT_TRUE(view && view->notificationView());
    const double resting = view->notificationView()->frame().origin.y;
    agent()->adjustLockScreenContentByOffsetForAwayViewPluginWithAnimationDuration(50, plugin, 0);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(view->notificationView()->frame().origin.y, resting + 50);
    agent()->adjustLockScreenContentByOffsetForAwayViewPluginWithAnimationDuration(0, plugin, 0);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(view->notificationView()->frame().origin.y, resting);
    // Asked to bring the lock screen up to date, the agent leaves the plug-in where it is; only
    // the main thread may ask.
    agent()->updateLockScreenInterfaceIfNecessary();
    EXPECT_EQ(HTTestLockScreen(lock)->activeLockScreenPluginController(), plugin);
    bool refusedOffMain = false;
    std::thread([&refusedOffMain, plugins = agent()] {
        try {
            plugins->updateLockScreenInterfaceIfNecessary();
        } catch (const std::exception&) {
            refusedOffMain = true;
        }
    }).join();
    EXPECT_TRUE(refusedOffMain);
    agent()->disableLockScreenBundleNamedDeactivationContext("URLOpener", FNValue());
    runUntilIdle();
    EXPECT_FALSE(HTTestLockScreen(lock)->activeLockScreenPluginController());
}

// A plug-in's Wi-Fi work goes where the Wi-Fi manager's callbacks arrive, off the main thread, and
// may ask for that place from any thread.
TEST_F(HTUserAgentTest, PluginsGetTheWiFiCallbackQueue)
{
    auto plugins = agent();
    std::shared_ptr<FNQueue> asked;
    std::thread([&asked, plugins] { asked = plugins->wifiRunLoopRef(); }).join();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked, HTWiFiManager::sharedInstance()->wifiCallbackQueue());
    bool ranOffMain = false;
    asked->sync([&ranOffMain] { ranOffMain = !FNQueue::main()->isCurrent(); });
    EXPECT_TRUE(ranOffMain);
}

// Over the assistant on the passcode-locked phone a launch first asks the assistant's plug-in for
// the passcode and goes on when it answers; a plug-in that does not take the passcode launches
// nothing. Either way a banner's launch leaves the banners free in the end.
TEST_F(HTUserAgentPasscodeTest, OverTheAssistantTheLaunchAsksForThePasscodeFirst)
{
    auto assistant = HTAssistantController::sharedInstance();
    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(assistant->pluginController());
    ASSERT_TRUE(plugin);
    HTHoldHomeButtonForAssistant();
    runTransitions();
    ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(1));
    auto banners = HTBulletinWindowController::sharedInstance();

    plugin->script().handlesPasscodeUnlock = false;
    EXPECT_FALSE(agent()->launchApplicationFromSourceWithDisplayIDOptions(3, kAgentNotes, FNValue()));
    EXPECT_FALSE(banners->_isBusyForReason("BannerOpenAppFromUserAgent"));

    plugin->script().handlesPasscodeUnlock = true;
    log_.clear();
    EXPECT_TRUE(agent()->launchApplicationFromSourceWithDisplayIDOptions(3, kAgentNotes, FNValue()));
    // The plug-in answered at once without unlocking: the launch itself still meets the passcode,
    // and the banners are free again once it has.
    EXPECT_TRUE(log_.contains(kAgentRefusal));
    EXPECT_FALSE(banners->_isBusyForReason("BannerOpenAppFromUserAgent"));
}
