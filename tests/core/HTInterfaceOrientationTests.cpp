#include "support/HTShellTestCase.h"

#include "alerts/HTAlert.h"
#include "core/HTActiveInterfaceOrientationObserver.h"
#include "core/HTDefaults.h"
#include "core/HTInterfaceOrientation.h"
#include "core/HTWindow.h"
#include "device/HTDisableActiveInterfaceOrientationChangeAssertion.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceEntity.h"
#include "stagehand/SHDisplayManager.h"

#include <gtest/gtest.h>

namespace {

class RecordingObserver : public HTActiveInterfaceOrientationObserver {
public:
    void activeInterfaceOrientationWillChangeToOrientation(int orientation) override
    {
        calls.push_back("will " + std::to_string(orientation));
    }
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(int orientation, double,
                                                                                               int from) override
    {
        calls.push_back("did " + std::to_string(orientation) + " from " + std::to_string(from));
    }
    std::vector<std::string> calls;
};

class TurnedAlert : public HTAlert {
public:
    int interfaceOrientation() const override { return 3; }
};

// A booted device whose event-routing server and orientation lock start fresh.
class HTOrientationTestBase : public HTShellTestCase {
protected:
    explicit HTOrientationTestBase(const std::string& device) : HTShellTestCase(device) {}
    void SetUp() override
    {
        HTOrientationLockManager::resetForTesting();
        KLSServerSimulation::sharedInstance()->resetForTesting();
    }
    void TearDown() override { HTOrientationLockManager::resetForTesting(); }

    static std::shared_ptr<KLSServerSimulation> server() { return KLSServerSimulation::sharedInstance(); }
    static std::shared_ptr<HTOrientationLockManager> lockManager() { return HTOrientationLockManager::sharedInstance(); }
    static std::size_t lockCalls()
    {
        return server()->callsNamedForTesting("KLSHIDServicesLockOrientation").size() +
               server()->callsNamedForTesting("KLSHIDServicesUnlockOrientation").size();
    }
    void turnDevice(int orientation) { server()->orientation()->injectDeviceOrientationChange(orientation); }
};

class HTPhoneOrientationTest : public HTOrientationTestBase {
protected:
    HTPhoneOrientationTest() : HTOrientationTestBase("demo-phone") {}
};

class HTTabletOrientationTest : public HTOrientationTestBase {
protected:
    HTTabletOrientationTest() : HTOrientationTestBase("demo-tablet") {}
    // The tablet boots to its lock screen, an alert that keeps its own orientation; these turn the
    // unlocked shell.
    void boot()
    {
        HTOrientationTestBase::boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
};

} // namespace

// On a phone the user lock is portrait whatever the orientation; it reaches the server once the
// run loop turns, is kept in the defaults and is announced.
TEST_F(HTPhoneOrientationTest, UserLockOnAPhoneIsPortrait)
{
    boot();
    hearth()->noteInterfaceOrientationChanged(3);
    int announcements = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTOrientationLockChangedNotification, nullptr, nullptr, [&](const auto&) { ++announcements; });
    lockManager()->lock();
    EXPECT_FALSE(server()->orientation()->lockedOrientation().has_value()) << "not before the turn ends";
    runUntilIdle();
    EXPECT_EQ(server()->orientation()->lockedOrientation(), 1);
    EXPECT_TRUE(server()->orientation()->isOrientationUserLocked());
    EXPECT_EQ(HTDefaults::localDefaults()->rotationDefaults()->lastLockedOrientation(), 1);
    EXPECT_EQ(announcements, 1);

    // A second lock at the same orientation announces again but asks nothing of the server.
    server()->clearCallsForTesting();
    lockManager()->lock(1);
    runUntilIdle();
    EXPECT_EQ(lockCalls(), 0u);
    EXPECT_EQ(announcements, 2);
}

// On a tablet the user lock takes the active orientation.
TEST_F(HTTabletOrientationTest, UserLockOnATabletKeepsTheActiveOrientation)
{
    boot();
    hearth()->noteInterfaceOrientationChanged(4);
    lockManager()->lock();
    runUntilIdle();
    EXPECT_EQ(server()->orientation()->lockedOrientation(), 4);
}

