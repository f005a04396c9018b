#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTProcessSettings.h"
#include "core/HTSetupManager.h"
#include "device/HTSyncController.h"
#include "foundation/FCNotifyCenter.h"
#include "support/HTDemoDevice.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNUserDefaults.h"
#include "kernel/KNMemoryPressureSource.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWApplication.h"
#include "steward/STSetupAssistant.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kCalculator = "com.varnel.calculator";

// Process exits of the demo phone's applications, ended through the simulated process manager.
class HTProcessExitTest : public HTUnlockedShellTestCase {
protected:
    // Maps stands for a calling application: only those are relaunched by their registration.
    void SetUp() override
    {
        const std::string path = "/Applications/Maps.app/Info.plist";
        FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        info.set("PWBackgroundModes", FNValue::array({"voip"}));
        writePlist(path, info);
        HTUnlockedShellTestCase::SetUp();
    }
    void TearDown() override
    {
        HTWorkspaceShutDownWhenFinishedTerminating(false);
        HTWorkspaceRebootWhenFinishedTerminating(false, false);
    }
    void crash(const std::string& bundleIdentifier)
    {
        auto running = process(bundleIdentifier);
        ASSERT_TRUE(running) << bundleIdentifier;
        SHProcessManager::sharedInstance()->simulateCrashOfProcess(running);
        runUntilIdle();
    }
    static void registerForAutoRelaunch(const std::string& bundleIdentifier)
    {
        HTApplication::setDefaultValueForKeyBundleIdentifier(FNValue(true), "HTApplicationAutoLaunchForVoIP", bundleIdentifier);
    }
};

// The foreground application crashes: its exit event runs first, the exit transaction takes the
// application off the screen without animation and the display is at home again.
TEST_F(HTProcessExitTest, ForegroundCrashSendsTheDisplayHome)
{
    launch(kNotes);
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), app(kNotes));
    ASSERT_TRUE(HTWorkspaceForegroundApplications().contains(app(kNotes)));
    log_.clear();
    crash(kNotes);
    EXPECT_TRUE(log_.contains("Executing workspace event ApplicationExited = com.varnel.notes"));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr);
    EXPECT_TRUE(HTWorkspaceForegroundApplications().empty());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(log_.contains("No transaction needed for exiting app."));
}

// The exit event goes in front of a request that was already waiting, so the screen is repaired
// before the next requested change.
TEST_F(HTProcessExitTest, ExitEventGoesInFrontOfWaitingRequests)
{
    launch(kNotes);
    auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("HeldByTest");
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kMaps)));
    crash(kNotes);
    auto pending = SHWorkspaceEventQueue::sharedInstance()->pendingEvents();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.front()->name(), "ApplicationExited = com.varnel.notes");
    lock->relinquish();
    runUntilIdle();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kMaps));
}

// An application in the background exits: nothing on the screen changes.
TEST_F(HTProcessExitTest, BackgroundExitNeedsNoTransaction)
{
    launch(kNotes);
    launch(kMaps);
    ASSERT_FALSE(HTWorkspaceForegroundApplications().contains(app(kNotes)));
    log_.clear();
    crash(kNotes);
    EXPECT_TRUE(log_.contains("No transaction needed for exiting app."));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kMaps));
}

// An exit of a process the registry does not know is logged once and changes nothing.
TEST_F(HTProcessExitTest, UntrackedProcessExitIsOnlyLogged)
{
    auto stranger = SHProcessManager::sharedInstance()->startDaemonProcessForBundleIdentifier("com.example.stranger");
    runUntilIdle();
    workspace->_handleApplicationProcessExitWithContext(
        stranger, std::make_shared<SHApplicationProcessExitContext>(SHApplicationProcessExitContext::kExitReasonCrashed, 0));
    EXPECT_TRUE(log_.contains(
        "An application that Hearth is not tracking with bundle identifier com.example.stranger just exited."));
}

// An application registered for automatic relaunch that crashes under memory pressure waits in
// the pending list, once however often it exits, and no event is made.
TEST_F(HTProcessExitTest, AutoRelaunchWaitsUnderMemoryPressure)
{
    registerForAutoRelaunch(kMaps);
    KNMemoryPressureSource::setSimulatedStatus(2);
    runUntilIdle();
    ASSERT_TRUE(hearth()->underMemoryPressure());
    for (int exit = 0; exit < 2; ++exit) {
        HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(kMaps));
        runUntilIdle();
        log_.clear();
        crash(kMaps);
        EXPECT_TRUE(log_.contains("Pending auto-relaunch of"));
        EXPECT_FALSE(log_.contains("RelaunchAfterApplicationExited"));
    }
    EXPECT_EQ(workspace->applicationsToRelaunch(), std::vector<std::shared_ptr<HTApplication>>{app(kMaps)});
    KNMemoryPressureSource::setSimulatedStatus(1);
    runUntilIdle();
}

