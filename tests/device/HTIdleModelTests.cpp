#include "alerts/HTAlert.h"
#include "support/HTTestLockState.h"
#include "core/HTDefaults.h"
#include "core/HTNotifications.h"
#include "device/HTBacklightTestCase.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "managedconfig/MNProfileConnection.h"
#include "motion/MOMotionSimulation.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <functional>

namespace {

// An alert that asks for its own auto-lock time.
class HTTimedAlert : public HTAlert {
public:
    explicit HTTimedAlert(double lock) : lock_(lock) {}
    double autoLockTime() const override { return lock_; }

private:
    double lock_;
};

struct IdleCase {
    const char* name;
    std::function<void(HTBacklightController&)> apply;
    std::function<void(HTBacklightController&)> undo;
    std::optional<double> dim;
    std::optional<double> off;
};

void expectPeriod(const HTBacklightTestCase::IdlePeriod& period, std::optional<double> dim, std::optional<double> off)
{
    ASSERT_EQ(period.dim.has_value(), dim.has_value()) << testing::PrintToString(period);
    ASSERT_EQ(period.off.has_value(), off.has_value()) << testing::PrintToString(period);
    if (dim) {
        EXPECT_NEAR(*period.dim, *dim, 1e-3);
    }
    if (off) {
        EXPECT_NEAR(*period.off, *off, 1e-3);
    }
}

void setBatterySaver(bool on)
{
    PMSPowerSimulation::sharedInstance()->setBatterySaverModeActive(on);
    FNRunLoopTesting::runUntilIdleForTesting();
}

void setManagedAutoLock(HTBacklightController& controller, FNValue seconds)
{
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(seconds, MNFeatureAutoLockTime);
    controller.autoLockPrefsChanged();
}

void reportPocketState(int state)
{
    MOMotionSimulation::sharedInstance()->reportPocketState(state);
    FNRunLoopTesting::runUntilIdleForTesting();
}

const auto nothing = [](HTBacklightController&) {};

class HTIdleModelTest : public HTBacklightTestCase {
protected:
    using HTBacklightTestCase::HTBacklightTestCase;

    void runCases(const std::vector<IdleCase>& cases)
    {
        for (const IdleCase& test : cases) {
            SCOPED_TRACE(test.name);
            test.apply(*controller);
            const IdlePeriod period = idlePeriod();
            expectPeriod(period, test.dim, test.off);
            // A period that turns the screen off ends locked.
            EXPECT_EQ(isUILocked(), test.off.has_value());
            test.undo(*controller);
        }
    }
};

class HTTabletIdleModelTest : public HTIdleModelTest {
protected:
    HTTabletIdleModelTest() : HTIdleModelTest("demo-tablet") {}
};

} // namespace

// When a phone dims and locks, by each rule that changes the durations.
TEST_F(HTIdleModelTest, PhoneDurations)
{
    auto alert = std::make_shared<HTTimedAlert>(10);
    auto never = std::make_shared<HTTimedAlert>(-1);
    runCases({
        {"defaults", nothing, nothing, 40, 60},
        {"battery saver", [](auto&) { setBatterySaver(true); }, [](auto&) { setBatterySaver(false); }, 20, 30},
        {"face down on a table", [](auto&) { reportPocketState(kMOPocketStateFaceDown); },
         [](auto&) { reportPocketState(kMOPocketStateOutOfPocket); }, 10, 15},
        {"in a pocket", [](auto&) { reportPocketState(kMOPocketStateInPocket); },
         [](auto&) { reportPocketState(kMOPocketStateOutOfPocket); }, 40, 60},
        {"an alert asking for 10 s", [alert](auto&) { HTWorkspaceActivateAlert(alert); },
         [alert](auto&) { HTWorkspaceDeactivateAlert(alert); }, 10.0 * 2 / 3, 10},
        {"an alert that never locks", [never](auto&) { HTWorkspaceActivateAlert(never); },
         [never](auto&) { HTWorkspaceDeactivateAlert(never); }, 40, std::nullopt},
        {"managed auto-lock of 2 minutes", [](auto& c) { setManagedAutoLock(c, 120); },
         [](auto& c) { setManagedAutoLock(c, FNValue()); }, 100, 120},
        {"managed auto-lock of 20 s", [](auto& c) { setManagedAutoLock(c, 20); },
         [](auto& c) { setManagedAutoLock(c, FNValue()); }, 20.0 * 2 / 3, 20},
        {"managed auto-lock above an hour", [](auto& c) { setManagedAutoLock(c, 4000); },
         [](auto& c) { setManagedAutoLock(c, FNValue()); }, std::nullopt, std::nullopt},
        {"never lock", [](auto& c) {
             HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(true);
             c.autoLockPrefsChanged();
         },
         [](auto& c) {
             HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
             c.autoLockPrefsChanged();
         },
         std::nullopt, std::nullopt},
        {"defaults again", nothing, nothing, 40, 60},
    });
}