// Overrides while the user lock holds change nothing at the server, unless forced to another
// orientation; the last override going unlocks once; an override that comes and goes within one
// turn asks nothing at all.
TEST_F(HTTabletOrientationTest, OverridesCoalescePerRunLoopTurn)
{
    boot();
    lockManager()->lock(3);
    runUntilIdle();
    server()->clearCallsForTesting();

    lockManager()->setLockOverrideEnabledForReason(true, "switcher");
    runUntilIdle();
    EXPECT_EQ(lockCalls(), 0u);

    lockManager()->enableLockOverrideForReasonForceOrientation("boot", 1);
    runUntilIdle();
    EXPECT_EQ(server()->orientation()->lockedOrientation(), 1);
    EXPECT_EQ(lockManager()->effectiveLockedOrientation(), 1);

    lockManager()->unlock();
    lockManager()->setLockOverrideEnabledForReason(false, "switcher");
    lockManager()->setLockOverrideEnabledForReason(false, "boot");
    EXPECT_EQ(lockManager()->effectiveLockedOrientation(), 0) << "even before the unlock reaches the server";
    server()->clearCallsForTesting();
    runUntilIdle();
    EXPECT_EQ(server()->callsNamedForTesting("KLSHIDServicesUnlockOrientation").size(), 1u);
    EXPECT_FALSE(server()->orientation()->lockedOrientation().has_value());

    server()->clearCallsForTesting();
    lockManager()->setLockOverrideEnabledForReason(true, "flicker");
    lockManager()->setLockOverrideEnabledForReason(false, "flicker");
    runUntilIdle();
    EXPECT_EQ(lockCalls(), 0u);
}

// The user's lock turned on and off while an override holds the same orientation reaches the
// server as whose lock it is, with no unlock between.
TEST_F(HTTabletOrientationTest, UserLockUnderAnOverrideTellsTheServerWhoseLockItIs)
{
    boot();
    lockManager()->setLockOverrideEnabledForReason(true, "centre");
    runUntilIdle();
    ASSERT_EQ(server()->orientation()->lockedOrientation(), 1);
    ASSERT_FALSE(server()->orientation()->isOrientationUserLocked());

    server()->clearCallsForTesting();
    lockManager()->lock(1);
    runUntilIdle();
    EXPECT_TRUE(server()->orientation()->isOrientationUserLocked());
    EXPECT_EQ(server()->callsNamedForTesting("KLSHIDServicesUnlockOrientation").size(), 0u);

    lockManager()->setLockOverrideEnabledForReason(false, "centre");
    runUntilIdle();
    EXPECT_TRUE(server()->orientation()->isOrientationUserLocked());

    lockManager()->setLockOverrideEnabledForReason(true, "centre");
    lockManager()->unlock();
    runUntilIdle();
    EXPECT_EQ(server()->orientation()->lockedOrientation(), 1);
    EXPECT_FALSE(server()->orientation()->isOrientationUserLocked());
}

// An override brought to the device's orientation keeps the server locked: at the orientation it
// already holds nothing changes, and a turned device moves the lock there with one unlock between.
TEST_F(HTTabletOrientationTest, OverrideBroughtToTheDeviceOrientationKeepsTheServerLocked)
{
    boot();
    lockManager()->setLockOverrideEnabledForReason(true, "centre");
    runUntilIdle();
    ASSERT_EQ(server()->orientation()->lockedOrientation(), 1);

    server()->clearCallsForTesting();
    lockManager()->updateLockOverrideForCurrentDeviceOrientation();
    runUntilIdle();
    EXPECT_EQ(server()->orientation()->lockedOrientation(), 1);
    EXPECT_EQ(lockCalls(), 0u);

    server()->orientation()->setDeviceOrientation(4);
    server()->clearCallsForTesting();
    lockManager()->updateLockOverrideForCurrentDeviceOrientation();
    runUntilIdle();
    EXPECT_EQ(server()->orientation()->lockedOrientation(), 4);
    EXPECT_EQ(lockManager()->effectiveLockedOrientation(), 4);
    EXPECT_EQ(server()->callsNamedForTesting("KLSHIDServicesUnlockOrientation").size(), 1u);
}

