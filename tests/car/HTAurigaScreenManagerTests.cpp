#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "car/HTAurigaRelockUIAlert.h"
#include "caraccessory/VHVehicleInformation.h"
#include "foundation/FNDistributedNotificationCenter.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "statusbar/HTStatusBarData.h"
#include "toolkit/PWStatusBar.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHDisplayManager.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestLockState.h"
#include "support/SPDistributedNotificationCenter.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <future>

namespace {

// Hears the current controller change, and what is current on each side of it.
class HTAurigaScreenManagerTestObserver : public HTAurigaScreenManagerObserver {
public:
    void aurigaScreenManagerWillChangeCurrentController(HTAurigaScreenManager& manager) override
    {
        calls.push_back({"will", manager.currentScreenController()});
    }
    void aurigaScreenManagerDidChangeCurrentController(HTAurigaScreenManager& manager) override
    {
        calls.push_back({"did", manager.currentScreenController()});
    }
    std::vector<std::pair<std::string, std::shared_ptr<HTAurigaScreenController>>> calls;
};

// The demo phone with the demo car's accessory, whose display the test plugs in and out.
class HTAurigaScreenManagerTest : public HTShellTestCase {
protected:
    void SetUp() override { HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory()); }

    static std::shared_ptr<SHSDisplay> plugInCar() { return HTPlugInCarDisplay(); }
    // What the status bar shows, not what the manager says.
    static bool carItemShown() { return PWStatusBarServer::currentData().itemIsEnabled[kHTStatusBarItemAutocast]; }
    void unplug(const std::shared_ptr<SHSDisplay>& display)
    {
        SHDisplayManager::sharedInstance()->disconnectDisplay(display);
        runUntilIdle();
    }
    static void pairDemoCar(std::int64_t status)
    {
        VHPairedVehicleManager::setAllVehiclesForSimulation({std::make_shared<VHPairedVehicle>("DEMO-CAR-0001", status, std::vector<std::string>{})});
    }
    static std::shared_ptr<HTAurigaScreenManager> manager() { return HTAurigaScreenManager::sharedInstance(); }
    // The reasons of the holds of one kind.
    static std::vector<std::string> held(const std::string& kind)
    {
        std::vector<std::string> reasons;
        for (const FNHold& hold : FNHoldRegistry::holdsOfKind(kind))
            reasons.push_back(hold.reason);
        std::sort(reasons.begin(), reasons.end());
        return reasons;
    }
    static bool holds(const std::string& kind, const std::string& reason)
    {
        const auto reasons = held(kind);
        return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
    }
    void countStatusPosts()
    {
        statusObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTAutocastConnectedStatusChangedNotificationName, nullptr, nullptr,
            [this](const std::shared_ptr<FNNotification>&) { ++statusPosts_; });
    }
    static void earlyWiredSignal()
    {
        SPDistributedNotificationCenter::centerNamed(HTAurigaWiredAccessoryNotificationCenterName)
            ->postNotificationNameUserInfoFromServerProcess(ACCOLINKNotificationAurigaUSBSwitch);
    }

    int statusPosts_ = 0;
    std::shared_ptr<FNObject> statusObservation_;
};

} // namespace

