#include "support/HTDemoDevice.h"
#include "support/HTShellTestCase.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "kernel/KNKernel.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "workspace/HTApplicationSceneUpdateTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {


bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whether the lines hold these, in this order (others may stand between).
bool containsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted)
{
    auto at = lines.begin();
    for (const auto& line : wanted) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end())
            return false;
        ++at;
    }
    return true;
}

// Boots the demo phone to its home screen; activations keep their transaction for inspection.
class HTToAppsTransactionTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        KNResetProcessHibernateRequestsForTesting();
    }
    // Activates and returns the transaction that runs it.
    std::shared_ptr<HTToAppsWorkspaceTransaction> activate(const std::string& bundleIdentifier, std::vector<int>& codes)
    {
        EXPECT_TRUE(HTWorkspaceActivateApplicationWithActions(app(bundleIdentifier), {},
                                                              [&codes](int code) { codes.push_back(code); }));
        return std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(workspace->currentTransaction());
    }
    std::shared_ptr<SHScene> scene(const std::string& bundleIdentifier) const
    {
        return SHSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
    }
};

// The whole chain of a launch from the home screen: one layout transaction with one scene update
// in one synchronized group, the process launched, its scene created in the foreground at the
// display's full frame, level 1 and portrait, in a single synchronized change; the narration of
// both transactions; touches cancelled on the main display; result 0 exactly once, sent when the
// layout transition begins.
TEST_F(HTToAppsTransactionTest, LaunchRunsTheWholeChain)
{
    std::vector<int> codes;
    const std::size_t changesBefore = SHSceneManager::sharedInstance()->synchronizedChangeCount();
    auto transaction = activate(kNotes, codes);
    ASSERT_TRUE(transaction);
    auto layout = transaction->layoutTransaction();
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->activatingApplications().size(), 1u);
    EXPECT_EQ(layout->activatingApplications().begin()->second->bundleIdentifier(), kNotes);
    runTransitions();
    FNQueue::global()->sync([] {});

    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    ASSERT_EQ(layout->sceneUpdateTransactions().size(), 1u);
    EXPECT_TRUE(app(kNotes)->isRunning());
    auto created = scene(kNotes);
    ASSERT_TRUE(created);
    const auto& settings = *created->settings();
    EXPECT_FALSE(settings.isBackgrounded());
    EXPECT_EQ(settings.frame(), SHDisplayManager::mainDisplay()->referenceBounds());
    EXPECT_EQ(settings.level(), 1.0);
    EXPECT_EQ(settings.interfaceOrientation(), 1);
    EXPECT_TRUE(settings.ignoreOcclusionReasons().empty());
    EXPECT_GT(SHSceneManager::sharedInstance()->synchronizedChangeCount(), changesBefore);

    EXPECT_TRUE(containsInOrder(layout->auditHistory(),
                                {"Layout transition will synchronize with scene updates.", "Scene updates ready to commit.",
                                 "Delegate says perform commit now.", "Starting layout transition.",
                                 "Sent activation result; error = None", "Synchronizing with scene updates NOW.", "------ TRANSITION COMPLETE with success: YES",
                                 "Transition continuation called with follow-up transition: NO."}));
    // The layout transaction names the transaction that times its commit.
    const std::string deferring = "Deferring commit to synchronization delegate: <" + transaction->className() + ": 0x";
    EXPECT_TRUE(std::ranges::any_of(layout->auditHistory(), [&](const std::string& line) { return line.starts_with(deferring); }));
    EXPECT_TRUE(containsInOrder(transaction->auditHistory(),
                                {"------ Will begin layout transition.", "Performing layout transition now.",
                                 "------ Layout transition completed!"}));
    // A launch from the home screen zooms up from its icon.
    EXPECT_TRUE(std::ranges::any_of(transaction->auditHistory(), [](const std::string& line) {
        return line.starts_with("Subclass specified animation: <HTUIAnimationZoomUpAppFromHome");
    }));
    EXPECT_EQ(KLSServerSimulation::sharedInstance()->callsNamedForTesting("KLSHIDServicesCancelTouchesOnMainDisplay").size(), 1u);

    // The application's element is an app container showing the app view live, hosted for the
    // layout controller, and published as an application element with its bundle identifier.
    auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(
        workspace->layoutController()->primaryLayoutElementController());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->application(), app(kNotes));
    auto appView = container->appView();
    ASSERT_TRUE(appView);
    EXPECT_EQ(appView->displayMode(), HTAppViewDisplayModeAutomatic);
    EXPECT_EQ(appView->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    ASSERT_TRUE(appView->contextHostView());
    EXPECT_EQ(appView->contextHostView()->alpha(), 1.0);
    EXPECT_EQ(appView->contextHostingRequester().rfind("HTMainDisplaySceneLayoutViewController:", 0), 0u);
    EXPECT_EQ(created->contextHostManager()->hostingRequester(), appView->contextHostingRequester());
    bool published = false;
    for (const auto& element : SHDisplayManager::sharedInstance()->activeLayoutElementsForDisplayType(SHSDisplayTypeMain))
        published = published || (element->bundleIdentifier() == std::optional<std::string>(kNotes) && element->isUIApplicationElement());
    EXPECT_TRUE(published);
}

