#include "car/HTAurigaAlertToAppWorkspaceTransactionFactory.h"
#include "car/HTAurigaAppToAppWorkspaceTransactionFactory.h"
#include "car/HTAurigaConnectWorkspaceTransaction.h"
#include "car/HTAurigaLockOutViewController.h"
#include "car/HTAurigaDisconnectWorkspaceTransaction.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "car/HTAurigaWorkspaceTransaction.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "applications/HTActivationSettings.h"
#include "caraccessory/VHVehicleInformation.h"
#include "core/HTDefaults.h"
#include "foundation/FNAssert.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "layout/HTLayoutRole.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestLockState.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kHTAurigaConnectMaps = "com.varnel.Maps";
constexpr const char* kHTAurigaConnectWaymark = "com.varnel.Waymark";
constexpr const char* kHTAurigaConnectMusic = "com.varnel.Music";
constexpr const char* kHTAurigaConnectNotes = "com.varnel.notes";

// The two navigation applications have a car interface of their own; the music application plays
// on the car through now playing; the notes application is not for the car.
void HTAurigaConnectWriteCarApplications(const std::function<void(const std::string&, const FNValue&)>& writePlist)
{
    writePlist("/Applications/Maps.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    writePlist("/Applications/Waymark.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    writePlist("/Applications/Music.app/Entitlements.plist",
               FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
}

std::shared_ptr<HTAutocastDefaults> HTAurigaConnectDefaults()
{
    return HTDefaults::localDefaults()->autocastDefaults();
}

// The car-capable demo phone, unlocked, with the car's applications above installed.
class HTAurigaConnectShellTest : public HTUnlockedShellTestCase {
protected:
    explicit HTAurigaConnectShellTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    void SetUp() override
    {
        FNValue description = HTDeviceDescriptionWithDemoCarAccessory();
        // The demo tablet is told it supports cars as well.
        FNValue answers = description["Answers"];
        answers.set("DeviceSupportsCarIntegration", true);
        description.set("Answers", answers);
        HTDescribeDevice(description);
        HTAurigaConnectWriteCarApplications([this](const std::string& path, const FNValue& value) { writePlist(path, value); });
        HTUnlockedShellTestCase::SetUp();
    }
    std::shared_ptr<SHSDisplay> plugIn()
    {
        auto display = HTPlugInCarDisplay();
        runTransitions();
        return display;
    }
    void unplug(const std::shared_ptr<SHSDisplay>& display)
    {
        SHDisplayManager::sharedInstance()->disconnectDisplay(display);
        runTransitions();
    }
    static std::shared_ptr<HTAurigaScreenController> controller()
    {
        auto manager = HTAurigaScreenManager::sharedInstance();
        return manager ? manager->currentScreenController() : nullptr;
    }
    static std::shared_ptr<SHScene> carScene(const std::string& bundleIdentifier) { return app(bundleIdentifier)->carScene(); }
    static bool ignoresOcclusionForCar(const std::string& bundleIdentifier)
    {
        auto scene = app(bundleIdentifier)->mainScene();
        return scene && scene->settings() && scene->settings()->ignoreOcclusionReasons().contains(HTCarIgnoreOcclusionsReason);
    }
    void goHome()
    {
        HTWorkspaceActivateHearth();
        runTransitions();
    }
};

} // namespace

// A car application in front gets the car's primary scene and keeps its phone scene running under
// the car's reason; every other running car application gets a background car scene; the music
// application behind gets none. Unplugged, every car scene goes and the reason is taken back.
TEST_F(HTAurigaConnectShellTest, FullScreenApplicationInFrontTakesTheCarAndGoes)
{
    launch(kHTAurigaConnectMusic);
    launch(kHTAurigaConnectWaymark);
    launch(kHTAurigaConnectMaps);
    auto display = plugIn();

    ASSERT_TRUE(controller());
    EXPECT_EQ(controller()->state(), HTAurigaScreenControllerStateActive);
    EXPECT_TRUE(controller()->isConnected());
    auto primary = carScene(kHTAurigaConnectMaps);
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->display(), display);
    EXPECT_FALSE(primary->settings()->isBackgrounded());
    EXPECT_TRUE(ignoresOcclusionForCar(kHTAurigaConnectMaps));
    EXPECT_FALSE(ignoresOcclusionForCar(kHTAurigaConnectWaymark));
    auto background = carScene(kHTAurigaConnectWaymark);
    ASSERT_TRUE(background);
    EXPECT_TRUE(background->settings()->isBackgrounded());
    EXPECT_FALSE(carScene(kHTAurigaConnectMusic));
    EXPECT_EQ(log_.countContaining("AurigaConnected: creating primaryCarScene="), 1u);
    EXPECT_EQ(log_.countContaining("AurigaConnected: creating backgroundCarScene="), 1u);
    EXPECT_FALSE(log_.contains("AurigaConnected: laying out for nowPlaying="));
    EXPECT_EQ(controller()->effectiveTopDisplay(), app(kHTAurigaConnectMaps));
    EXPECT_FALSE(controller()->isShowingNowPlaying());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kHTAurigaConnectMaps));

    auto gone = controller();
    unplug(display);
    EXPECT_FALSE(carScene(kHTAurigaConnectMaps));
    EXPECT_FALSE(carScene(kHTAurigaConnectWaymark));
    EXPECT_FALSE(ignoresOcclusionForCar(kHTAurigaConnectMaps));
    EXPECT_TRUE(log_.contains("AurigaDisconnected: destroying scenes: "));
    EXPECT_FALSE(gone->isConnected());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kHTAurigaConnectMaps));
}

