#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "device/HTBacklightController.h"
#include "device/HTRestoreFailureAlertItem.h"
#include "device/HTSyncController.h"
#include "foundation/FCNotifyCenter.h"
#include "kernel/KNSystemInformation.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemService.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kBackupAgentPID = 4321;

// A booted phone whose backup agent runs, driven as the agent drives the shell: by its
// system-wide notifications, and by its process coming and going.
class HTSyncRestoreTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        setAgentRunning(true);
        FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    }
    static std::shared_ptr<HTSyncController> sync() { return HTSyncController::sharedInstance(); }
    static void setAgentRunning(bool running)
    {
        KNSetProcessForSimulation(kBackupAgentPID, running ? std::optional<std::string>("BackupAgent") : std::nullopt);
    }
    void post(const char* name)
    {
        FCNotifyCenter::sharedInstance()->post(name);
        runUntilIdle();
    }
    static std::size_t readyPosts()
    {
        const auto posts = FCNotifyCenter::sharedInstance()->postedNamesForTesting();
        return std::count_if(posts.begin(), posts.end(), [](const auto& post) { return post.name == HTReadyForRestoreNotification; });
    }
    static std::size_t restarts()
    {
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        return std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.kind == SHSystemService::Request::Shutdown && request.value == 1;
        });
    }
    static std::vector<std::shared_ptr<HTAlertItem>> failureAlerts()
    {
        return HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTRestoreFailureAlertItem>();
    }
    void expectReadyWithApplicationExitingAfter(double exitDelay, double readyBy)
    {
        launch("com.varnel.Preferences");
        ASSERT_FALSE(HTWorkspaceHasNoApplicationProcesses());
        SHProcessManager::sharedInstance()->setExitDelay(exitDelay);
        FCNotifyCenter::sharedInstance()->clearRecordForTesting();
        post(HTBackupAgentRestoreStartedNotification);
        advance(readyBy - 0.1);
        runUntilIdle();
        EXPECT_EQ(readyPosts(), readyBy > 1 ? 0u : 1u);
        advance(0.2);
        runUntilIdle();
        EXPECT_EQ(readyPosts(), 1u);
        advance(5);
        runUntilIdle();
        EXPECT_EQ(readyPosts(), 1u) << "only once";
    }
    // With its fetching turned off, the mailer the boot started stays away once it has ended.
    void quitEveryApplication()
    {
        writePlist("/home/Library/Mail/AutoFetchEnabled", FNValue(false));
        HTWorkspaceTerminateAllApplications(5, false, "test");
        runTransitions();
        ASSERT_TRUE(HTWorkspaceHasNoApplicationProcesses());
    }
};

} // namespace

// With no application running the agent hears at once that it may restore; the restore keeps
// the passcode lock away and the status items hidden, and the shell counts as in use.
TEST_F(HTSyncRestoreTest, NoApplicationRunningIsReadyAtOnce)
{
    quitEveryApplication();
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    post(HTBackupAgentRestoreStartedNotification);
    EXPECT_EQ(sync()->restoreState(), HTSyncController::Restoring);
    EXPECT_TRUE(sync()->isInUse());
    EXPECT_EQ(readyPosts(), 1u);
    EXPECT_TRUE(log_.contains("HT RESTORE: beginRestoring 0"));
    EXPECT_FALSE(HTTelephonyManager::sharedTelephonyManager()->isNetworkRegistrationEnabled());

    post(HTBackupAgentRestoreStartedNotification);
    EXPECT_EQ(readyPosts(), 1u) << "a second start is ignored";
    EXPECT_TRUE(log_.contains("HT RESTORE: beginRestoring 1"));
}

// A restore that starts while the phone is in use locks it (the screen goes dark first) and lights
// the lock screen again under the restore's progress, which nothing slides away.
TEST_F(HTSyncRestoreTest, ARestoreStartingUnlockedLocksUnderItsProgress)
{
    auto lockManager = HTLockScreenManager::sharedInstance();
    ASSERT_FALSE(lockManager->isUILocked());
    quitEveryApplication();
    post(HTBackupAgentRestoreStartedNotification);
    runTransitions();
    EXPECT_TRUE(lockManager->isUILocked());
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    auto lockScreen = HTTestLockScreen(lockManager);
    ASSERT_TRUE(lockScreen->lockScreenView());
    ASSERT_FALSE(lockScreen->prioritizedOverlays().empty());
    EXPECT_EQ(lockScreen->prioritizedOverlays().back()->priority(), 100u);
    EXPECT_FALSE(lockScreen->isInScreenOffMode());
}

