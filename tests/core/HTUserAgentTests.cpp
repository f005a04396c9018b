#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "core/HTUserAgent.h"
#include "device/HTBacklightController.h"
#include "hearthuiservices/HTUIUserAgent.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "support/HTTestPlugins.h"

#include <gtest/gtest.h>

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