// The music application in front: the car lays out its now-playing screen, the navigation
// application behind gets a background car scene, and the music application no car scene.
TEST_F(HTAurigaConnectShellTest, AudioApplicationInFrontLaysOutNowPlaying)
{
    launch(kHTAurigaConnectMaps);
    launch(kHTAurigaConnectMusic);
    plugIn();

    ASSERT_TRUE(controller());
    EXPECT_EQ(controller()->state(), HTAurigaScreenControllerStateActive);
    EXPECT_TRUE(log_.contains("AurigaConnected: laying out for nowPlaying=com.varnel.Music"));
    EXPECT_FALSE(log_.contains("AurigaConnected: creating primaryCarScene="));
    EXPECT_FALSE(carScene(kHTAurigaConnectMusic));
    ASSERT_TRUE(carScene(kHTAurigaConnectMaps));
    EXPECT_TRUE(carScene(kHTAurigaConnectMaps)->settings()->isBackgrounded());
    EXPECT_FALSE(ignoresOcclusionForCar(kHTAurigaConnectMusic));
    ASSERT_TRUE(controller()->nowPlayingApplication());
    EXPECT_EQ(controller()->nowPlayingApplication()->application(), app(kHTAurigaConnectMusic));
    EXPECT_FALSE(controller()->effectiveTopDisplay());
    EXPECT_EQ(controller()->actualTopDisplay(), app(kHTAurigaConnectMusic));
    EXPECT_TRUE(controller()->isShowingNowPlaying());
}

// On the home screen nothing is in front: only background car scenes are made and the car keeps
// its launcher. An application that is not for the car is passed over the same way.
TEST_F(HTAurigaConnectShellTest, NothingForTheCarInFrontMakesOnlyBackgroundScenes)
{
    for (const char* front : {"", kHTAurigaConnectNotes}) {
        SCOPED_TRACE(front);
        launch(kHTAurigaConnectMaps);
        if (*front)
            launch(front);
        else
            goHome();
        log_.clear();
        auto display = plugIn();
        EXPECT_TRUE(log_.contains("AurigaConnected: with no foreground application scene."));
        ASSERT_TRUE(carScene(kHTAurigaConnectMaps));
        EXPECT_TRUE(carScene(kHTAurigaConnectMaps)->settings()->isBackgrounded());
        EXPECT_FALSE(ignoresOcclusionForCar(kHTAurigaConnectMaps));
        EXPECT_FALSE(controller()->effectiveTopDisplay());
        EXPECT_FALSE(controller()->actualTopDisplay());
        unplug(display);
        EXPECT_FALSE(carScene(kHTAurigaConnectMaps));
    }
}