// With applications running, the agent hears it when the last has exited, or after 4 s when they
// take longer; once either way.
TEST_F(HTSyncRestoreTest, ReadyWhenTheLastApplicationExits)
{
    expectReadyWithApplicationExitingAfter(0, 0.5);
}

TEST_F(HTSyncRestoreTest, ReadyAfterFourSecondsWhenApplicationsTakeLonger)
{
    expectReadyWithApplicationExitingAfter(10, 4.0);
}

// The agent missing at one check and back at the next does not fail the restore; missing at two
// checks 5 s apart fails it with the alert, whose button restarts the device 1 s later.
TEST_F(HTSyncRestoreTest, TheAgentMustBeMissingTwiceInARowToFail)
{
    post(HTBackupAgentRestoreStartedNotification);
    setAgentRunning(false);
    advance(5);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("HT RESTORE: BackupAgent not running"));
    setAgentRunning(true);
    advance(5);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("HT RESTORE: BackupAgent restarted"));
    EXPECT_EQ(sync()->restoreState(), HTSyncController::Restoring);

    setAgentRunning(false);
    advance(5);
    runUntilIdle();
    EXPECT_EQ(sync()->restoreState(), HTSyncController::Restoring) << "missing once";
    advance(5);
    runTransitions();
    EXPECT_EQ(sync()->restoreState(), HTSyncController::RestoreFailed);
    EXPECT_TRUE(sync()->isRestoring());
    ASSERT_EQ(failureAlerts().size(), 1u);
    auto sheet = failureAlerts().front()->alertSheet();
    EXPECT_EQ(sheet->title(), "");
    ASSERT_EQ(sheet->buttonTitleAtIndex(0), std::optional<std::string>("Restart"));
    EXPECT_EQ(sheet->cancelButtonIndex(), 0);
    EXPECT_NE(sheet->message().find("Demo Phone"), std::string::npos);
    advance(1);
    runUntilIdle();
    HTRenderScreenToTestImage("restore-failure-alert", PWScreen::mainScreen()->scale());

    advance(60);
    runUntilIdle();
    EXPECT_EQ(restarts(), 0u) << "the alert waits for the user";
    HTTapAlertButtonTitled(sheet, "Restart");
    runUntilIdle();
    advance(0.9);
    runUntilIdle();
    EXPECT_EQ(restarts(), 0u);
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(restarts(), 1u);
}

// The agent's end of the restore restarts the device 2 s later with the radio back on; a
// cancelled restore is not failed by an agent that goes away afterwards.
TEST_F(HTSyncRestoreTest, AnEndedRestoreRestartsAndACancelledOneNeverFails)
{
    post(HTBackupAgentRestoreStartedNotification);
    EXPECT_FALSE(HTTelephonyManager::sharedTelephonyManager()->isNetworkRegistrationEnabled());
    post(HTBackupAgentRestoreEndedNotification);
    EXPECT_EQ(sync()->restoreState(), HTSyncController::RestoreEnded);
    EXPECT_FALSE(sync()->isRestoring());
    advance(1.9);
    runUntilIdle();
    EXPECT_EQ(restarts(), 0u);
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(restarts(), 1u);
    EXPECT_TRUE(HTTelephonyManager::sharedTelephonyManager()->isNetworkRegistrationEnabled());
}

TEST_F(HTSyncRestoreTest, ACancelledRestoreIsNotFailedLater)
{
    post(HTBackupAgentRestoreStartedNotification);
    sync()->cancelRestoring();
    EXPECT_TRUE(log_.contains("HT RESTORE: cancelRestoring 1"));
    setAgentRunning(false);
    advance(30);
    runTransitions();
    EXPECT_EQ(sync()->restoreState(), HTSyncController::RestoreCancelled);
    EXPECT_TRUE(failureAlerts().empty());
}

// A process table that cannot be read counts as an agent gone.
TEST_F(HTSyncRestoreTest, AnUnreadableProcessTableCountsAsMissing)
{
    post(HTBackupAgentRestoreStartedNotification);
    KNSetProcessTableReadFailsForSimulation(true);
    advance(10);
    runTransitions();
    EXPECT_TRUE(log_.contains("HT RESTORE: Error obtaining process list size"));
    EXPECT_EQ(sync()->restoreState(), HTSyncController::RestoreFailed);
}