// Without memory pressure the same exit makes a background relaunch event, run behind the first
// waiting event, that launches the application in the background.
TEST_F(HTProcessExitTest, AutoRelaunchLaunchesInTheBackground)
{
    registerForAutoRelaunch(kMaps);
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(kMaps));
    runUntilIdle();
    ASSERT_TRUE(app(kMaps)->isRunning());
    log_.clear();
    crash(kMaps);
    EXPECT_TRUE(log_.contains("wants to be auto-relaunched after exiting"));
    EXPECT_TRUE(log_.contains("Executing workspace event RelaunchAfterApplicationExited = com.varnel.Maps (suspended? 1)"));
    EXPECT_TRUE(app(kMaps)->isRunning());
    EXPECT_FALSE(HTWorkspaceForegroundApplications().contains(app(kMaps)));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr);
}

// While the backup agent restores the device nothing is relaunched: a registered application
// that crashes then stays down.
TEST_F(HTProcessExitTest, NothingRelaunchesDuringARestore)
{
    registerForAutoRelaunch(kMaps);
    FCNotifyCenter::sharedInstance()->post(HTBackupAgentRestoreStartedNotification);
    runUntilIdle();
    ASSERT_TRUE(HTSyncController::sharedInstance()->isRestoring());
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(kMaps));
    runUntilIdle();
    ASSERT_TRUE(app(kMaps)->isRunning());
    log_.clear();
    crash(kMaps);
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(log_.contains("wants to be auto-relaunched after exiting"));
    EXPECT_FALSE(app(kMaps)->isRunning());
}

// A user's kill is not a relaunchable exit, even for a registered application.
TEST_F(HTProcessExitTest, UserKillIsNotAutoRelaunched)
{
    registerForAutoRelaunch(kMaps);
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(kMaps));
    runUntilIdle();
    log_.clear();
    HTWorkspaceTerminateApplicationByUser(app(kMaps), true, "");
    runUntilIdle();
    EXPECT_FALSE(app(kMaps)->isRunning());
    EXPECT_FALSE(log_.contains("RelaunchAfterApplicationExited"));
}

// A shut-down waiting for the applications ends the device once the last one has gone, a
// restart as a restart with its dark flag, asked once though two processes end together;
// nothing is relaunched on the way.
TEST_F(HTProcessExitTest, LastExitFinishesAWaitingShutdownOrRestart)
{
    struct Case {
        bool reboot;
        bool dark;
        int options;
    };
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 2}}) {
        SCOPED_TRACE(c.options);
        HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(kMaps));
        launch(kNotes);
        const auto before = SHSystemService::sharedInstance()->requestsForTesting().size();
        if (c.reboot)
            HTWorkspaceRebootWhenFinishedTerminating(true, c.dark);
        else
            HTWorkspaceShutDownWhenFinishedTerminating(true);
        ASSERT_TRUE(HTWorkspaceIsShuttingDown());
        HTWorkspaceTerminateAllApplications(6, false, c.reboot ? "reboot" : "power down");
        runUntilIdle();
        EXPECT_TRUE(HTWorkspaceHasNoApplicationProcesses());
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().kind, SHSystemService::Request::Shutdown);
        EXPECT_EQ(requests.back().value, c.options);
        HTWorkspaceShutDownWhenFinishedTerminating(false);
        HTWorkspaceRebootWhenFinishedTerminating(false, false);
    }
}

// While a shut-down waits for the applications to go, nothing launches.
TEST_F(HTProcessExitTest, NothingLaunchesWhileAShutdownWaits)
{
    HTWorkspaceShutDownWhenFinishedTerminating(true);
    std::vector<int> codes;
    HTWorkspaceActivateApplicationWithActions(app(kNotes), {}, [&codes](int code) { codes.push_back(code); });
    runUntilIdle();
    EXPECT_EQ(codes, std::vector<int>{HTActivationResultNotNow});
    EXPECT_FALSE(app(kNotes)->isRunning());
}

// The dark flag of a restart only holds while a restart waits.
TEST_F(HTProcessExitTest, RebootDarkFollowsTheFlag)
{
    HTWorkspaceRebootWhenFinishedTerminating(false, true);
    EXPECT_FALSE(HTWorkspaceIsRebootDark());
    EXPECT_FALSE(HTWorkspaceIsShuttingDown());
    HTWorkspaceRebootWhenFinishedTerminating(true, true);
    EXPECT_TRUE(HTWorkspaceIsRebootDark());
    HTWorkspaceRebootWhenFinishedTerminating(false, true);
    EXPECT_FALSE(HTWorkspaceIsRebootDark());
}