// Neither transaction runs without its car screen controller.
TEST_F(HTAurigaConnectShellTest, TransactionsNeedAController)
{
    auto request = [this] { return workspace->createRequestWithOptions(0); };
    EXPECT_THROW(std::make_shared<HTAurigaConnectWorkspaceTransaction>(request()), FNInternalInconsistencyException);
    EXPECT_THROW(std::make_shared<HTAurigaDisconnectWorkspaceTransaction>(request()), FNInternalInconsistencyException);
}

namespace {

// The demo tablet with split screen: two applications in the foreground at once.
class HTAurigaConnectSplitScreenTest : public HTAurigaConnectShellTest {
protected:
    HTAurigaConnectSplitScreenTest() : HTAurigaConnectShellTest("demo-tablet") {}
    void show(const std::string& primary, const std::string& side)
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(primary)), HTLayoutRolePrimary);
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(side)), HTLayoutRoleSide);
            });
        });
        runTransitions();
    }
};

} // namespace

// The walk over the foreground stops at the first application of either kind, the front one
// first: the audio application in front wins over a car application beside it, and the other way
// round the car application does and no now-playing layout is made.
TEST_F(HTAurigaConnectSplitScreenTest, ConnectTakesTheFirstMatchingForegroundScene)
{
    struct Case {
        const char* primary;
        const char* side;
        bool nowPlaying;
    };
    for (const Case& c : {Case{kHTAurigaConnectMusic, kHTAurigaConnectMaps, true}, Case{kHTAurigaConnectMaps, kHTAurigaConnectMusic, false}}) {
        SCOPED_TRACE(c.primary);
        show(c.primary, c.side);
        ASSERT_EQ(HTWorkspaceSideApplication(), app(c.side));
        log_.clear();
        auto display = plugIn();
        EXPECT_EQ(log_.contains("AurigaConnected: laying out for nowPlaying=com.varnel.Music"), c.nowPlaying);
        EXPECT_EQ(log_.contains("AurigaConnected: creating primaryCarScene="), !c.nowPlaying);
        EXPECT_EQ(ignoresOcclusionForCar(kHTAurigaConnectMaps), !c.nowPlaying);
        ASSERT_TRUE(carScene(kHTAurigaConnectMaps));
        // Behind an audio application the car application still gets its background scene.
        EXPECT_EQ(carScene(kHTAurigaConnectMaps)->settings()->isBackgrounded(), c.nowPlaying);
        unplug(display);
    }
}

namespace {

// The smallest car transaction: it only runs to its end.
class HTAurigaConnectTestCarTransaction : public HTAurigaWorkspaceTransaction {
public:
    using HTAurigaWorkspaceTransaction::HTAurigaWorkspaceTransaction;
};

} // namespace

// A car transaction is bracketed by one layout transition of the car display named after its
// class, even with no animation, and leaves the car cleaned up for what is in front.
TEST_F(HTAurigaConnectShellTest, CarTransactionBracketsALayoutTransitionNamedForItsClass)
{
    launch(kHTAurigaConnectMaps);
    plugIn();
    ASSERT_TRUE(controller());
    auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller());
    EXPECT_EQ(request->display(), controller()->shsDisplay());
    auto transaction = std::make_shared<HTAurigaConnectTestCarTransaction>(request);
    EXPECT_EQ(transaction->aurigaScreenController(), controller());
    const std::string name = "HTAurigaTransaction:" + transaction->className();
    EXPECT_NE(name.find("HTAurigaConnectTestCarTransaction"), std::string::npos);

    transaction->begin();
    runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    const auto& records = SHDisplayManager::sharedInstance()->layoutTransitionRecordsForDisplayType(SHSDisplayTypeCar);
    auto began = std::find_if(records.begin(), records.end(), [&](const auto& record) { return record.name == name && record.began; });
    ASSERT_NE(began, records.end());
    EXPECT_NE(std::find_if(began, records.end(), [&](const auto& record) { return record.name == name && !record.began; }),
              records.end());
    EXPECT_FALSE(SHDisplayManager::sharedInstance()->isLayoutTransitioningForDisplayType(SHSDisplayTypeCar));
    // Maps is in front of the car, so its icons are hidden.
    EXPECT_TRUE(controller()->areIconsHidden());
}