// The home screen coming back under the user's lock stands in the locked orientation, whatever
// the device turned to meanwhile.
TEST_F(HTTabletOrientationTest, HomeScreenReturnsInTheUserLockedOrientation)
{
    boot();
    lockManager()->setLockOverrideEnabledForReason(true, "centre");
    runUntilIdle();
    lockManager()->lock();
    lockManager()->setLockOverrideEnabledForReason(false, "centre");
    runUntilIdle();
    turnDevice(4);
    runUntilIdle();
    EXPECT_EQ(hearth()->interfaceOrientationForCurrentDeviceOrientation(), 1);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 1);
}

// A rotation lock kept from an earlier run is restored at launch; none stored restores nothing.
TEST_F(HTTabletOrientationTest, LaunchRestoresTheStoredLock)
{
    auto defaults = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    defaults->setIntegerForKey(3, "HTLastLockedOrientation");
    ASSERT_TRUE(defaults->synchronize());
    boot();
    EXPECT_EQ(lockManager()->userLockOrientation(), 3);
    EXPECT_EQ(server()->orientation()->lockedOrientation(), 3);
}

// With the lock at portrait a landscape turn is dropped and a portrait one passes.
TEST_F(HTTabletOrientationTest, LockedOrientationDropsOtherTurns)
{
    boot();
    lockManager()->lock(1);
    runUntilIdle();
    turnDevice(3);
    runUntilIdle();
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 1);
    EXPECT_TRUE(log_.contains("Ignoring device orientation to: 3 because we're device orientation locked to 1"));
    lockManager()->unlock();
    runUntilIdle();
    turnDevice(4);
    runUntilIdle();
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 4);
}

// Of two turns queued behind a busy workspace only the later one reaches the toolkit.
TEST_F(HTTabletOrientationTest, EarlierQueuedTurnIsVetoed)
{
    boot();
    auto hold = HTMainWorkspace::sharedInstance()->eventQueue()->acquireLockForReason("busy");
    turnDevice(3);
    turnDevice(4);
    runUntilIdle();
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 1);
    hold->relinquish();
    runUntilIdle();
    EXPECT_EQ(PWDevice::currentDevice()->orientation(), 4);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 4);
    EXPECT_TRUE(log_.contains("Vetoing device change because another orientation event came in later"));
}

// A small phone's home screen does not rotate: its interface stays portrait as the device turns.
TEST_F(HTPhoneOrientationTest, SmallPhoneStaysPortrait)
{
    boot();
    EXPECT_EQ(hearth()->homeScreenRotationStyle(), 0);
    turnDevice(3);
    runUntilIdle();
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 1);
    server()->orientation()->setDeviceOrientation(5);
    EXPECT_EQ(hearth()->interfaceOrientationForCurrentDeviceOrientation(), 1);
    server()->orientation()->setDeviceOrientation(3);
    EXPECT_EQ(HTWorkspaceHomeScreenEntity::entity()->preferredInterfaceOrientationOnDisplay(SHDisplayManager::mainDisplay()), 1);
}

// The home screen as a layout role's occupant wants what the device's orientation gives the
// tablet's turning home screen; a wish set on it is not kept.
TEST_F(HTTabletOrientationTest, HomeScreenEntityWantsTheDeviceOrientation)
{
    boot();
    auto home = HTWorkspaceHomeScreenEntity::entity();
    for (const int device : {3, 4, 1}) {
        SCOPED_TRACE(device);
        server()->orientation()->setDeviceOrientation(device);
        home->setPreferredInterfaceOrientationOnDisplay(device == 1 ? 3 : 1, SHDisplayManager::mainDisplay());
        EXPECT_EQ(home->preferredInterfaceOrientationOnDisplay(SHDisplayManager::mainDisplay()), device);
    }
}

// A large phone lying flat keeps the active orientation; upside down maps to the active one, and
// to portrait when the active one was upside down.
TEST_F(HTPhoneOrientationTest, LargePhoneFlatAndUpsideDown)
{
    std::string plist = device_.read("/device.plist");
    const auto at = plist.find("<integer>667</integer>");
    ASSERT_NE(at, std::string::npos);
    plist.replace(at, 22, "<integer>736</integer>");
    device_.write("/device.plist", plist);
    PWScreen::_reloadScreensForTesting();
    boot();
    ASSERT_EQ(hearth()->homeScreenRotationStyle(), 2);

    hearth()->noteInterfaceOrientationChanged(3);
    server()->orientation()->setDeviceOrientation(5);
    EXPECT_EQ(hearth()->interfaceOrientationForCurrentDeviceOrientation(), 3);

    server()->orientation()->setDeviceOrientation(2);
    EXPECT_EQ(hearth()->interfaceOrientationForCurrentDeviceOrientation(), 3);
    hearth()->noteInterfaceOrientationChanged(2);
    EXPECT_EQ(hearth()->interfaceOrientationForCurrentDeviceOrientation(), 1);
    PWScreen::_reloadScreensForTesting();
}