// Leaving the front, the application's live content goes: its app view steps down (no snapshot
// exists to show), and going home recycles the container, invalidating the app view.
TEST_F(HTToAppsTransactionTest, AppViewFollowsTheApplicationOffScreen)
{
    std::vector<int> codes;
    activate(kNotes, codes);
    runTransitions();
    auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(
        workspace->layoutController()->primaryLayoutElementController());
    ASSERT_TRUE(container);
    auto appView = container->appView();
    ASSERT_TRUE(appView);
    HTWorkspaceActivateHearthWithOptions(true, false, false, {});
    runTransitions();
    EXPECT_TRUE(appView->isInvalidated());
    EXPECT_FALSE(appView->contextHostView());
    EXPECT_FALSE(container->application());
    EXPECT_FALSE(scene(kNotes)->contextHostManager()->hostingRequester());
}

// Going home: no scene update and no group, the leaving scene is backgrounded, the icons-did-appear
// notification names the transaction and the process layer is asked to hibernate with -1.
TEST_F(HTToAppsTransactionTest, ReturningHomePostsIconsDidAppearAndHibernates)
{
    std::vector<int> codes;
    activate(kNotes, codes);
    runTransitions();
    KNResetProcessHibernateRequestsForTesting();
    std::vector<const FNObject*> posted;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTHomescreenIconsDidAppearNotification, nullptr, nullptr,
        [&](const auto& notification) { posted.push_back(notification->object().get()); });

    HTWorkspaceActivateHearthWithOptions(true, false, false, {});
    auto home = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->isGoingToLauncher());
    runTransitions();

    EXPECT_TRUE(home->isComplete());
    EXPECT_TRUE(home->layoutTransaction()->sceneUpdateTransactions().empty());
    EXPECT_TRUE(contains(home->layoutTransaction()->auditHistory(), "Layout transition will NOT synchronize with scene updates."));
    EXPECT_EQ(posted, std::vector<const FNObject*>{home.get()});
    EXPECT_EQ(KNProcessHibernateRequestsForTesting(), std::vector<int>{-1});
    EXPECT_TRUE(scene(kNotes)->settings()->isBackgrounded());
}

// A process that ends by itself during its launch is launched once more in the same transaction,
// which then brings it to the front; the requester hears that the launch worked.
TEST_F(HTToAppsTransactionTest, VoluntaryExitDuringLaunchRetriesOnce)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kNotes, SHSimulatedLaunchBehavior::ExitVoluntarilyOnce);
    std::vector<int> codes;
    auto transaction = activate(kNotes, codes);
    ASSERT_TRUE(transaction);
    runTransitions();

    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_TRUE(contains(transaction->auditHistory(), "Retrying after voluntary exit of com.varnel.notes"));
    // Ending by itself, unasked, is no failed launch.
    EXPECT_EQ(app(kNotes)->_effectiveFailedLaunchCount(), 0);
    EXPECT_TRUE(app(kNotes)->isRunning());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    ASSERT_TRUE(scene(kNotes));
    EXPECT_FALSE(scene(kNotes)->settings()->isBackgrounded());
    EXPECT_FALSE(workspace->currentTransaction());
}

// A launch that fails outright is not retried: the contingency plan takes the display home.
TEST_F(HTToAppsTransactionTest, FailedLaunchFallsBackToTheContingencyPlan)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kNotes, SHSimulatedLaunchBehavior::FailLaunch);
    std::vector<int> codes;
    auto transaction = activate(kNotes, codes);
    ASSERT_TRUE(transaction);
    runTransitions();

    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_FALSE(contains(transaction->auditHistory(), "Retrying after voluntary exit of com.varnel.notes"));
    // The fallback runs without animation.
    EXPECT_TRUE(contains(transaction->auditHistory(), "Skipping animation."));
    auto& layoutHistory = transaction->layoutTransaction()->auditHistory();
    EXPECT_TRUE(containsInOrder(layoutHistory, {"------ TRANSITION COMPLETE with success: NO",
                                                "Transition continuation called with follow-up transition: YES.",
                                                "Layout transition will NOT synchronize with scene updates.",
                                                "------ TRANSITION COMPLETE with success: YES"}));
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(workspace->currentTransaction());
}