// Connected while the phone is unlocked, both remembered applications are forgotten; gone again,
// the application for the next connect is what was in front: a car or audio application itself,
// the home screen as "com.varnel.hearth", and nothing for any other application.
TEST_F(HTAurigaConnectShellTest, UnlockedConnectForgetsAndDisconnectRemembersTheStartApp)
{
    HTAurigaConnectDefaults()->setAutocastStartApplicationIdentifier(std::string(kHTAurigaConnectMaps));
    HTAurigaConnectDefaults()->setAutocastEndApplicationIdentifier(std::string(kHTAurigaConnectNotes));
    auto display = plugIn();
    EXPECT_FALSE(HTAurigaConnectDefaults()->autocastStartApplicationIdentifier());
    EXPECT_FALSE(HTAurigaConnectDefaults()->autocastEndApplicationIdentifier());
    EXPECT_TRUE(log_.contains("auriga fixup: removing end app because not ui locked"));
    EXPECT_TRUE(log_.contains("auriga fixup: ignoring start app because not ui locked"));
    unplug(display);

    struct Case {
        const char* front;
        std::optional<std::string> stored;
    };
    for (const Case& c : {Case{"", "com.varnel.hearth"}, Case{kHTAurigaConnectMusic, kHTAurigaConnectMusic},
                          Case{kHTAurigaConnectMaps, kHTAurigaConnectMaps}, Case{kHTAurigaConnectNotes, std::nullopt}}) {
        SCOPED_TRACE(c.front);
        if (*c.front)
            launch(c.front);
        else
            goHome();
        display = plugIn();
        unplug(display);
        EXPECT_EQ(HTAurigaConnectDefaults()->autocastStartApplicationIdentifier(), c.stored);
        EXPECT_TRUE(log_.contains("auriga fixup: ignoring exit app because not ui locked"));
    }
}

// Which state changes of the current controller queue the disconnect and the exit fix-up: leaving
// the active state, or leaving set-up for anything but the active state; 0 to 1 queues nothing.
TEST_F(HTAurigaConnectShellTest, StateChangesThatDisconnect)
{
    auto display = plugIn();
    auto car = controller();
    ASSERT_EQ(car->state(), HTAurigaScreenControllerStateActive);
    struct Case {
        HTAurigaScreenControllerState from;
        bool disconnects;
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << int(c.from) << " to " << int(car->state()));
            log_.clear();
            workspace->aurigaScreenControllerDidChangeStateFromState(*car, c.from);
            runTransitions();
            EXPECT_EQ(log_.contains("AurigaDisconnected: destroying scenes: "), c.disconnects);
            EXPECT_EQ(log_.contains("auriga fixup: saving start app as "), c.disconnects);
        }
    };
    // Now active.
    check({{HTAurigaScreenControllerStateSettingUp, false}, {HTAurigaScreenControllerStateLockedOut, false}});

    // Now without a screen.
    unplug(display);
    ASSERT_EQ(car->state(), HTAurigaScreenControllerStateInvalid);
    check({{HTAurigaScreenControllerStateSettingUp, true},
           {HTAurigaScreenControllerStateActive, true},
           {HTAurigaScreenControllerStateLockedOut, false}});
}

