/*
 * Calls the free functions and static methods a shell uses, then reads the outcome from the
 * simulated server in two ways: the log of recorded calls and the state objects behind it (input,
 * display, orientation, switches, user event timer). The fixture tests share one server that is
 * reset before each test, so their expected call counts start from an empty log. The lifetime test
 * uses plain TEST instead, because the fixture's clock and its shared pointer to the server would
 * keep it from watching one server end and another begin.
 */
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSApplicationStateMonitor.h"
#include "keelson/KLSDisplayBrightness.h"
#include "keelson/KLSDisplayBrightnessTransaction.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSDisplayServices.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/KLSUserEventTimer.h"
#include "keelson/tests/KLSServerTest.h"

#include <functional>

namespace {

using KLSServerCallTest = KLSServerTest;

} // namespace

// The server goes with the rest of the process's state, as it goes between a test program's tests
// while no shell's clock is installed: the shell started afterwards meets a server just started,
// its idle clock counting from that shell's clock, and the transactions and monitors of the one
// before reach only the server they began on.
TEST(KLSServerLifetimeTest, TheNextShellMeetsAServerJustStarted)
{
    // Weak, so that this test does not itself keep the first server alive; the expiry check below
    // depends on it.
    std::weak_ptr<KLSServerSimulation> first;
    // The transaction and the monitor are declared outside the block so that they outlive the
    // first server and can be ended while the second one runs.
    std::shared_ptr<KLSDisplayBrightnessTransaction> transaction;
    std::unique_ptr<KLSApplicationStateMonitor> monitor;
    {
        FNVirtualClockScope clock;
        KLSHIDServicesSetHIDUILockedState(false, false);
        KLSHIDServicesResetUserEventTimer(40, KLSUserEventTimer::kModeRearmRetroactively);
        clock.clock().advance(500);
        KLSServerSimulation::sharedInstance()->input()->injectTouch();
        // The clock was advanced by 500 and the touch is stamped 1500, so the scope's clock began
        // at 1000. The touch counts as a user event only because the lock was switched off above.
        EXPECT_EQ(KLSHIDServicesLastUserEventTime(), 1500);
        transaction = KLSDisplayBrightnessTransactionCreate();
        monitor = std::make_unique<KLSApplicationStateMonitor>();
        first = KLSServerSimulation::runningInstance();
    }
    FNProcessState::resetForTesting();
    FNProcessState::releaseRetired();
    // The transaction and the monitor are still held here, so expiry also shows that neither of
    // them owns the server.
    EXPECT_TRUE(first.expired());
    // Asked before anything below calls the server again, as the next call brings up a new one.
    EXPECT_FALSE(KLSServerSimulation::runningInstance());

    FNVirtualClockScope clock;
    KLSHIDServicesResetUserEventTimer(40, KLSUserEventTimer::kModeRearmRetroactively);
    auto server = KLSServerSimulation::sharedInstance();
    EXPECT_EQ(server->userEventTimer()->lastUserEventTime(), clock.clock().uptime());
    // Retroactive mode counts from the last user event, which for a new server is its start, so
    // the date is now + 40. Had the touch at 1500 carried over, the date would be 1540 whatever
    // the new clock reads.
    EXPECT_EQ(server->userEventTimer()->idleFireDate(), clock.clock().uptime() + 40);
    // The first server was unlocked, so a locked one here shows the starting value and not a
    // leftover.
    EXPECT_TRUE(server->input()->isHIDUILocked());
    EXPECT_EQ(server->callsNamedForTesting("KLSHIDServicesSetHIDUILockedState").size(), 0u);
    // Ended only now, with the second server running: a transaction that looked up the current
    // server on ending would disturb this one's count, which has to stay at 0.
    transaction.reset();
    monitor.reset();
    EXPECT_EQ(server->display()->openBrightnessTransactionCount(), 0);
}