// A tablet's defaults, and the same rules from them.
TEST_F(HTTabletIdleModelTest, TabletDurations)
{
    EXPECT_EQ(HTAutoDimTime, 280);
    EXPECT_EQ(HTAutoLockTime, 300);
    runCases({
        {"defaults", nothing, nothing, 280, 300},
        {"battery saver", [](auto&) { setBatterySaver(true); }, [](auto&) { setBatterySaver(false); }, 20, 30},
        {"face down on a table", [](auto&) { reportPocketState(kMOPocketStateFaceDown); },
         [](auto&) { reportPocketState(kMOPocketStateOutOfPocket); }, 55, 75},
        {"managed auto-lock of 2 minutes", [](auto& c) { setManagedAutoLock(c, 120); },
         [](auto& c) { setManagedAutoLock(c, FNValue()); }, 100, 120},
    });
}

namespace {

// A phone with a passcode and fingerprint unlock turned on.
class HTFingerprintIdleModelTest : public HTIdleModelTest {
protected:
    void prepareDevice() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist",
                   HTLockStateWithPasscode("1234", {{"FingerprintUnlock", true}}));
    }
    std::optional<std::string> passcode() const override { return "1234"; }
};

} // namespace

// On the home screen with fingerprint unlock the lock comes at half the time, never before 30 s;
// over an alert the home screen does not show and the rule does not apply.
TEST_F(HTFingerprintIdleModelTest, FingerprintHalvesTheLockOnTheHomeScreen)
{
    auto alert = std::make_shared<HTTimedAlert>(0);
    runCases({
        {"home screen", nothing, nothing, 20, 30},
        {"home screen, managed 2 minutes", [](auto& c) { setManagedAutoLock(c, 120); },
         [](auto& c) { setManagedAutoLock(c, FNValue()); }, 40, 60},
        {"over an alert", [alert](auto&) { HTWorkspaceActivateAlert(alert); },
         [alert](auto&) { HTWorkspaceDeactivateAlert(alert); }, 40, 60},
    });
}

// Turning battery saver on re-arms the running idle period with its shorter times, without
// an undim; turning it off re-arms with the defaults.
TEST_F(HTIdleModelTest, BatterySaverRearmsTheRunningIdlePeriod)
{
    controller->resetIdleTimerAndUndim(true);
    EXPECT_EQ(lastTimerReset(), (std::pair<double, int>{40, 2}));
    advance(5);
    setBatterySaver(true);
    EXPECT_EQ(lastTimerReset(), (std::pair<double, int>{20, 3}));
    setBatterySaver(false);
    EXPECT_EQ(lastTimerReset(), (std::pair<double, int>{40, 3}));
}