namespace {

// The demo phone with a passcode and the demo car known to it: the car takes the first passcode
// unlock of a connection, so its lock-out lifts while the phone's interface stays locked.
class HTAurigaConnectLockedTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
        HTAurigaConnectWriteCarApplications([this](const std::string& path, const FNValue& value) { writePlist(path, value); });
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        VHPairedVehicleManager::setAllVehiclesForSimulation(
            {std::make_shared<VHPairedVehicle>("DEMO-CAR-0001", 1, std::vector<std::string>{})});
        bootLocked();
    }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    // Unlocks the phone, brings the application up and locks again.
    void lockOver(const std::string& bundleIdentifier)
    {
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->attemptUnlockWithPasscode("1234"));
        runTransitions();
        ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        ASSERT_TRUE(HTWorkspaceActivateApplication(app(bundleIdentifier)));
        runTransitions();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
    // Plugs the car in; while the phone is passcode-locked the car takes the passcode. Either way
    // the car's set-up runs under the lock.
    std::shared_ptr<SHSDisplay> connectUnderTheLock()
    {
        auto display = HTPlugInCarDisplay();
        runTransitions();
        auto car = HTAurigaScreenManager::sharedInstance()->currentScreenController();
        if (car && car->state() == HTAurigaScreenControllerStateLockedOut) {
            EXPECT_TRUE(HTLockScreenManager::sharedInstance()->attemptUnlockWithPasscode("1234"));
            runTransitions();
        }
        EXPECT_TRUE(car && car->state() == HTAurigaScreenControllerStateActive);
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        return display;
    }
    // The phone's own unlock, with the passcode when it asks for one.
    void unlockPhone()
    {
        auto lockScreen = HTLockScreenManager::sharedInstance();
        if (HTDeviceLockController::sharedController()->isPasscodeLocked())
            EXPECT_TRUE(lockScreen->attemptUnlockWithPasscode("1234"));
        else
            lockScreen->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        EXPECT_FALSE(lockScreen->isUILocked());
    }
};

} // namespace

// Connected under the lock with the home screen stored as the start application: the application
// in front is stored to come back at the disconnect and the home screen goes under the lock;
// unlocking the phone forgets the stored application again.
TEST_F(HTAurigaConnectLockedTest, LockedConnectPutsTheStartAppUnderTheLockAndUnlockForgetsTheEndApp)
{
    lockOver(kHTAurigaConnectNotes);
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), app(kHTAurigaConnectNotes));
    HTDefaults::localDefaults()->autocastDefaults()->setAutocastStartApplicationIdentifier(std::string("com.varnel.hearth"));
    connectUnderTheLock();

    EXPECT_TRUE(log_.contains("auriga fixup: saving com.varnel.notes as exit app"));
    EXPECT_TRUE(log_.contains("auriga fixup: restoring com.varnel.hearth from start app"));
    EXPECT_EQ(HTAurigaConnectDefaults()->autocastEndApplicationIdentifier(), std::optional<std::string>(kHTAurigaConnectNotes));
    EXPECT_FALSE(HTAurigaConnectDefaults()->autocastStartApplicationIdentifier());
    EXPECT_FALSE(HTWorkspaceFrontmostApplication());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());

    unlockPhone();
    EXPECT_TRUE(log_.contains("auriga fixup: removing end app for ui unlock"));
    EXPECT_FALSE(HTAurigaConnectDefaults()->autocastEndApplicationIdentifier());
}

// Gone while the phone is still locked: the application stored at the connect comes back under
// the lock, and a start application that is not for the car is not brought back at a connect.
TEST_F(HTAurigaConnectLockedTest, LockedDisconnectRestoresTheEndApp)
{
    lockOver(kHTAurigaConnectNotes);
    HTDefaults::localDefaults()->autocastDefaults()->setAutocastStartApplicationIdentifier(std::string(kHTAurigaConnectNotes));
    auto display = connectUnderTheLock();
    EXPECT_TRUE(log_.contains("auriga fixup: ignoring com.varnel.notes from start app because it is not supported in auriga"));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kHTAurigaConnectNotes));

    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    runTransitions();
    EXPECT_TRUE(log_.contains("auriga fixup: restoring com.varnel.notes from exit app"));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kHTAurigaConnectNotes));
    EXPECT_FALSE(HTAurigaConnectDefaults()->autocastEndApplicationIdentifier());
    // What was in front is not for the car.
    EXPECT_FALSE(HTAurigaConnectDefaults()->autocastStartApplicationIdentifier());
}

