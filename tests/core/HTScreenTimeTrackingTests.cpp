/*
 * Drives a booted shell through posted notifications, simulated home clicks and direct controller
 * calls, then checks what it publishes: the current category as a notify state, and activation
 * counts, wake counts and on-screen times under aggregation keys. Time is simulated, so stays last
 * as long as the tests advance the clock. The tests first bring the shell to an unlocked home
 * screen and let it settle, because a change arriving too soon after the last is not measured.
 * Expectations of an exact count rely on nothing having been recorded under that key before, while
 * other counters are compared with a value read just before the step.
 */
#include "support/HTShellTestCase.h"
#include "support/HTTestPlugins.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTNotifications.h"
#include "device/HTBacklightController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFScreenTime.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "support/HTDemoDevice.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The demo phone's screen time as other processes read it: the published category, and the
// counters and distributions that left the shell.
class HTScreenTimeTest : public HTShellTestCase {
protected:
    // The notify state is a plain integer, cast so that it compares directly with the category
    // constants and with the int kept in each step table.
    static int category() { return static_cast<int>(FCNotifyCenter::sharedInstance()->stateForName(HTFScreenTimeCategoryNotifyName)); }
    static std::int64_t count(const std::string& key) { return AGClientValueForScalarKey("com.varnel.hearth." + key); }
    // Takes the key without its prefix and suffix: "homescreen.app" reads
    // com.varnel.hearth.homescreen.app.screenOnTime. A key with no samples is expected to give a
    // count of 0.
    static AGDistributionSummary time(const std::string& key)
    {
        return AGClientDistributionForKey("com.varnel.hearth." + key + ".screenOnTime");
    }
    static void post(const char* name, FNValue userInfo = FNValue())
    {
        FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, std::move(userInfo));
    }
    // The shell unlocked at its home screen, the category settled a while ago.
    void bootUnlocked()
    {
        // The unlock is requested only if the boot ended locked. The ASSERTs leave just this
        // helper when they fail, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
        // well.
        boot();
        runTransitions();
        if (HTLockScreenManager::sharedInstance()->isUILocked()) {
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
            runTransitions();
        }
        ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        post(HTHomescreenIconsDidAppearNotification);
        // One second is well past the 0.1 s below which a change goes unmeasured, so the first
        // change a test makes is counted and timed.
        advance(1);
        ASSERT_EQ(category(), HTFScreenTimeCategoryHomeScreen);
    }
    // A press and its release 0.05 s of simulated time apart, with the run loop drained after each
    // so that the shell handles the press before the release arrives.
    static void clickHome()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(0x0C, 0x40, "main");
        FNRunLoopTesting::runUntilIdleForTesting();
        FNRunLoopTesting::advanceTimeForTesting(0.05);
        input.injectButtonUp(0x0C, 0x40, "main");
        FNRunLoopTesting::runUntilIdleForTesting();
    }
};

