#include "core/HTDefaults.h"
#include "device/HTBacklightTestCase.h"
#include "device/HTPostedNotifications.h"
#include "device/HTSpuriousScreenUndimmingAssertion.h"
#include "foundation/FCNotifyCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSAutolockTimer.h"
#include "motion/MOMotionSimulation.h"
#include "power/PMSPowerSimulation.h"
#include "settings/HTFadeAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

#include <set>

namespace {

class HTBacklightControllerTest : public HTBacklightTestCase {
protected:
    static bool holdsNoIdleSleep()
    {
        return PMSPowerSimulation::sharedInstance()->assertionNamed("com.varnel.hearth.idle").has_value();
    }
};

// A device whose backlight switches instead of fading.
class HTSwitchedBacklightTest : public HTBacklightControllerTest {
protected:
    void prepareDevice() override { server()->backlight()->setArchitectureVersion(0); }
};

// A lock screen whose idle timer may not run shorter than 10 s.
class HTLockScreenMinimumTest : public HTBacklightControllerTest {
protected:
    void prepareDevice() override
    {
        HTDefaults::localDefaults()->idleTimerDefaults()->setMinimumLockscreenIdleTime(10);
    }
};

} // namespace

// While a spurious-undimming assertion lives, only sources 1, 2, 3, 4, 6, 8 and 13 may turn the
// screen on; without one every source may.
TEST_F(HTBacklightControllerTest, SpuriousUndimmingAssertionsRefuseMostSources)
{
    const std::set<unsigned> alwaysAllowed = {1, 2, 3, 4, 6, 8, 13};
    auto assertion = std::make_shared<HTSpuriousScreenUndimmingAssertion>("darkboot");
    for (unsigned source = 0; source <= 16; ++source)
        EXPECT_EQ(controller->shouldTurnOnScreenForBacklightSource(source), alwaysAllowed.contains(source)) << source;
    EXPECT_TRUE(log_.contains("Should not turn the screen on due to outstanding spurious screen undimming assertions"));
    assertion->invalidate();
    for (unsigned source = 0; source <= 16; ++source)
        EXPECT_TRUE(controller->shouldTurnOnScreenForBacklightSource(source)) << source;
}

// A refused source leaves a dark screen dark but still restarts the idle timing; a lit screen
// (dimmed) is still undimmed; once the assertion ends the screen turns on again.
TEST_F(HTBacklightControllerTest, RefusedSourcesDoNotWakeADarkScreen)
{
    controller->setBacklightFactorSource(0, kHTBacklightChangeSourceDefault);
    runUntilIdle();
    auto assertion = std::make_shared<HTSpuriousScreenUndimmingAssertion>("Auriga");
    server()->clearCallsForTesting();
    controller->resetIdleTimerAndUndim(true);
    controller->resetIdleTimerAndUndimForBulletin();
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 0);
    EXPECT_EQ(lastTimerReset(), std::make_pair(40.0, 2));

    controller->setBacklightFactorSource(0.05f, kHTBacklightChangeSourceIdleTimer);
    server()->input()->injectUserEvent();
    runUntilIdle();
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);

    controller->setBacklightFactorSource(0, kHTBacklightChangeSourceDefault);
    assertion = nullptr;
    controller->resetIdleTimerAndUndim(true);
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);
}

// The end of a ramping device's idle period: the backlight fades out over the tuned time and the
// interface locks when the fade ends, the screen blanked and the fade announced.
TEST_F(HTBacklightControllerTest, AutoLockFadesOutThenLocks)
{
    HTPostedNotifications posted{HTBacklightFadeFinishedNotification};
    HTPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings()->setBacklightFadeDuration(1.5f);
    idlePeriod(60);
    EXPECT_EQ(server()->backlight()->targetFactor(), 0);
    EXPECT_EQ(server()->backlight()->fadeDuration(), 1.5);
    EXPECT_EQ(FCNotifyCenter::sharedInstance()->stateForName(kHTSAutolockTimerExternalChangeNotification), 0u);
    advance(1.4);
    EXPECT_FALSE(isUILocked());
    advance(0.1);
    EXPECT_TRUE(isUILocked());
    EXPECT_TRUE(HTIsScreenBlanked());
    EXPECT_EQ(posted.count(HTBacklightFadeFinishedNotification), 1u);
}

// A user event during the fade turns the screen on again: no fade-finished notice and no lock.
TEST_F(HTBacklightControllerTest, UserEventDuringTheFadeKeepsTheDeviceUnlocked)
{
    HTPostedNotifications posted{HTBacklightFadeFinishedNotification};
    idlePeriod(60.2);
    server()->input()->injectUserEvent();
    advance(5);
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);
    EXPECT_FALSE(isUILocked());
    EXPECT_EQ(posted.count(HTBacklightFadeFinishedNotification), 0u);
}

// Where the backlight switches, the idle period ends by switching it off and locking at once.
TEST_F(HTSwitchedBacklightTest, AutoLockSwitchesOffAndLocks)
{
    EXPECT_FALSE(HTBacklightController::deviceSupportsBacklightRamping());
    idlePeriod(60);
    EXPECT_EQ(changes.back().factor, 0);
    EXPECT_TRUE(isUILocked());
    EXPECT_TRUE(HTIsScreenBlanked());
}

