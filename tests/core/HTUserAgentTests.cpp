#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "core/HTUserAgent.h"
#include "device/HTBacklightController.h"
#include "hearthuiservices/HTUIUserAgent.h"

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