// An application that ended behind the passcode lock stays the one in front there, yet the car's
// set-up makes it no car scene: once the car's passcode lock-out goes, the start-up into it gives
// up within its time-out rather than waiting for ever, and gives back what it held.
TEST_F(HTAurigaConnectLockedTest, LockOutLeftForAnApplicationEndedBehindTheLockEnds)
{
    lockOver(kHTAurigaConnectMaps);
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kHTAurigaConnectMaps);
    ASSERT_EQ(processes.size(), 1u);
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(processes.front());
    runTransitions();
    ASSERT_FALSE(app(kHTAurigaConnectMaps)->isRunning());
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kHTAurigaConnectMaps));

    connectUnderTheLock();
    auto car = HTAurigaScreenManager::sharedInstance()->currentScreenController();
    ASSERT_TRUE(car && car->lockOutViewController());
    for (int step = 0; step < 40 && car->lockOutViewController()->startupAnimation(); ++step) {
        advance(0.25);
        runUntilIdle();
    }
    EXPECT_FALSE(car->lockOutViewController()->startupAnimation()) << "the start-up still waits for a car scene";
    EXPECT_TRUE(log_.contains("No car scene was created - finishing animation early"));
    const auto pending = HTAlertItemsController::sharedInstance()->forcePendingReasons();
    EXPECT_TRUE(std::find(pending.begin(), pending.end(), "HTUIAurigaStartupToAppAnimation") == pending.end());
    EXPECT_FALSE(car->areIconsHidden()) << "the car's home screen stays hidden";
}

// A start fix-up that runs after its controller stopped being current changes nothing, and no
// connect runs for that controller: the workspace was busy while the car came and went.
TEST_F(HTAurigaConnectShellTest, StaleFixupDoesNothing)
{
    HTAurigaConnectDefaults()->setAutocastStartApplicationIdentifier(std::string(kHTAurigaConnectMaps));
    HTAurigaConnectDefaults()->setAutocastEndApplicationIdentifier(std::string(kHTAurigaConnectNotes));
    auto hold = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("busy");
    auto display = HTPlugInCarDisplay();
    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    runUntilIdle();
    EXPECT_FALSE(log_.contains("auriga fixup:"));
    hold->relinquish();
    runTransitions();
    EXPECT_EQ(log_.countContaining("auriga fixup: do nothing because transaction is somehow out of date"), 2u);
    EXPECT_FALSE(log_.contains("AurigaConnected:"));
    // The exit fix-up after the disconnect still runs and stores what is in front.
    EXPECT_EQ(HTAurigaConnectDefaults()->autocastStartApplicationIdentifier(), std::optional<std::string>("com.varnel.hearth"));
}

// A car whose set-up gives way to the lock-out (0 to 2) is disconnected; a car screen that comes
// up locked out (3 to 2) queues nothing.
TEST_F(HTAurigaConnectLockedTest, SetupGivingWayToTheLockOutDisconnects)
{
    HTPlugInCarDisplay();
    runTransitions();
    auto car = HTAurigaScreenManager::sharedInstance()->currentScreenController();
    ASSERT_TRUE(car);
    ASSERT_EQ(car->state(), HTAurigaScreenControllerStateLockedOut);
    EXPECT_FALSE(log_.contains("auriga fixup:"));
    for (const auto& [from, disconnects] : std::vector<std::pair<HTAurigaScreenControllerState, bool>>{
             {HTAurigaScreenControllerStateInvalid, false}, {HTAurigaScreenControllerStateSettingUp, true}}) {
        SCOPED_TRACE(int(from));
        log_.clear();
        HTMainWorkspace::sharedInstance()->aurigaScreenControllerDidChangeStateFromState(*car, from);
        runTransitions();
        EXPECT_EQ(log_.contains("AurigaDisconnected: destroying scenes: "), disconnects);
        EXPECT_EQ(log_.contains("auriga fixup: saving start app as "), disconnects);
    }
}