// The lock screen runs its own idle timer (6 s, never under the minimum) that turns the screen
// off again; ordinary idle resets leave it alone while it is in charge.
TEST_F(HTBacklightControllerTest, LockScreenIdleTimerTurnsTheScreenOffAgain)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    controller->turnOnScreenFullyWithBacklightSource(1);
    HTPostedNotifications posted{HTBacklightResetLockScreenIdleTimerNotification};
    changes.clear();
    const double start = now();
    controller->resetLockScreenIdleTimer();
    EXPECT_EQ(lastTimerReset(), std::make_pair(6.0, 1));
    server()->clearCallsForTesting();
    const auto resets = posted.count(HTBacklightResetLockScreenIdleTimerNotification);
    controller->resetIdleTimerAndUndim(true);
    EXPECT_TRUE(server()->callsNamedForTesting("KLSHIDServicesResetUserEventTimer").empty());
    EXPECT_EQ(posted.count(HTBacklightResetLockScreenIdleTimerNotification), resets);
    advance(10);
    EXPECT_NEAR(periodSince(start).off.value_or(-1), 6, 1e-3);
    EXPECT_EQ(FCNotifyCenter::sharedInstance()->stateForName(kHTSAutolockTimerExternalChangeNotification), 1u);

    controller->cancelLockScreenIdleTimer();
    EXPECT_EQ(lastTimerReset().second, 0);
}

TEST_F(HTLockScreenMinimumTest, LockScreenIdleTimerKeepsItsMinimum)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    controller->resetLockScreenIdleTimerWithDuration(3);
    EXPECT_EQ(lastTimerReset(), std::make_pair(10.0, 1));
}

// Turning the screen on while locked and dark waits for the next layer commit to unblank and
// says it turns on while locked; the unlock source that must not wait does not.
TEST_F(HTBacklightControllerTest, TurningOnWhileLocked)
{
    HTPostedNotifications posted{HTBacklightWillTurnOnWhileUILockedNotification};
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    for (unsigned source : {kHTBacklightChangeSourceDefault, kHTBacklightChangeSourceUnlockWithoutCommit}) {
        SCOPED_TRACE(source);
        controller->setBacklightFactorSource(0, kHTBacklightChangeSourceDefault);
        runUntilIdle();
        controller->turnOnScreenFullyWithBacklightSource(source);
        EXPECT_EQ(controller->isPendingScreenUnblankAfterLYCommit(), source == kHTBacklightChangeSourceDefault);
        EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);
        runUntilIdle();
        EXPECT_FALSE(controller->isPendingScreenUnblankAfterLYCommit());
        EXPECT_FALSE(server()->display()->isScreenBlanked());
    }
    EXPECT_EQ(posted.count(HTBacklightWillTurnOnWhileUILockedNotification), 2u);
}

// Idle sleep is held off while the screen is lit and allowed a second after it goes dark;
// a timed hold-off while lit does nothing.
TEST_F(HTBacklightControllerTest, IdleSleepFollowsTheScreen)
{
    EXPECT_TRUE(holdsNoIdleSleep());
    controller->preventIdleSleepForNumberOfSeconds(5);
    advance(10);
    EXPECT_TRUE(holdsNoIdleSleep());

    controller->setBacklightFactorSource(0, kHTBacklightChangeSourceDefault);
    advance(0.9);
    EXPECT_TRUE(holdsNoIdleSleep());
    advance(0.1);
    EXPECT_FALSE(holdsNoIdleSleep());
    EXPECT_TRUE(PMSPowerSimulation::sharedInstance()->isIdleSleepEnabled());
    controller->setBacklightFactorSource(1, kHTBacklightChangeSourceDefault);
    EXPECT_TRUE(holdsNoIdleSleep());
}

// An object near the sensor turns the backlight off half a second later (to 0.01 on a tethered
// display); leaving before then cancels it.
TEST_F(HTBacklightControllerTest, ProximityTurnsTheBacklightOffLate)
{
    struct Case {
        bool tethered;
        double leaveAfter;
        float factor;
    };
    for (const Case& test : {Case{false, 0.4, 1}, Case{false, 1, 0}, Case{true, 1, 0.01f}}) {
        SCOPED_TRACE(testing::Message() << test.tethered << " " << test.leaveAfter);
        server()->display()->setDisplayTethered(test.tethered);
        controller->setBacklightFactorToZeroForProx();
        advance(test.leaveAfter);
        EXPECT_EQ(HTGetRequestedBacklightFactor(), test.factor);
        controller->restoreBacklightFactorForProx();
        EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);
        advance(1);
        EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);
    }
}

// Going into a pocket restarts the idle period without undimming; coming out undims; while the
// interface is locked the lock screen handles it and nothing changes here.
TEST_F(HTBacklightControllerTest, PocketStateChanges)
{
    idlePeriod(45);
    ASSERT_EQ(HTGetRequestedBacklightFactor(), 0.05f);
    auto motion = MOMotionSimulation::sharedInstance();
    motion->reportPocketState(kMOPocketStateInPocket);
    runUntilIdle();
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 0.05f);
    EXPECT_EQ(lastTimerReset().second, 3);
    motion->reportPocketState(kMOPocketStateOutOfPocket);
    runUntilIdle();
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);
    EXPECT_EQ(changes.back().source, kHTBacklightChangeSourcePocketState);

    controller->setBacklightFactorSource(0.05f, kHTBacklightChangeSourceIdleTimer);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    motion->reportPocketState(kMOPocketStateInPocket);
    motion->reportPocketState(kMOPocketStateOutOfPocket);
    runUntilIdle();
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 0.05f);
}