// Switching between two running applications launches nothing: the arriving scene comes forward,
// the leaving one is held backgrounded and backgrounded at the end, and the leaving application
// is among the transaction's deactivating applications.
TEST_F(HTToAppsTransactionTest, SwitchBetweenRunningApplications)
{
    std::vector<int> codes;
    activate(kNotes, codes);
    runTransitions();
    activate(kMaps, codes);
    runTransitions();
    const auto launches = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotes);
    ASSERT_EQ(launches.size(), 1u);

    auto transaction = activate(kNotes, codes);
    ASSERT_TRUE(transaction);
    const auto leaving = transaction->deactivatingApplications();
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving.front()->bundleIdentifier(), kMaps);
    // The scenes resign active (reason 5) while the transition runs, and only then.
    EXPECT_TRUE(SHSceneManager::sharedInstance()->deactivationReasonsForScene(scene(kMaps)) & (1u << 5));
    runTransitions();
    EXPECT_FALSE(SHSceneManager::sharedInstance()->deactivationReasonsForScene(scene(kNotes)) & (1u << 5));

    EXPECT_EQ(codes, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotes), launches);
    EXPECT_FALSE(scene(kNotes)->settings()->isBackgrounded());
    EXPECT_TRUE(scene(kMaps)->settings()->isBackgrounded());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
}

// While an arriving application is being debugged the watchdog stays quiet and says why.
TEST_F(HTToAppsTransactionTest, DebuggedApplicationSilencesTheWatchdog)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kNotes, SHSimulatedLaunchBehavior::HangScenes);
    std::vector<int> codes;
    auto transaction = activate(kNotes, codes);
    ASSERT_TRUE(transaction);
    runTransitions();
    EXPECT_EQ(transaction->watchdogTimeout(), 30.0);
    std::string reason;
    EXPECT_TRUE(transaction->shouldWatchdog(&reason));

    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotes);
    ASSERT_EQ(processes.size(), 1u);
    SHProcessManager::sharedInstance()->setProcessBeingDebugged(processes.front(), true);
    runTransitions();
    ASSERT_TRUE(app(kNotes)->isBeingDebugged());
    EXPECT_FALSE(transaction->shouldWatchdog(&reason));
    EXPECT_EQ(reason, "\"com.varnel.notes\" is being debugged");
    EXPECT_TRUE(HTWorkspaceInterruptCurrentTransaction("test over"));
    runTransitions();
}

// A launch in front of the lock screen carries the lock-screen occlusion reason in its scene
// settings; a plain launch has it removed even when its context's settings had it.
TEST_F(HTToAppsTransactionTest, LaunchUnderLockScreenIgnoresOcclusions)
{
    for (const bool underLock : {true, false}) {
        SCOPED_TRACE(underLock ? "under lock" : "plain");
        auto request = workspace->createRequestWithOptions(0);
        auto entity = HTWorkspaceApplication::entityForApplication(app(kNotes));
        if (underLock)
            entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingLaunchForegroundUnderLockScreen);
        request->modifyApplicationContext(
            [&](HTWorkspaceApplicationTransitionContext& context) { context.setEntityForLayoutRole(entity, HTLayoutRolePrimary); });
        auto update = std::make_shared<HTApplicationSceneUpdateTransaction>(entity, request);
        EXPECT_EQ(update->sceneSettings()->ignoreOcclusionReasons().contains(HTAppLaunchDisableOcclusionsRequester), underLock);
        EXPECT_EQ(update->display(), SHDisplayManager::mainDisplay());
        EXPECT_TRUE(update->sceneTransitionContext());
        EXPECT_FALSE(update->shouldSendActivationResult());
    }
}

// A scene whose client reports another orientation than its settings, with device-orientation
// events on, gets exactly one more transition (options 14) that takes the client's orientation;
// with the events off it gets none.
TEST_F(HTToAppsTransactionTest, ClientOrientationMismatchGetsOneFollowUp)
{
    for (const bool eventsEnabled : {true, false}) {
        SCOPED_TRACE(eventsEnabled ? "events on" : "events off");
        HTWorkspaceActivateHearthWithOptions(true, false, false, {});
        runTransitions();
        std::vector<int> codes;
        activate(kNotes, codes);
        runTransitions();
        auto client = scene(kNotes)->clientSettings()->copy();
        client->setDeviceOrientationEventsEnabled(eventsEnabled);
        client->setInterfaceOrientation(3);
        ASSERT_TRUE(SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(scene(kNotes), client,
                                                                                                          nullptr));
        // Back home and in again, so the scene is updated by a new layout transaction.
        HTWorkspaceActivateHearthWithOptions(true, false, false, {});
        runTransitions();
        auto transaction = activate(kNotes, codes);
        ASSERT_TRUE(transaction);
        runTransitions();
        const auto& history = transaction->layoutTransaction()->auditHistory();
        const auto followUps = std::count(history.begin(), history.end(), "Performing additional scene layout update for override orientation.");
        EXPECT_EQ(followUps, eventsEnabled ? 1 : 0);
        EXPECT_EQ(contains(history, "Don't need to do any orientation override, the settings don't have orientation events enabled"),
                  !eventsEnabled);
        if (eventsEnabled) {
            EXPECT_EQ(transaction->layoutTransaction()->options(), 14u);
            EXPECT_EQ(scene(kNotes)->settings()->interfaceOrientation(), 3);
        }
        EXPECT_TRUE(transaction->isComplete());
    }
}

} // namespace