// The auto-lock times follow their settings when they change at run time: the managed
// settings, the passcode policy (which reads what was written before it) and the shell's keys.
TEST_F(HTIdleModelTest, AutoLockSettingsFollowTheirChanges)
{
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(120, MNFeatureAutoLockTime);
    runUntilIdle();
    EXPECT_EQ(HTAutoLockTime, 120);
    EXPECT_EQ(HTAutoDimTime, 100);

    // Another process turns locking off, then the policy change is announced: the shell reads it
    // and tells its own observers.
    int policyNotices = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTPasscodePolicyChangedNotification, nullptr, nullptr, [&](const auto&) { ++policyNotices; });
    auto other = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    other->setObjectForKey(true, "DontLockEver");
    ASSERT_TRUE(other->synchronize());
    MNProfileConnection::sharedConnection()->notePasscodePolicyChanged();
    runUntilIdle();
    EXPECT_EQ(HTAutoLockTime, -1);
    EXPECT_EQ(HTAutoDimTime, -1);
    EXPECT_EQ(policyNotices, 1);

    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
    HTDefaults::localDefaults()->store()->setObjectForKey(true, "HTDontDimOrLockOnAC");
    runUntilIdle();
    EXPECT_TRUE(HTDontDimOrLockWhileConnectedToPower);
    EXPECT_EQ(HTAutoLockTime, 120);
}

// An auto-lock duration of 0 is never used: it is logged and the default lock time stands.
TEST_F(HTIdleModelTest, ZeroLockIsReplaced)
{
    HTAutoLockTime = 0;
    const IdlePeriod period = idlePeriod();
    EXPECT_TRUE(log_.contains("Tried to set an autolock duration of 0, default time: 0.000000"));
    expectPeriod(period, 40, 60);
}

// Inconsistent settings fall back to the device's defaults.
TEST_F(HTIdleModelTest, InconsistentSettingsFallBackToTheDefaults)
{
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(0, MNFeatureAutoLockTime);
    controller->autoLockPrefsChanged();
    EXPECT_EQ(HTAutoLockTime, 60);
    EXPECT_EQ(HTAutoDimTime, 40);
}

// Any disabled reason switches the server's idle clock off (mode 0), so nothing dims or locks;
// removing the last one re-arms it counting from the last user event, without an undim.
TEST_F(HTIdleModelTest, DisabledReasonsStopTheIdleTimer)
{
    changes.clear();
    const double start = now();
    controller->setIdleTimerDisabledForReason(true, "video");
    controller->setIdleTimerDisabledForReason(true, "call");
    EXPECT_EQ(lastTimerReset().second, 0);
    advance(1000);
    EXPECT_EQ(periodSince(start), IdlePeriod{});
    EXPECT_EQ(controller->idleTimerDisabledReasons(), (std::set<std::string>{"call", "video"}));

    controller->setIdleTimerDisabledForReason(false, "video");
    EXPECT_EQ(lastTimerReset().second, 0);
    server()->input()->injectUserEvent();
    runUntilIdle();
    const double lastEvent = now();
    advance(10);
    int undims = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBacklightAboutToUndimNotification, nullptr, nullptr, [&](const auto&) { ++undims; });
    controller->setIdleTimerDisabledForReason(false, "call");
    EXPECT_EQ(lastTimerReset(), std::make_pair(40.0, 3));
    advance(100);
    EXPECT_EQ(undims, 0);
    expectPeriod(periodSince(lastEvent), 40, 60);
    EXPECT_TRUE(log_.contains("Enabling idle timer for reason: call"));
}

// A user event within 2 s of an idle dim doubles the next period: 80 s to the dim and 120 s to the
// lock, from which the adjustment takes the dim as the lock less 20 s; over an alert that never
// locks the adjustment is skipped and the doubled dim stands. An undim later doubles nothing.
TEST_F(HTIdleModelTest, UndimRightAfterAnIdleDimDoublesTheNextDim)
{
    struct Case {
        double alertLock;
        double undimAfterDim;
        std::optional<double> dim;
        std::optional<double> off;
    };
    const Case cases[] = {{0, 1.5, 100, 120}, {0, 3, 40, 60}, {-1, 1.5, 80, std::nullopt}, {-1, 3, 40, std::nullopt}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "alert lock " << test.alertLock << ", undim after " << test.undimAfterDim);
        auto alert = std::make_shared<HTTimedAlert>(test.alertLock);
        HTWorkspaceActivateAlert(alert);
        idlePeriod(40);
        ASSERT_EQ(server()->backlight()->targetFactor(), 0.05f);
        advance(test.undimAfterDim);
        changes.clear();
        const double undim = now();
        server()->input()->injectUserEvent();
        runUntilIdle();
        EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);
        advance(300);
        expectPeriod(periodSince(undim), test.dim, test.off);
        HTWorkspaceDeactivateAlert(alert);
        unlock();
        advance(10);
    }
}