// Walked as the user walks it: an application opened and left, the phone locking by itself when
// idle, and a press of home waking the lock screen. Each surface is timed when it is left.
TEST_F(HTScreenTimeTest, AnApplicationTheLockAndAWake)
{
    // The wait further down depends on the phone locking by itself; no call in this test locks it.
    allowAutoLock();
    ASSERT_NO_FATAL_FAILURE(bootUnlocked());
    const std::int64_t appEntries = count("app.app.activationCount");

    ASSERT_TRUE(HTWorkspaceActivateApplicationWithActions(
        HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kNotes), {}, nullptr));
    runTransitions();
    EXPECT_EQ(category(), HTFScreenTimeCategoryApplication);
    EXPECT_EQ(count("app.app.activationCount"), appEntries + 1);

    // The application stays in front for these 5 s plus some of the click and the transition home,
    // whose exact length is not fixed here. Hence a range, above 5 and below 8 seconds, instead of
    // an equality.
    advance(5);
    clickHome();
    advance(0.5);
    runTransitions();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_EQ(category(), HTFScreenTimeCategoryHomeScreen);
    const auto inApp = time("homescreen.app");
    EXPECT_EQ(inApp.count, 1);
    EXPECT_GT(inApp.last, 5.0);
    EXPECT_LT(inApp.last, 8.0);

    auto lock = HTLockScreenManager::sharedInstance();
    // Waits in steps of one second and stops at the first that finds the device locked. The bound
    // of 600 keeps a shell that never locks from hanging the test; the assertion after the loop
    // then reports it.
    for (int second = 0; second < 600 && !lock->isUILocked(); ++second) {
        advance(1);
        runUntilIdle();
    }
    ASSERT_TRUE(lock->isUILocked());
    EXPECT_EQ(category(), HTFScreenTimeCategoryScreenOff);
    // The home-screen stay that the lock ended may be filed under either key, so the sum is
    // checked: one sample in total, in whichever place.
    EXPECT_EQ(time("lockscreen.homescreen").count + time("homescreen.homescreen").count, 1);

    advance(30);
    clickHome();
    runTransitions();
    EXPECT_EQ(count("lockscreen.user.wakeCount"), 1);
    // The screen was off: that time is no one's.
    EXPECT_EQ(time("lockscreen.lockscreen").count, 0);
}

// Surfaces that other subsystems announce, in order, as (what happens, the category after it,
// the counter that goes up by one or none).
TEST_F(HTScreenTimeTest, AnnouncedSurfaces)
{
    ASSERT_NO_FATAL_FAILURE(bootUnlocked());
    struct Step {
        const char* what;
        std::function<void()> happen;
        int category;
        const char* counted;
    };
    // The order matters, since each step starts from the surface the one before it left: "search
    // gone" needs search to be showing, and the control centre opens over the home screen. A null
    // counter means only the category is checked for that step.
    const std::vector<Step> steps{
        {"search shown", [] { post(HTSearchControllerVisibilityDidChange, FNValue::dictionary({{HTSearchControllerVisibleKey, true}})); },
         HTFScreenTimeCategorySearch, "homescreen.search.activationCount"},
        {"search gone", [] { post(HTSearchControllerVisibilityDidChange, FNValue::dictionary({{HTSearchControllerVisibleKey, false}})); },
         HTFScreenTimeCategoryHomeScreen, "homescreen.homescreen.activationCount"},
        {"switcher", [] { post(HTUIAppSwitcherRevealedNotification); }, HTFScreenTimeCategoryAppSwitcher,
         "homescreen.appswitcher.activationCount"},
        {"today", [] { post(HTNotificationCenterTodayWillAppearNotification); }, HTFScreenTimeCategoryNotificationCenterToday,
         "homescreen.notificationcenter.today.activationCount"},
        {"notification list", [] { post(HTNotificationCenterNotificationsWillAppearNotification); },
         HTFScreenTimeCategoryNotificationCenterAll, "homescreen.notificationcenter.all.activationCount"},
        {"centre gone", [] { post("HTNotificationCenterControllerWillDismiss"); }, HTFScreenTimeCategoryHomeScreen, nullptr},
        {"control centre", [] { HTControlCenterController::sharedInstance()->presentAnimated(false); },
         HTFScreenTimeCategoryControlCenter, "homescreen.controlcenter.activationCount"},
        {"control centre gone", [] { HTControlCenterController::sharedInstance()->dismissAnimated(false); },
         HTFScreenTimeCategoryHomeScreen, nullptr},
    };
    for (const auto& step : steps) {
        // Read before the step because counters add up over the whole run; only the difference of
        // one belongs to this step.
        const std::int64_t before = step.counted ? count(step.counted) : 0;
        step.happen();
        runUntilIdle();
        EXPECT_EQ(category(), step.category) << step.what;
        if (step.counted) {
            EXPECT_EQ(count(step.counted), before + 1) << step.what;
        }
        // Keeps the next step more than 0.1 s away, otherwise its counter would stay put.
        advance(1);
    }
}