// Overrides by reason: a second push of one reason replaces the first; popping it gives the alert's
// orientation, then the stored one. Neither tells the observers.
TEST_F(HTPhoneOrientationTest, TransientOverridesAndAlertOrientation)
{
    boot();
    auto observer = std::make_shared<RecordingObserver>();
    hearth()->addActiveOrientationObserver(observer);
    hearth()->pushTransientActiveInterfaceOrientationForReason(3, "a");
    hearth()->pushTransientActiveInterfaceOrientationForReason(4, "b");
    hearth()->pushTransientActiveInterfaceOrientationForReason(2, "a");
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 2);
    hearth()->popTransientActiveInterfaceOrientationForReason("a");
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 4);
    hearth()->popTransientActiveInterfaceOrientationForReason("b");

    auto alert = std::make_shared<TurnedAlert>();
    HTWorkspaceActivateAlert(alert);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
    EXPECT_EQ(hearth()->activeInterfaceOrientationWithoutConsideringAlerts(), 1);
    HTWorkspaceDeactivateAlert(alert);
    // The phone's alerts are portrait-only: the alert manager holds portrait (told once, forced)
    // while the alert is up; the alert's own orientation tells no one.
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"will 1", "did 1 from 1"}));
    EXPECT_THROW(hearth()->pushTransientActiveInterfaceOrientationForReason(3, ""), FNInternalInconsistencyException);
}

// A change tells the observers will then did; the same orientation unforced only updates the
// mirrored displays; an assertion blocks changes until it ends.
TEST_F(HTPhoneOrientationTest, RecordingChanges)
{
    boot();
    auto observer = std::make_shared<RecordingObserver>();
    hearth()->addActiveOrientationObserver(observer);
    hearth()->noteInterfaceOrientationChangedDuration(3, 0.4);
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"will 3", "did 3 from 1"}));
    EXPECT_EQ(hearth()->statusBarOrientation(), 3);

    observer->calls.clear();
    server()->clearCallsForTesting();
    hearth()->noteInterfaceOrientationChanged(3);
    EXPECT_TRUE(observer->calls.empty());
    ASSERT_EQ(server()->callsForTesting().size(), 1u);
    EXPECT_EQ(server()->callsForTesting()[0].name, "KLSDisplayServicesSetMirroredDisplayOrientation");

    auto assertion = HTDisableActiveInterfaceOrientationChangeAssertion::withReason("transition");
    hearth()->noteInterfaceOrientationChanged(1);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
    EXPECT_TRUE(log_.contains("changes temporarily disabled due to assertions held"));
    assertion->invalidate();
    hearth()->noteInterfaceOrientationChanged(1);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 1);
}

// The same orientation-event settings reach the server once.
TEST_F(HTPhoneOrientationTest, OrientationClientSentOnlyOnChange)
{
    boot();
    HTWorkspaceDeactivateAlert(HTWorkspaceActiveAlert());
    hearth()->setWantsOrientationEvents(true);
    server()->clearCallsForTesting();
    hearth()->updateOrientationDetectionSettings();
    hearth()->updateOrientationDetectionSettings();
    EXPECT_EQ(server()->callsNamedForTesting("KLSHIDServicesSetOrientationEventsClient").size(), 1u);
    EXPECT_EQ(server()->orientation()->eventsClient(), "com.varnel.hearth");
    EXPECT_EQ(server()->orientation()->eventsMode(), 16);

    hearth()->setProximityEventsEnabled(true);
    EXPECT_EQ(server()->proximity()->eventsClient(), "com.varnel.hearth");
}

namespace {

class LandscapeWindow : public HTWindow {
public:
    LandscapeWindow(std::shared_ptr<PWViewController> controller)
        : HTWindow(HTWindowClass::of<LandscapeWindow>(), nullptr, nullptr, "turning", std::move(controller), nullptr)
    {
    }
    static bool ht_autorotates() { return true; }
    static bool ht_disableStatusBarHeightChanges() { return true; }
};

class PortraitOnlyController : public PWViewController {
public:
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        return PWInterfaceOrientationMaskPortrait;
    }
};

} // namespace