// A car display connecting makes one current controller, attached for every thread, and takes
// the connection's holds for an unpaired car; the last display going hands observers nil and
// gives all four back.
TEST_F(HTAurigaScreenManagerTest, ConnectAndLastDisconnect)
{
    boot();
    ASSERT_TRUE(manager());
    countStatusPosts();
    auto observer = std::make_shared<HTAurigaScreenManagerTestObserver>();
    manager()->addObserver(observer);
    EXPECT_FALSE(HTAurigaScreenManager::aurigaScreenIsAttached());

    auto display = plugInCar();
    auto controller = manager()->currentScreenController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(manager()->screenControllerForDisplay(display), controller);
    EXPECT_EQ(controller->shsDisplay(), display);
    EXPECT_TRUE(std::async(std::launch::async, [] { return HTAurigaScreenManager::aurigaScreenIsAttached(); }).get());
    EXPECT_TRUE(holds("spurious screen undimming refused", "Auriga"));
    EXPECT_TRUE(holds("passcode lock disable", "Auriga"));
    EXPECT_TRUE(holds("disable lock screen", "Auriga"));
    EXPECT_TRUE(holds("status bar style override", "4096"));
    EXPECT_TRUE(manager()->shouldShowAutocastStatusBarItem());
    EXPECT_TRUE(carItemShown());
    EXPECT_GE(statusPosts_, 1);
    ASSERT_EQ(observer->calls.size(), 2u);
    EXPECT_EQ(observer->calls[1].second, controller);

    const int postsBefore = statusPosts_;
    observer->calls.clear();
    unplug(display);
    EXPECT_EQ(controller->state(), HTAurigaScreenControllerStateInvalid);
    EXPECT_FALSE(controller->screen());
    ASSERT_EQ(observer->calls.size(), 2u);
    EXPECT_EQ(observer->calls[0].second, controller);
    EXPECT_EQ(observer->calls[1], std::make_pair(std::string("did"), std::shared_ptr<HTAurigaScreenController>()));
    EXPECT_FALSE(HTAurigaScreenManager::aurigaScreenIsAttached());
    EXPECT_FALSE(holds("spurious screen undimming refused", "Auriga"));
    EXPECT_FALSE(holds("passcode lock disable", "Auriga"));
    EXPECT_FALSE(holds("disable lock screen", "Auriga"));
    EXPECT_FALSE(holds("status bar style override", "4096"));
    EXPECT_FALSE(manager()->shouldShowAutocastStatusBarItem());
    EXPECT_FALSE(carItemShown());
    EXPECT_GT(statusPosts_, postsBefore);
}

// Two car displays: the second becomes current, unplugging it brings back the first, and the
// connection's holds stay until the last one goes.
TEST_F(HTAurigaScreenManagerTest, TwoDisplaysHandTheCurrentControllerOver)
{
    boot();
    auto first = plugInCar();
    auto firstController = manager()->currentScreenController();
    auto second = plugInCar();
    auto secondController = manager()->currentScreenController();
    ASSERT_TRUE(firstController && secondController);
    EXPECT_NE(firstController, secondController);
    unplug(second);
    EXPECT_EQ(manager()->currentScreenController(), firstController);
    EXPECT_TRUE(holds("spurious screen undimming refused", "Auriga"));
    unplug(first);
    EXPECT_FALSE(manager()->currentScreenController());
    EXPECT_FALSE(holds("spurious screen undimming refused", "Auriga"));
}

// A paired car takes neither lock assertion; unpairing it while connected takes both, pairing it
// again drops them.
TEST_F(HTAurigaScreenManagerTest, PairingDropsAndRetakesTheLockAssertions)
{
    pairDemoCar(VHPairedVehicle::kPairingStatusPaired);
    boot();
    plugInCar();
    ASSERT_TRUE(manager()->currentScreenController()->sessionConfiguration()->isPairedVehicle());
    EXPECT_FALSE(holds("passcode lock disable", "Auriga"));
    EXPECT_FALSE(holds("disable lock screen", "Auriga"));

    pairDemoCar(1);
    runUntilIdle();
    EXPECT_FALSE(manager()->currentScreenController()->sessionConfiguration()->isPairedVehicle());
    EXPECT_TRUE(manager()->currentScreenController()->sessionConfiguration()->isKnownVehicle());
    EXPECT_TRUE(holds("passcode lock disable", "Auriga"));
    EXPECT_TRUE(holds("disable lock screen", "Auriga"));

    pairDemoCar(VHPairedVehicle::kPairingStatusPaired);
    runUntilIdle();
    EXPECT_FALSE(holds("passcode lock disable", "Auriga"));
    EXPECT_FALSE(holds("disable lock screen", "Auriga"));
}