// What fills the car's primary role for the main display's primary application: the launcher for
// none and for an application not for the car, the application itself when it runs full screen on
// the car, and its now-playing screen when it plays car audio or is activated as now playing.
TEST_F(HTAurigaConnectShellTest, PrimaryEntityRule)
{
    plugIn();
    ASSERT_TRUE(controller());
    enum class Expected { Launcher, Application, NowPlaying };
    struct Case {
        const char* bundleIdentifier;
        bool asNowPlaying;
        Expected expected;
    };
    for (const Case& c : {Case{"", false, Expected::Launcher}, Case{kHTAurigaConnectMaps, false, Expected::Application},
                          Case{kHTAurigaConnectMusic, false, Expected::NowPlaying}, Case{kHTAurigaConnectNotes, false, Expected::Launcher},
                          Case{kHTAurigaConnectNotes, true, Expected::NowPlaying}, Case{kHTAurigaConnectMaps, true, Expected::Application}}) {
        SCOPED_TRACE(::testing::Message() << c.bundleIdentifier << (c.asNowPlaying ? " as now playing" : ""));
        std::shared_ptr<HTWorkspaceApplication> entity;
        if (*c.bundleIdentifier) {
            entity = HTWorkspaceApplication::entityForApplication(app(c.bundleIdentifier));
            if (c.asNowPlaying)
                entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAsNowPlaying);
        }
        auto primary = HTAurigaAppToAppWorkspaceTransactionFactory::primaryEntityForApplicationEntity(entity, *controller());
        ASSERT_TRUE(primary);
        switch (c.expected) {
        case Expected::Launcher:
            EXPECT_TRUE(std::dynamic_pointer_cast<HTWorkspaceHomeScreenEntity>(primary));
            break;
        case Expected::Application: {
            auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(primary);
            ASSERT_TRUE(application);
            EXPECT_NE(application, entity);
            EXPECT_EQ(application->application(), app(c.bundleIdentifier));
            break;
        }
        case Expected::NowPlaying: {
            auto nowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(primary);
            ASSERT_TRUE(nowPlaying);
            EXPECT_EQ(nowPlaying->application()->application(), app(c.bundleIdentifier));
            break;
        }
        }
    }
}

namespace {

// An alert a peer put up on the car that may stand for an application.
class HTAurigaConnectTestImpersonatingAlert : public HTAlert {
public:
    explicit HTAurigaConnectTestImpersonatingAlert(std::optional<std::string> bundleIdentifier)
        : bundleIdentifier_(std::move(bundleIdentifier))
    {
    }
    std::optional<std::string> _impersonatesApplicationWithBundleID() const override { return bundleIdentifier_; }

private:
    std::optional<std::string> bundleIdentifier_;
};

} // namespace