// Changes less than 0.1 s apart are followed but neither timed nor counted.
TEST_F(HTScreenTimeTest, QuickChangesAreFollowedNotMeasured)
{
    ASSERT_NO_FATAL_FAILURE(bootUnlocked());
    // The switcher comes a second after the home screen settled, so it is counted. Today follows
    // 0.05 s later: the category moves on, but the switcher gets no time and today no count.
    post(HTUIAppSwitcherRevealedNotification);
    advance(0.05);
    post(HTNotificationCenterTodayWillAppearNotification);
    EXPECT_EQ(category(), HTFScreenTimeCategoryNotificationCenterToday);
    EXPECT_EQ(count("homescreen.appswitcher.activationCount"), 1);
    EXPECT_EQ(count("homescreen.notificationcenter.today.activationCount"), 0);
    EXPECT_EQ(time("homescreen.appswitcher").count, 0);
    advance(2);
    post(HTUIAppSwitcherRevealedNotification);
    EXPECT_EQ(count("homescreen.appswitcher.activationCount"), 2);
    // Today's arrival was not counted, yet its stay is timed once it is left. The time runs from
    // that arrival, giving 2.0 and not the 2.05 since the switcher appeared, which the tolerance
    // would reject.
    EXPECT_NEAR(time("homescreen.notificationcenter.today").last, 2.0, 1e-6);
}

// On the lock screen: the passcode page, media controls (an entry of their own only over the plain
// lock screen), the assistant over it.
TEST_F(HTScreenTimeTest, LockScreenStates)
{
    ASSERT_NO_FATAL_FAILURE(bootUnlocked());
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_EQ(category(), HTFScreenTimeCategoryScreenOff);
    // Short stays: the lock screen turns the screen off when left alone for seconds.
    // The lock screen's own word that it left screen-off mode.
    post(HTLockScreenUndimmedNotification);
    ASSERT_EQ(category(), HTFScreenTimeCategoryLockScreen);
    // Each pause of 0.2 s is long enough to be measured, so a count that stays at 0 below is due
    // to the surface it came from and not to the 0.1 s limit.
    advance(0.2);

    post(HTLockScreenEnterPasscodeUINotification);
    EXPECT_EQ(category(), HTFScreenTimeCategoryLockScreenPasscode);
    advance(0.2);
    // Coming from the passcode page, the controls change the category but add no entry. The same
    // notification posted later from the plain lock screen brings the counter to 1.
    post(HTLockScreenViewControllerMediaControlsDidShowNotification);
    EXPECT_EQ(category(), HTFScreenTimeCategoryLockScreenMediaControls);
    EXPECT_EQ(count("lockscreen.lockscreen.mediacontrols.activationCount"), 0);
    advance(0.2);
    post(HTLockScreenViewControllerMediaControlsDidHideNotification);
    EXPECT_EQ(category(), HTFScreenTimeCategoryLockScreen);
    advance(0.2);
    post(HTLockScreenViewControllerMediaControlsDidShowNotification);
    EXPECT_EQ(count("lockscreen.lockscreen.mediacontrols.activationCount"), 1);
    advance(0.2);
    post(HTLockScreenViewControllerMediaControlsDidHideNotification);
    advance(0.2);

    auto assistant = HTAssistantController::sharedInstance();
    assistant->showAssistantView(1);
    EXPECT_EQ(category(), HTFScreenTimeCategoryAssistantOverLockScreen);
    advance(0.2);
    assistant->dismissAssistantViewIfNecessaryWithAnimationCompletion(1, 0, nullptr);
    EXPECT_EQ(category(), HTFScreenTimeCategoryLockScreen);
}

