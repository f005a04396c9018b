#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "device/HTEventRoutingHelpers.h"
#include "hearthservices/HTSRelaunchAction.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <gtest/gtest.h>

namespace {


// Going home, the foreground queries, termination and relaunch on the unlocked demo phone.
using HTWorkspaceHomeTest = HTUnlockedShellTestCase;

// On the home screen with nothing to leave, going home executes nothing and answers 0 at once.
TEST_F(HTWorkspaceHomeTest, GoingHomeFromHomeDoesNothing)
{
    std::vector<int> codes;
    EXPECT_FALSE(HTWorkspaceActivateHearthWithOptions(true, true, false, [&](int code) { codes.push_back(code); }));
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_FALSE(log_.contains("ActivateHearth"));
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// From an application, going home queues "ActivateHearth", which leaves the application.
TEST_F(HTWorkspaceHomeTest, GoingHomeLeavesTheApplication)
{
    launch(kNotes);
    EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
    std::vector<int> codes;
    EXPECT_TRUE(HTWorkspaceActivateHearthWithOptions(true, true, false, [&](int code) { codes.push_back(code); }));
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Executing workspace event ActivateHearth"));
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr);
}

// An application not in front is not suspended; one in front is, and the validator hears 0 when
// the application left the front before the request's event ran.
TEST_F(HTWorkspaceHomeTest, SuspendingOnlyWhatIsInFront)
{
    HTWorkspaceSuspendApplicationIfForeground(app(kMaps));
    EXPECT_TRUE(SHWorkspaceEventQueue::sharedInstance()->pendingEvents().empty());
    EXPECT_FALSE(log_.contains("ActivateHearth"));

    launch(kNotes);
    auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("HeldByTest");
    HTWorkspaceSuspendApplicationIfForeground(app(kNotes));
    ASSERT_EQ(SHWorkspaceEventQueue::sharedInstance()->pendingEvents().size(), 1u);
    // Before the event runs the application goes away.
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(process(kNotes));
    runUntilIdle();
    lock->relinquish();
    runUntilIdle();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// Going home half a second into a launch from the home screen begins as soon as the launch ends:
// its springs end once their motion is below what the screen shows (within 0.7 s), then the launch
// picture fades over the live view for 0.35 s; not seconds later.
TEST_F(HTWorkspaceHomeTest, GoingHomeDuringALaunchBeginsSoon)
{
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kNotes)));
    runUntilIdle();
    advance(0.5);
    ASSERT_TRUE(workspace->currentTransaction());
    HTWorkspaceActivateHearth();
    double waited = 0;
    for (; waited < 5 && !log_.contains("Executing workspace event ActivateHearth"); waited += 1.0 / 60)
        advance(1.0 / 60);
    EXPECT_LE(0.5 + waited, 0.7 + 0.35 + 1.0 / 60);
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// Going home interrupts an interruptible transaction with "home"; asked to fail without
// interrupting, it fails the current transaction with "force activate Hearth".
TEST_F(HTWorkspaceHomeTest, GoingHomeEndsTheRunningTransaction)
{
    struct Case {
        bool force;
        const char* reason;
    };
    for (const Case& c : {Case{false, "home"}, Case{true, "force activate Hearth"}}) {
        SCOPED_TRACE(c.reason);
        SHProcessManager::sharedInstance()->setLaunchDelay(5.0);
        ASSERT_TRUE(HTWorkspaceActivateApplication(app(c.force ? kMaps : kNotes)));
        auto transaction = workspace->currentTransaction();
        ASSERT_TRUE(transaction);
        if (c.force)
            HTWorkspaceActivateHearthWithOptions(true, false, true, nullptr);
        else
            HTWorkspaceActivateHearth();
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_EQ(transaction->endReason(), c.reason);
        SHProcessManager::sharedInstance()->setLaunchDelay(0);
        advance(5.0);
        runUntilIdle();
        HTWorkspaceActivateHearth();
        runUntilIdle();
    }
}

// The four names of the frontmost application agree, and the foreground queries follow the
// scenes: an empty set on the home screen, nullopt when nothing in front is occluded.
TEST_F(HTWorkspaceHomeTest, ForegroundQueries)
{
    EXPECT_TRUE(HTWorkspaceForegroundApplications().empty());
    EXPECT_FALSE(HTWorkspaceObscuredForegroundApplications().has_value());
    EXPECT_FALSE(HTWorkspaceHasForegroundApplicationScenes());
    launch(kNotes);
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kNotes));
    EXPECT_EQ(HTWorkspaceTopApplication(), app(kNotes));
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kNotes));
    EXPECT_EQ(HTWorkspaceSideApplication(), nullptr);
    EXPECT_FALSE(HTWorkspaceIsSideApplicationOverlaid());
    EXPECT_EQ(HTWorkspaceTopmostDisplayStub(), nullptr);
    EXPECT_EQ(HTWorkspaceForegroundApplications(), HTApplicationSet{app(kNotes)});
    EXPECT_FALSE(HTWorkspaceObscuredForegroundApplications().has_value());
}