// Each call the shell makes is recorded under its own name with its arguments, and reaches the
// server's state.
TEST_F(KLSServerCallTest, CallsAreRecordedAndApplied)
{
    // One row per function: the call to make, the exact log entry it must leave, and a check of
    // the state it must change.
    struct Case {
        std::function<void()> call;
        KLSServerCall recorded;
        std::function<bool(const KLSServerSimulation&)> applied;
    };
    // Rows pick values that differ from the starting state where that state is known, such as
    // unlocking a server that starts locked, so a call that did nothing would fail. Floats are
    // compared exactly, which works because the same literal goes in and comes out. The two rows
    // whose check just returns true have no press or overlay to act on, so they test the recording
    // alone.
    const Case cases[] = {
        {[] { KLSHIDServicesRequestProximityDetectionMode(3); },
         {"KLSHIDServicesRequestProximityDetectionMode", {3}},
         [](const auto& s) { return s.proximity()->detectionMode() == 3; }},
        {[] { KLSHIDServicesSetHIDUILockedState(false, true); },
         {"KLSHIDServicesSetHIDUILockedState", {false, true}},
         [](const auto& s) { return !s.input()->isHIDUILocked() && s.input()->hidUILockedProximity(); }},
        {[] { KLSHIDServicesSetPocketTouchesExpected(true); },
         {"KLSHIDServicesSetPocketTouchesExpected", {true}},
         [](const auto& s) { return s.input()->pocketTouchesExpected(); }},
        {[] { KLSHIDServicesSetDeviceInterfaceOrientation(4); },
         {"KLSHIDServicesSetDeviceInterfaceOrientation", {4}},
         [](const auto& s) { return s.orientation()->deviceInterfaceOrientation() == 4; }},
        {[] { KLSHIDServicesLockOrientation(3, true); },
         {"KLSHIDServicesLockOrientation", {3, true}},
         [](const auto& s) { return s.orientation()->lockedOrientation() == 3 && s.orientation()->isOrientationUserLocked(); }},
        {[] { KLSHIDServicesSetVolumeAndPowerButtonPrecedence(2); },
         {"KLSHIDServicesSetVolumeAndPowerButtonPrecedence", {2}},
         [](const auto& s) { return s.switches()->volumeAndPowerButtonPrecedence() == 2; }},
        {[] { KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(0.2f, 0.4f); },
         {"KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration", {0.2f, 0.4f}},
         [](const auto& s) { return s.display()->minimumBrightnessLevel() == 0.2f; }},
        {[] { KLSHIDServicesAmbientLightSensorEnableAutoBrightness(true); },
         {"KLSHIDServicesAmbientLightSensorEnableAutoBrightness", {true}},
         [](const auto& s) { return s.display()->isAutoBrightnessEnabled(); }},
        {[] { KLSDisplayServicesSetScreenBlanked(true); },
         {"KLSDisplayServicesSetScreenBlanked", {true}},
         [](const auto& s) { return s.display()->isScreenBlanked(); }},
        {[] { KLSDisplayServicesWillUnblank(0); },
         {"KLSDisplayServicesWillUnblank", {0}},
         [](const auto& s) { return s.display()->isUnblankAnnounced(); }},
        {[] { KLSDisplayBrightnessSet(0.75f, 1); },
         {"KLSDisplayBrightnessSet", {0.75f, 1}},
         [](const auto& s) { return s.display()->brightness() == 0.75f && s.display()->systemBrightness() == 0.75f; }},
        {[] { KLHIDServicesCancelPhysicalButtonEvents(12, 548, "car"); },
         {"KLHIDServicesCancelPhysicalButtonEvents", {12, 548, "car"}},
         [](const auto&) { return true; }},
        {[] { KLSDisplayRenderOverlay::dismissAllOverlays(); },
         {"KLSDisplayRenderOverlay::dismissAllOverlays", {}},
         [](const auto&) { return true; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.recorded.description());
        server->resetForTesting();
        test.call();
        // Compares the whole log, so a call that also recorded a second entry, or recorded under
        // another name, fails here.
        EXPECT_EQ(server->callsForTesting(), std::vector<KLSServerCall>{test.recorded});
        EXPECT_TRUE(test.applied(*server));
    }
}

// Queries answer from the state the device set, and are recorded too (the shell reads the ringer
// switch and the smart cover at launch).
TEST_F(KLSServerCallTest, QueriesAnswerTheDeviceState)
{
    EXPECT_EQ(KLSHIDServicesGetRingerState(), 1);
    EXPECT_FALSE(KLSHIDServicesIsSmartCoverClosed());
    EXPECT_FALSE(KLSDisplayServicesDisplayIsTethered());
    EXPECT_FALSE(KLSDisplayServicesTetherPrefsNeedImmediateUpdate());
    // The device's side is set directly on the simulation objects, which leaves no entry in the
    // call log.
    server->switches()->setRingerSwitchMuted(true);
    server->switches()->setSmartCoverClosed(true);
    server->display()->setDisplayTethered(true);
    server->display()->setTetherPrefsNeedImmediateUpdate(true);
    // The answer is the inverse of the muted flag: 1 while the ringer sounds, 0 once muted.
    EXPECT_EQ(KLSHIDServicesGetRingerState(), 0);
    EXPECT_TRUE(KLSHIDServicesIsSmartCoverClosed());
    EXPECT_TRUE(KLSDisplayServicesDisplayIsTethered());
    EXPECT_TRUE(KLSDisplayServicesTetherPrefsNeedImmediateUpdate());
    // The parentheses select the vector's count constructor: two equal entries, one for each time
    // the ringer was asked.
    EXPECT_EQ(server->callsNamedForTesting("KLSHIDServicesGetRingerState"),
              (std::vector<KLSServerCall>(2, {"KLSHIDServicesGetRingerState", {}})));
    // Four queries asked twice each make 8; the four setters between them add none.
    EXPECT_EQ(server->callsForTesting().size(), 8u);
}

// The non-flat orientation keeps the last upright or landscape position while the device lies flat.
TEST_F(KLSServerCallTest, NonFlatOrientationIgnoresLyingFlat)
{
    EXPECT_EQ(KLHIDServicesGetNonFlatDeviceOrientation(), 1);
    server->orientation()->setDeviceOrientation(3);
    server->orientation()->setDeviceOrientation(5);
    // 5 and 6 both count as flat, so the plain orientation moves on to 6 while the non-flat one
    // stays at 3.
    server->orientation()->setDeviceOrientation(6);
    EXPECT_EQ(server->orientation()->deviceOrientation(), 6);
    EXPECT_EQ(KLHIDServicesGetNonFlatDeviceOrientation(), 3);
}

// Under the user's lock the device is reported lying as the lock keeps it; under the shell's own
// lock, and once unlocked, as it lies.
TEST_F(KLSServerCallTest, UserLockReportsTheLockedOrientation)
{
    server->orientation()->setDeviceOrientation(4);
    KLSHIDServicesLockOrientation(1, false);
    EXPECT_EQ(KLHIDServicesGetNonFlatDeviceOrientation(), 4);
    // Locks again without unlocking first: the second lock replaces the first, and only the user
    // flag differs. The answer therefore changes from the device's 4 to the locked 1 because of
    // that flag alone.
    KLSHIDServicesLockOrientation(1, true);
    EXPECT_EQ(KLHIDServicesGetNonFlatDeviceOrientation(), 1);
    KLSHIDServicesUnlockOrientation();
    EXPECT_EQ(KLHIDServicesGetNonFlatDeviceOrientation(), 4);
}

// Unlocking forgets the lock and whose it was; orientations outside 1 to 4 are refused.
TEST_F(KLSServerCallTest, OrientationLockAndBadOrientations)
{
    KLSHIDServicesLockOrientation(2, true);
    KLSHIDServicesUnlockOrientation();
    EXPECT_FALSE(server->orientation()->lockedOrientation());
    EXPECT_FALSE(server->orientation()->isOrientationUserLocked());
    FNLogCapture log;
    // The lock was released above, so a refused 9 must leave no lock at all. The 0 and the 5 must
    // likewise leave the starting values, 1 and 0, in place.
    KLSHIDServicesLockOrientation(9, false);
    KLSHIDServicesSetDeviceInterfaceOrientation(0);
    KLSHIDServicesSetVolumeAndPowerButtonPrecedence(5);
    EXPECT_TRUE(log.contains("Refusing to lock the orientation to 9"));
    EXPECT_TRUE(log.contains("Refusing the device interface orientation 0"));
    EXPECT_TRUE(log.contains("Refusing the volume and power button precedence 5"));
    EXPECT_FALSE(server->orientation()->lockedOrientation());
    EXPECT_EQ(server->orientation()->deviceInterfaceOrientation(), 1);
    EXPECT_EQ(server->switches()->volumeAndPowerButtonPrecedence(), 0);
    // Refused calls are recorded too: one lock, one unlock and three refusals make 5.
    EXPECT_EQ(server->callsForTesting().size(), 5u);
}