// The wired accessory's early signal holds the early assertions for 10 s; a repeat restarts the
// window; when it ends they go and the status is announced.
TEST_F(HTAurigaScreenManagerTest, EarlyWiredSignalHoldsTenSecondsAndRepeatsRestart)
{
    boot();
    countStatusPosts();
    earlyWiredSignal();
    runUntilIdle();
    EXPECT_TRUE(holds("passcode lock disable", "Auriga-early-connect"));
    EXPECT_TRUE(manager()->shouldShowAutocastStatusBarItem());
    EXPECT_TRUE(carItemShown());
    advance(9.0);
    earlyWiredSignal();
    runUntilIdle();
    advance(9.0);
    EXPECT_TRUE(holds("passcode lock disable", "Auriga-early-connect"));
    const int postsBefore = statusPosts_;
    advance(1.5);
    EXPECT_FALSE(holds("passcode lock disable", "Auriga-early-connect"));
    EXPECT_FALSE(manager()->shouldShowAutocastStatusBarItem());
    EXPECT_FALSE(carItemShown());
    EXPECT_GT(statusPosts_, postsBefore);

    // Without delivery asked for, the daemon's posts reach nobody.
    SPDistributedNotificationCenter::centerNamed(HTAurigaWiredAccessoryNotificationCenterName)->stopDeliveringNotifications();
    earlyWiredSignal();
    runUntilIdle();
    EXPECT_FALSE(holds("passcode lock disable", "Auriga-early-connect"));
}

// A car connecting within the early window replaces the early holds with the connection's.
TEST_F(HTAurigaScreenManagerTest, ConnectInsideTheEarlyWindowEndsIt)
{
    boot();
    earlyWiredSignal();
    runUntilIdle();
    plugInCar();
    EXPECT_FALSE(holds("passcode lock disable", "Auriga-early-connect"));
    EXPECT_TRUE(holds("passcode lock disable", "Auriga"));
    EXPECT_EQ(held("status bar style override"), std::vector<std::string>{"4096"});
}

// A passcode-locked phone with its screen off and an unpaired car: the screen comes on first
// through unlock source 11 with the passcode page up, and the lock screen idles after 20 s.
TEST_F(HTAurigaScreenManagerTest, LockedPhoneWithScreenOffAsksForThePasscode)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    bootLocked();
    auto backlight = HTBacklightController::sharedInstance();
    // The lock button: the screen goes dark and the interface locks in screen-off mode.
    backlight->setBacklightFactorSource(0, 0);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_FALSE(backlight->screenIsOn());
    auto server = KLSServerSimulation::sharedInstance();
    const auto resetsBefore = server->callsNamedForTesting("KLSHIDServicesResetUserEventTimer").size();

    plugInCar();
    EXPECT_TRUE(backlight->screenIsOn());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->lockScreenViewController()->isPasscodeLockVisible());
    EXPECT_EQ(manager()->currentScreenController()->state(), HTAurigaScreenControllerStateLockedOut);
    const auto resets = server->callsNamedForTesting("KLSHIDServicesResetUserEventTimer");
    EXPECT_TRUE(std::any_of(resets.begin() + static_cast<long>(resetsBefore), resets.end(),
                            [](const auto& call) { return !call.arguments.empty() && call.arguments[0].doubleValue() == 20.0; }));
}

// With a known car, the first passcode unlock of a connection is the car's: the interface stays
// locked, the car's lock-out lifts and the relock prompt comes up; a second unlock is the phone's.
TEST_F(HTAurigaScreenManagerTest, UnlockAttemptIsTakenOncePerConnection)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    pairDemoCar(1);
    bootLocked();
    plugInCar();
    auto lockScreen = HTLockScreenManager::sharedInstance();
    auto controller = manager()->currentScreenController();
    ASSERT_EQ(controller->state(), HTAurigaScreenControllerStateLockedOut);

    EXPECT_TRUE(lockScreen->attemptUnlockWithPasscode("1234"));
    runTransitions();
    EXPECT_TRUE(lockScreen->isUILocked());
    // The lifted lock-out runs the car's connect at once.
    EXPECT_EQ(controller->state(), HTAurigaScreenControllerStateActive);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTAurigaRelockUIAlert>(HTWorkspaceActiveAlert()));
    EXPECT_FALSE(manager()->handleUnlockAttempt());
}