// Only the first bulletin before a user event turns the screen on and restarts the period.
TEST_F(HTIdleModelTest, OneBulletinUndimUntilTheNextUserEvent)
{
    idlePeriod(45);
    ASSERT_EQ(server()->backlight()->targetFactor(), 0.05f);
    server()->clearCallsForTesting();
    controller->resetIdleTimerAndUndimForBulletin();
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 1);
    EXPECT_TRUE(server()->userEventTimer()->isWaitingForNextUserEvent());
    const auto resets = server()->callsNamedForTesting("KLSHIDServicesResetUserEventTimer").size();
    controller->resetIdleTimerAndUndimForBulletin();
    EXPECT_EQ(server()->callsNamedForTesting("KLSHIDServicesResetUserEventTimer").size(), resets);

    int occurred = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTUserEventOccurredNotification, nullptr, nullptr, [&](const auto&) { ++occurred; });
    server()->input()->injectUserEvent();
    runUntilIdle();
    EXPECT_EQ(occurred, 1);
    controller->resetIdleTimerAndUndimForBulletin();
    EXPECT_GT(server()->callsNamedForTesting("KLSHIDServicesResetUserEventTimer").size(), resets);
}

// With an object near the sensor nothing undims, and the period neither dims nor locks: the only
// change is the proximity's own, turning the screen off.
TEST_F(HTIdleModelTest, ProximityKeepsTheScreenAsItIs)
{
    idlePeriod(45);
    server()->proximity()->setDetectionMode(3);
    server()->proximity()->injectChange(true);
    runUntilIdle();
    changes.clear();
    controller->resetIdleTimerAndUndim(true);
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 0.05f);
    EXPECT_TRUE(log_.contains("setting the nextLockDuration to -1 because there's an object in proximity"));
    advance(1000);
    for (const LevelChange& change : changes) {
        EXPECT_EQ(change.source, 11u);
        EXPECT_EQ(change.factor, 0.0f);
    }
    EXPECT_FALSE(isUILocked());
}

namespace {

// The event-routing server has not yet said that the idle timer may be set.
class HTEarlyIdleModelTest : public HTIdleModelTest {
protected:
    void prepareDevice() override { server()->userEventTimer()->setSafeToReset(false); }
};

} // namespace

// Until the server allows it, resets switch the idle clock off; its go-ahead starts the period.
TEST_F(HTEarlyIdleModelTest, IdleTimerWaitsForTheServer)
{
    int ready = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTKeelsonIsReadyForHTToDoStuffNotification, nullptr, nullptr, [&](const auto&) { ++ready; });
    expectPeriod(idlePeriod(), std::nullopt, std::nullopt);
    EXPECT_EQ(lastTimerReset().second, 0);

    changes.clear();
    const double start = now();
    server()->userEventTimer()->setSafeToReset(true);
    runUntilIdle();
    EXPECT_EQ(ready, 1);
    advance(100);
    expectPeriod(periodSince(start), 40, 60);
}

namespace {

// A device in the store's demonstration mode.
class HTStoreDemoIdleModelTest : public HTIdleModelTest {
protected:
    void prepareDevice() override { setDeviceAnswer("store-demo-mode", true); }
};

} // namespace

// In the store's demonstration mode the screen dims only as it locks.
TEST_F(HTStoreDemoIdleModelTest, DimsOnlyAsItLocks)
{
    EXPECT_GT(HTAutoLockTime, 0);
    EXPECT_EQ(HTAutoDimTime, HTAutoLockTime);
}