// The setup assistant crashes while setup still runs: it is flagged for relaunch and comes back
// in front.
TEST_F(HTProcessExitTest, SetupAssistantIsRelaunchedDuringSetup)
{
    auto defaults = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
    defaults->setBoolForKey(false, kSTSetupDoneKey);
    ASSERT_TRUE(defaults->synchronize());
    ASSERT_TRUE(HTSetupManager::sharedInstance()->updateInSetupMode());
    launch(HTSetupApplicationBundleIdentifier);
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), app(HTSetupApplicationBundleIdentifier));
    log_.clear();
    crash(HTSetupApplicationBundleIdentifier);
    EXPECT_TRUE(log_.contains("Flagging com.varnel.mauvelsteward for relaunch"));
    EXPECT_TRUE(log_.contains(
        "Executing workspace event RelaunchAfterApplicationExited = com.varnel.mauvelsteward (suspended? 0)"));
    EXPECT_TRUE(app(HTSetupApplicationBundleIdentifier)->isRunning());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(HTSetupApplicationBundleIdentifier));
}

// The setup assistant ends after setup is done: setup is announced complete, nothing relaunches
// and it leaves the primary role.
TEST_F(HTProcessExitTest, SetupAssistantEndingAfterSetupCompletes)
{
    int completions = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTSetupStewardCompletedNotification", nullptr, nullptr, [&](const auto&) { ++completions; });
    launch(HTSetupApplicationBundleIdentifier);
    log_.clear();
    crash(HTSetupApplicationBundleIdentifier);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(log_.contains("Flagging com.varnel.mauvelsteward for relaunch"));
    EXPECT_FALSE(app(HTSetupApplicationBundleIdentifier)->isRunning());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr);
}

} // namespace

// A process ended for memory is a memory warning to the shell: its observers hear it once (the
// icon images drop their cached pictures); an ending for any other reason is none.
TEST_F(HTProcessExitTest, AKillForMemoryWarnsTheShell)
{
    int warnings = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr, [&warnings](const auto&) { ++warnings; });
    launch(kNotes);
    launch(kMaps);
    crash(kNotes);
    EXPECT_EQ(warnings, 0);
    auto running = process(kMaps);
    ASSERT_TRUE(running);
    SHProcessManager::sharedInstance()->simulateExitOfProcess(running, SHApplicationProcessExitContext::kExitReasonKilledForMemory);
    runUntilIdle();
    EXPECT_EQ(warnings, 1);
}

// A launch past the memory the device leaves to applications ends a background application for
// memory, one never seen before one seen: the shell hears a memory warning each time and is under
// pressure, and the voice-over-IP applications so ended wait for their relaunch until the
// pressure has passed, the first of them relaunched then and the next held by the pressure that
// relaunch brings back.
TEST_F(HTProcessExitTest, ALaunchPastTheDevicesMemoryEndsBackgroundApplications)
{
    constexpr const char* kMailer = "com.varnel.Mailer"; // launched in the background at boot
    ASSERT_TRUE(app(kMailer)->isRunning());
    auto processes = SHProcessManager::sharedInstance();
    processes->setApplicationMemoryLimit(2 * processes->defaultApplicationFootprint());
    registerForAutoRelaunch(kMaps);
    int warnings = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr, [&warnings](const auto&) { ++warnings; });
    launch(kMaps);
    EXPECT_EQ(warnings, 0);
    launch(kNotes);
    EXPECT_FALSE(app(kMailer)->isRunning());
    EXPECT_TRUE(app(kMaps)->isRunning());
    EXPECT_EQ(warnings, 1);
    launch(kCalculator);
    EXPECT_FALSE(app(kMaps)->isRunning());
    EXPECT_TRUE(app(kNotes)->isRunning());
    EXPECT_TRUE(app(kCalculator)->isRunning());
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(hearth()->underMemoryPressure());
    EXPECT_EQ(workspace->applicationsToRelaunch(), (std::vector<std::shared_ptr<HTApplication>>{app(kMailer), app(kMaps)}));

    crash(kNotes);
    EXPECT_FALSE(hearth()->underMemoryPressure());
    FNRunLoopTesting::advanceTimeForTesting(15.0);
    runUntilIdle();
    EXPECT_TRUE(app(kMailer)->isRunning());
    EXPECT_TRUE(hearth()->underMemoryPressure());
    FNRunLoopTesting::advanceTimeForTesting(15.0);
    runUntilIdle();
    EXPECT_FALSE(app(kMaps)->isRunning());
    EXPECT_EQ(workspace->applicationsToRelaunch(), std::vector<std::shared_ptr<HTApplication>>{app(kMaps)});
    EXPECT_TRUE(app(kCalculator)->isRunning());
    KNMemoryPressureSource::setSimulatedStatus(1);
    runUntilIdle();
}