// The navigation plug-in on the lock screen is a category of its own, and a wake the phone gives
// no other reason for counts as navigation's.
TEST_F(HTScreenTimeTest, LockScreenNavigation)
{
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin("MapsLockScreen");
    ASSERT_NO_FATAL_FAILURE(bootUnlocked());
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController();
    // Enabled only once the device is locked, and before the undimming below, which therefore
    // leads to the navigation category instead of the plain lock screen.
    lockScreen->enableLockScreenBundleWithNameActivationContext("MapsLockScreen", FNValue());
    runTransitions();
    post(HTLockScreenUndimmedNotification);
    EXPECT_EQ(category(), HTFScreenTimeCategoryLockScreenNavigation);
    const auto before = count("lockscreen.navigation.wakeCount");
    // Source 0 gives no reason of its own; without the plug-in enabled the same source counts
    // nothing, as the wake table in the next test shows.
    post(HTBacklightWillTurnOnWhileUILockedNotification, FNValue::dictionary({{HTBacklightChangeSourceKey, 0}}));
    EXPECT_EQ(count("lockscreen.navigation.wakeCount"), before + 1);
}

// Wakes by source, control-centre controls by name and the auto-lock time at midnight.
TEST_F(HTScreenTimeTest, WakesControlsAndMidnight)
{
    ASSERT_NO_FATAL_FAILURE(bootUnlocked());
    struct Wake {
        int source;
        const char* reason; // nullptr: nothing counted
    };
    for (const Wake& wake : {Wake{1, "user"}, Wake{2, "user"}, Wake{4, "user"}, Wake{9, "scheduled"}, Wake{10, "push"},
                             Wake{0, nullptr}, Wake{5, nullptr}}) {
        // All scalars are copied, not one key, so that a wake without a reason can be shown to
        // change no counter whatsoever.
        const auto before = AGClientScalars();
        post(HTBacklightWillTurnOnWhileUILockedNotification, FNValue::dictionary({{HTBacklightChangeSourceKey, wake.source}}));
        auto after = AGClientScalars();
        if (wake.reason) {
            const std::string key = std::string("com.varnel.hearth.lockscreen.") + wake.reason + ".wakeCount";
            // A reason not seen before has no entry yet and starts from 0, so its first wake must
            // give 1; sources 1, 2 and 4 then add to the same user counter.
            EXPECT_EQ(after[key], (before.contains(key) ? before.at(key) : 0) + 1) << wake.source;
        } else {
            EXPECT_EQ(after, before) << wake.source;
        }
    }

    auto control = [](const char* name, bool on) {
        post(on ? HTControlCenterControlDidActivateNotification : HTControlCenterControlDidDeactivateNotification,
             FNValue::dictionary({{HTControlCenterControlName, name}}));
    };
    // The two switches differ: flashlight on and off gives 1, as only turning it on counts, while
    // wifi on and off gives 2. Brightness being deactivated counts nothing.
    control("flashlight", true);
    control("flashlight", false);
    control("wifi", true);
    control("wifi", false);
    control("brightness", false);
    EXPECT_EQ(count("homescreen.controlcenter.flashlight.activationCount"), 1);
    EXPECT_EQ(count("homescreen.controlcenter.wifi.activationCount"), 2);
    EXPECT_EQ(count("homescreen.controlcenter.brightness.activationCount"), 0);

    // A time change without the midnight flag records no auto-lock sample; the flagged one records
    // exactly one, holding the current auto-lock time.
    post(HTSignificantTimeChangedNotification);
    EXPECT_EQ(AGClientDistributionForKey("com.varnel.hearth.auto-lock").count, 0);
    post(HTSignificantTimeChangedNotification, FNValue::dictionary({{HTSignificantTimeChangeWasMidnight, true}}));
    const auto autoLock = AGClientDistributionForKey("com.varnel.hearth.auto-lock");
    EXPECT_EQ(autoLock.count, 1);
    EXPECT_DOUBLE_EQ(autoLock.last, HTWorkspaceAutoLockTime());
}

} // namespace