// A device without car support makes no manager and never reads as attached.
TEST_F(HTAurigaScreenManagerTest, NoCarSupportMakesNoManager)
{
    auto description = HTDeviceDescriptionWithDemoCarAccessory();
    FNValue answers = description["Answers"];
    ASSERT_TRUE(answers.isDictionary());
    answers.set("DeviceSupportsCarIntegration", false);
    description.set("Answers", answers);
    HTDescribeDevice(description);
    boot();
    EXPECT_FALSE(HTAurigaScreenManager::sharedInstance());
    plugInCar();
    EXPECT_FALSE(HTAurigaScreenManager::aurigaScreenIsAttached());
    EXPECT_FALSE(holds("spurious screen undimming refused", "Auriga"));
}

namespace {

// The demo phone booted and unlocked, with the demo car's accessory, whose display the test plugs
// in while an application is in front.
class HTAurigaScreenManagerShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
        HTUnlockedShellTestCase::SetUp();
    }
};

} // namespace

// A car plugged in under the music application: the application stays in front, the car screen
// gets its controller and the phone shows the car indicator; unplugged, all of it goes and the
// application is still in front.
TEST_F(HTAurigaScreenManagerShellTest, CarConnectsUnderAnApplicationAndGoes)
{
    launch("com.varnel.Music");
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), app("com.varnel.Music"));
    auto manager = HTAurigaScreenManager::sharedInstance();
    ASSERT_TRUE(manager);

    auto display = HTPlugInCarDisplay();
    ASSERT_TRUE(manager->currentScreenController());
    EXPECT_EQ(manager->currentScreenController()->screen(), PWScreen::_carScreen());
    EXPECT_TRUE(HTAurigaScreenManager::aurigaScreenIsAttached());
    const auto calls = HTSStatusBarStyleOverridesAssertion::serverCalls();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const FNRecordedCall& call) { return call.description() == "acquire(4096)"; }),
              calls.end());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app("com.varnel.Music"));
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());

    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    runTransitions();
    EXPECT_FALSE(manager->currentScreenController());
    EXPECT_FALSE(HTAurigaScreenManager::aurigaScreenIsAttached());
    const auto overrides = FNHoldRegistry::holdsOfKind("status bar style override");
    EXPECT_TRUE(std::none_of(overrides.begin(), overrides.end(), [](const FNHold& hold) { return hold.reason == "4096"; }));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app("com.varnel.Music"));
}

// An application is usable on the car only while a paired car is connected and it runs full screen
// or plays audio there; a requester runs full screen on the car only while that car is active.
TEST_F(HTAurigaScreenManagerTest, WhichApplicationsTheCarSupports)
{
    writePlist("/Applications/Maps.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    pairDemoCar(VHPairedVehicle::kPairingStatusPaired);
    boot();
    auto applications = HTApplicationController::sharedInstance();
    auto maps = applications->applicationWithBundleIdentifier("com.varnel.Maps");
    auto notes = applications->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(maps && notes);
    EXPECT_TRUE(HTWorkspaceIsApplicationUnsupportedByAuriga(maps)) << "no car";
    EXPECT_FALSE(HTAurigaScreenManager::sharedInstance()->runsFullScreenOnActiveScreen(maps));

    auto display = plugInCar();
    ASSERT_TRUE(manager()->activeScreenController());
    EXPECT_FALSE(HTWorkspaceIsApplicationUnsupportedByAuriga(maps));
    EXPECT_TRUE(HTWorkspaceIsApplicationUnsupportedByAuriga(notes));
    EXPECT_TRUE(HTWorkspaceIsApplicationUnsupportedByAuriga(nullptr));
    EXPECT_TRUE(HTAurigaScreenManager::sharedInstance()->runsFullScreenOnActiveScreen(maps));
    EXPECT_FALSE(HTAurigaScreenManager::sharedInstance()->runsFullScreenOnActiveScreen(notes));

    pairDemoCar(1);
    runUntilIdle();
    EXPECT_TRUE(HTWorkspaceIsApplicationUnsupportedByAuriga(maps)) << "known but not paired";
    unplug(display);
    EXPECT_FALSE(HTAurigaScreenManager::sharedInstance()->runsFullScreenOnActiveScreen(maps));
}