// A window of an autorotating class comes up in the shell's landscape orientation with the turned
// frame, unless its root view controller does not support landscape: then portrait.
TEST_F(HTTabletOrientationTest, WindowsComeUpInTheActiveOrientationTheirControllerSupports)
{
    boot();
    hearth()->noteInterfaceOrientationChanged(3);
    const FNRect portrait = PWScreen::mainScreen()->_referenceBounds();

    auto turning = HTWindow::make<LandscapeWindow>(std::make_shared<PWViewController>());
    EXPECT_EQ(turning->interfaceOrientation(), 3);
    EXPECT_EQ(turning->frame().size.width, portrait.size.height);

    auto upright = HTWindow::make<LandscapeWindow>(std::make_shared<PortraitOnlyController>());
    EXPECT_EQ(upright->interfaceOrientation(), 1);
    EXPECT_EQ(upright->frame(), portrait);
}

// The accessory extended mode is read when its system-wide state changed and announced on a change.
TEST_F(HTPhoneOrientationTest, AccessoryExtendedMode)
{
    boot();
    int announcements = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAccolinkExtendedModeChangedNotification, nullptr, nullptr, [&](const auto&) { ++announcements; });
    HTUpdateAccessoryExtendedModeState();
    auto center = FCNotifyCenter::sharedInstance();
    center->setStateForName("com.varnel.accolinkd.notify.extendedMode", 1);
    center->post("com.varnel.accolinkd.notify.extendedMode");
    HTUpdateAccessoryExtendedModeState();
    EXPECT_TRUE(hearth()->accolinkIsInExtendedMode());
    HTUpdateAccessoryExtendedModeState();
    EXPECT_EQ(announcements, 1);
}

// A stored lock that is no orientation is refused with a log line and locks nothing.
TEST_F(HTTabletOrientationTest, StoredLockThatIsNoOrientationIsRefused)
{
    auto defaults = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    defaults->setIntegerForKey(9, "HTLastLockedOrientation");
    ASSERT_TRUE(defaults->synchronize());
    boot();
    EXPECT_FALSE(lockManager()->isUserLocked());
    EXPECT_FALSE(server()->orientation()->lockedOrientation().has_value());
    EXPECT_TRUE(log_.contains("Ignoring the stored locked orientation 9, which is no orientation"));
}

// A stored lock too large for an orientation is out of range, not cut down to one: nothing locks.
TEST_F(HTTabletOrientationTest, StoredLockOutOfRangeIsNotNarrowed)
{
    auto defaults = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    defaults->setIntegerForKey((std::int64_t(1) << 32) + 1, "HTLastLockedOrientation");
    ASSERT_TRUE(defaults->synchronize());
    boot();
    EXPECT_FALSE(lockManager()->isUserLocked());
    EXPECT_FALSE(server()->orientation()->lockedOrientation().has_value());
    EXPECT_TRUE(log_.contains("Ignoring the stored locked orientation 4294967297, which is no orientation (the default "
                              "HTLastLockedOrientation)"));
}

// Only the active alert's rotation reaches the observers, as will then did from the stored
// orientation, and the stored orientation stays.
TEST_F(HTPhoneOrientationTest, AlertRotationTellsObserversOnly)
{
    boot();
    auto observer = std::make_shared<RecordingObserver>();
    hearth()->addActiveOrientationObserver(observer);
    auto alert = std::make_shared<TurnedAlert>();
    hearth()->noteAlertViewWillChangeInterfaceOrientationDuration(alert, 3, 0.3);
    EXPECT_TRUE(observer->calls.empty()) << "not the active alert";

    HTWorkspaceActivateAlert(alert);
    hearth()->noteAlertViewWillChangeInterfaceOrientationDuration(alert, 3, 0.3);
    // First the alert manager's portrait hold for the portrait-only alert, then the alert's turn.
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"will 1", "did 1 from 1", "will 3", "did 3 from 1"}));
    EXPECT_EQ(hearth()->activeInterfaceOrientationWithoutConsideringAlerts(), 1);
    HTWorkspaceDeactivateAlert(alert);
}