// The demo phone locking as it ships to users, so that its idle timer runs.
class HTWorkspaceIdleTimerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        allowAutoLock();
        HTUnlockedShellTestCase::SetUp();
    }
};

// A foreground application being debugged keeps the idle timer off: both idle times are -1.
TEST_F(HTWorkspaceIdleTimerTest, DebuggedForegroundApplicationDisablesTheIdleTimer)
{
    launch(kNotes);
    EXPECT_FALSE(HTWorkspaceIsIdleTimerDisabledByForegroundScene());
    EXPECT_NE(HTWorkspaceAutoLockTime(), -1);
    SHProcessManager::sharedInstance()->setProcessBeingDebugged(process(kNotes), true);
    runUntilIdle();
    EXPECT_TRUE(HTWorkspaceIsIdleTimerDisabledByForegroundScene());
    EXPECT_EQ(HTWorkspaceAutoLockTime(), -1);
    EXPECT_EQ(HTWorkspaceAutoDimTime(), -1);
}

// A finger on the screen the idle period has dimmed is the user back: the screen lights again and
// the period starts over, so the lock it would have brought does not come.
TEST_F(HTWorkspaceIdleTimerTest, AFingerOnADimmedScreenLightsItAndStartsTheIdlePeriodOver)
{
    const double dim = HTWorkspaceAutoDimTime();
    const double lock = HTWorkspaceAutoLockTime();
    ASSERT_GT(dim, 0);
    ASSERT_GT(lock, dim);
    advance(dim);
    waitFor([] { return HTGetAppliedBacklightFactor() < 1; });
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());

    PWTouchInjector panel;
    const FNRect screen = PWScreen::mainScreen()->bounds();
    panel.tapAtPoint({screen.midX(), screen.maxY() - 4});
    runUntilIdle();
    EXPECT_EQ(HTGetAppliedBacklightFactor(), 1);

    // Past the moment the dimmed period would have locked, still within a fresh period's light.
    advance(lock - dim);
    runUntilIdle();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(HTGetAppliedBacklightFactor(), 1);
}

// A graceful termination of a background application runs at once while a transaction holds the
// queue; the same for the foreground application waits for the queue.
TEST_F(HTWorkspaceHomeTest, GracefulTerminationOfTheForegroundWaitsForTheQueue)
{
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(kMaps));
    runUntilIdle();
    launch(kNotes);
    ASSERT_TRUE(app(kMaps)->isRunning());
    auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("HeldByTest");
    HTWorkspaceTerminateApplicationByUser(app(kMaps), true, "");
    HTWorkspaceTerminateApplicationByUser(app(kNotes), true, "");
    runUntilIdle();
    EXPECT_FALSE(app(kMaps)->isRunning());
    EXPECT_TRUE(app(kNotes)->isRunning());
    auto pending = SHWorkspaceEventQueue::sharedInstance()->pendingEvents();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.front()->name(), "TerminateApp: com.varnel.notes (user)");
    lock->relinquish();
    runUntilIdle();
    EXPECT_FALSE(app(kNotes)->isRunning());
}

// A delayed relaunch stops touches at once; a second relaunch meanwhile relaunches at once and the
// delayed one then does nothing.
TEST_F(HTWorkspaceHomeTest, SecondRelaunchWinsOverADelayedOne)
{
    const auto before = SHSystemService::sharedInstance()->requestsForTesting().size();
    HTWorkspaceRelaunchWithAction(HTSRelaunchAction::actionWithReasonOptionsTargetURL("Delayed", 0, ""), nullptr, 2.0);
    EXPECT_TRUE(PWApplication::sharedApplication()->isIgnoringInteractionEvents());
    EXPECT_FALSE(HTWorkspaceIsShuttingDown());
    HTWorkspaceRelaunchWithAction(HTSRelaunchAction::actionWithReasonOptionsTargetURL("AtOnce", 0, ""), nullptr, 0);
    EXPECT_TRUE(HTWorkspaceIsShuttingDown());
    advance(2.0);
    runUntilIdle();
    const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().kind, SHSystemService::Request::ExitAndRelaunch);
    EXPECT_TRUE(log_.contains("Relaunching Hearth for reason \"AtOnce\""));
    EXPECT_FALSE(log_.contains("Relaunching Hearth for reason \"Delayed\""));
}

// With both the overlay and the fade asked for, the render overlay covers the display.
TEST_F(HTWorkspaceHomeTest, RelaunchWithOverlayAndFadeUsesTheOverlay)
{
    HTWorkspaceRelaunchWithAction(HTSRelaunchAction::actionWithReasonOptionsTargetURL("Covered", 6, ""), nullptr, 0);
    auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay("main");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->name(), "RelaunchingHearth:Covered");
    EXPECT_FALSE(overlay->isFrozen());
    EXPECT_EQ(SHSystemService::sharedInstance()->requestsForTesting().back().kind, SHSystemService::Request::ExitAndRelaunch);
    KLSDisplayRenderOverlay::dismissAllOverlays();
}

} // namespace