// The main display activates an application while the car shows an alert: an alert that already
// stands for that application stays (no car request); otherwise the car request takes the alert
// down, fills the primary role by the car's rule and brings up the application's own car alert.
TEST_F(HTAurigaConnectShellTest, AlertToAppRequests)
{
    plugIn();
    ASSERT_TRUE(controller());
    auto waymarkOnTheCar = std::make_shared<HTAurigaConnectTestImpersonatingAlert>(std::nullopt);
    app(kHTAurigaConnectWaymark)->_setAlertImpersonatorForWorkspaceType(waymarkOnTheCar, 2);
    auto mainRequest = [this](const char* bundleIdentifier) {
        auto request = workspace->createRequestForApplicationActivationOptions(
            HTWorkspaceApplication::entityForApplication(app(bundleIdentifier)), 0);
        request->finalize();
        return request;
    };
    enum class Expected { Launcher, Application };
    struct Case {
        std::optional<std::string> impersonates;
        const char* activating;
        bool nilRequest;
        Expected primary;
        bool activatesCarAlert;
    };
    for (const Case& c : {Case{kHTAurigaConnectMaps, kHTAurigaConnectMaps, true, Expected::Launcher, false},
                          Case{std::nullopt, kHTAurigaConnectMaps, false, Expected::Application, false},
                          Case{kHTAurigaConnectMaps, kHTAurigaConnectNotes, false, Expected::Launcher, false},
                          Case{std::nullopt, kHTAurigaConnectWaymark, false, Expected::Application, true},
                          Case{kHTAurigaConnectWaymark, kHTAurigaConnectWaymark, true, Expected::Launcher, false}}) {
        SCOPED_TRACE(::testing::Message() << c.impersonates.value_or("plain alert") << " -> " << c.activating);
        auto alert = std::make_shared<HTAurigaConnectTestImpersonatingAlert>(c.impersonates);
        auto request = HTAurigaAlertToAppWorkspaceTransactionFactory::newRequestWithMainDisplayTransitionRequest(
            mainRequest(c.activating), controller(), HTWorkspaceAlert::entityForAlert(alert));
        if (c.nilRequest) {
            EXPECT_FALSE(request);
            continue;
        }
        ASSERT_TRUE(request);
        EXPECT_EQ(request->screenController(), controller());
        EXPECT_EQ(request->display(), controller()->shsDisplay());
        auto primary = request->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
        if (c.primary == Expected::Launcher) {
            EXPECT_TRUE(std::dynamic_pointer_cast<HTWorkspaceHomeScreenEntity>(primary));
        } else {
            auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(primary);
            ASSERT_TRUE(application);
            EXPECT_EQ(application->application(), app(c.activating));
        }
        const auto& alerts = request->alertContext();
        ASSERT_TRUE(alerts && alerts->alertToDeactivate());
        EXPECT_EQ(alerts->alertToDeactivate()->alert(), alert);
        EXPECT_EQ(alerts->transitionIsAlertActivation(), c.activatesCarAlert);
        if (c.activatesCarAlert) {
            ASSERT_TRUE(alerts->alertToActivate());
            EXPECT_EQ(alerts->alertToActivate()->alert(), waymarkOnTheCar);
        } else {
            EXPECT_FALSE(alerts->alertToActivate());
        }
    }

    // An alert for one application while another's car alert would come up (peers' alerts may
    // stand for both): the alert goes and the other application comes as itself, with a line.
    auto mapsAlert = HTWorkspaceAlert::entityForAlert(std::make_shared<HTAurigaConnectTestImpersonatingAlert>(kHTAurigaConnectMaps));
    auto both = HTAurigaAlertToAppWorkspaceTransactionFactory::newRequestWithMainDisplayTransitionRequest(
        mainRequest(kHTAurigaConnectWaymark), controller(), mapsAlert);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->alertContext()->alertToDeactivate()->alert(), mapsAlert->alert());
    EXPECT_FALSE(both->alertContext()->alertToActivate());
    EXPECT_TRUE(log_.contains("Going from an impersonated app to an impersonated app is unsupported at this time."));
    // Programming errors: an unfinished main request, no controller, no alert.
    auto unfinished = workspace->createRequestForApplicationActivationOptions(
        HTWorkspaceApplication::entityForApplication(app(kHTAurigaConnectMaps)), 0);
    EXPECT_THROW(HTAurigaAlertToAppWorkspaceTransactionFactory::newRequestWithMainDisplayTransitionRequest(unfinished, controller(), mapsAlert),
                 FNInternalInconsistencyException);
    EXPECT_THROW(HTAurigaAlertToAppWorkspaceTransactionFactory::newRequestWithMainDisplayTransitionRequest(
                     mainRequest(kHTAurigaConnectMaps), nullptr, mapsAlert),
                 FNInternalInconsistencyException);
    EXPECT_THROW(HTAurigaAlertToAppWorkspaceTransactionFactory::newRequestWithMainDisplayTransitionRequest(
                     mainRequest(kHTAurigaConnectMaps), controller(), nullptr),
                 FNInternalInconsistencyException);
    app(kHTAurigaConnectWaymark)->_removeAlertImpersonator(waymarkOnTheCar);
}
