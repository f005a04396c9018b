#include "support/HTShellTestCase.h"

#include "aggregation/AGClient.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTCommon.h"
#include "workspace/HTWorkspaceHome.h"
#include "core/HTDefaults.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTFadeAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "groundwork/GWAuditToken.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHApplicationUpdateScenesTransaction.h"
#include "stagehand/SHSynchronizedTransactionGroup.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTExtensionPointHandler.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "support/HTDemoDevice.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTSuspendedWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// Boots the demo phone, unlocks it and lets the launch settle, so the home screen is in front.
class HTActivationRoadTest : public HTUnlockedShellTestCase {
protected:
    // Activates with a result block that records the code it hears.
    bool activate(const std::string& bundleIdentifier, std::vector<int>& codes)
    {
        return HTWorkspaceActivateApplicationWithActions(app(bundleIdentifier), {}, [&codes](int code) { codes.push_back(code); });
    }
    std::shared_ptr<SHScene> scene(const std::string& bundleIdentifier) const
    {
        return SHSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
    }
};

// A tap's road end to end: the named event, the "CurrentTransaction" lock while the simulated
// process launches and commits its foreground scene, the application's activation states and
// notifications, "-launched", then result 0, the slot cleared and the queue open again.
TEST_F(HTActivationRoadTest, ActivatingAnInstalledApplicationRunsTheWholeRoad)
{
    std::vector<std::string> activationStates;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationActivationStateDidChange, nullptr, nullptr,
        [&](const auto&) { activationStates.push_back(app(kNotes)->_activationStateToString()); });
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    SHProcessManager::sharedInstance()->setLaunchDelay(0.5);
    std::vector<int> codes;

    ASSERT_TRUE(activate(kNotes, codes));
    EXPECT_TRUE(log_.contains("Executing workspace event ActivateApplication = com.varnel.notes"));
    ASSERT_TRUE(workspace->currentTransaction());
    EXPECT_TRUE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    EXPECT_TRUE(HTWorkspaceIsBusy());
    advance(0.5);
    runTransitions();

    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    EXPECT_EQ(app(kNotes)->activationState(), HTActivationStateActivated);
    EXPECT_FALSE(activationStates.empty());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    // The display's layout controller now shows the application in the primary role.
    auto primary = workspace->layoutState()->elementWithRole(HTLayoutRolePrimary);
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->identifier(), kNotes);
    ASSERT_TRUE(workspace->layoutController()->primaryLayoutElementController());
    ASSERT_TRUE(scene(kNotes));
    EXPECT_FALSE(scene(kNotes)->settings()->isBackgrounded());
    bool launchedPosted = false;
    for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
        launchedPosted = launchedPosted || post.name == "com.varnel.notes-launched";
    EXPECT_TRUE(launchedPosted);
}

// A second activation queued behind the first waits for its transaction; then the first
// application's scene goes to the background and the second comes to the front.
TEST_F(HTActivationRoadTest, SecondActivationWaitsForTheFirst)
{
    SHProcessManager::sharedInstance()->setLaunchDelay(1.0);
    std::vector<int> first, second;
    ASSERT_TRUE(activate(kNotes, first));
    ASSERT_TRUE(activate(kMaps, second));
    EXPECT_EQ(SHWorkspaceEventQueue::sharedInstance()->pendingEvents().size(), 1u);
    EXPECT_FALSE(app(kMaps)->hasStartedLaunching());
    advance(1.0);
    // The first launch zooms up to its end; the second begins after it, and waits for its process.
    for (int step = 0; step < 120 && !app(kMaps)->hasStartedLaunching(); ++step) {
        advance(0.1);
        runUntilIdle();
    }
    EXPECT_EQ(first, std::vector<int>{0});
    EXPECT_TRUE(app(kMaps)->hasStartedLaunching());
    EXPECT_TRUE(second.empty());
    advance(1.0);
    runTransitions();
    EXPECT_EQ(second, std::vector<int>{0});
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
    EXPECT_TRUE(scene(kNotes)->settings()->isBackgrounded());
    EXPECT_EQ(app(kNotes)->activationState(), HTActivationStateDeactivated);
}

// Refusals travel as codes, nothing is queued and nothing changes.
TEST_F(HTActivationRoadTest, RefusedActivationsReportTheirCodes)
{
    struct Case {
        const char* name;
        std::function<void(HTApplication&)> arrange;
        int code;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"terminating", [](HTApplication& a) { a._terminationAssertionAdded(); }, 6,
         "Cannot launch <HTApplication"},
        {"uninstalled", [](HTApplication& a) { a.prepareForUninstallation(); }, 6, "because it is being uninstalled"},
        {"retired photos", [](HTApplication&) {}, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string identifier = std::string(c.name) == "retired photos" ? "com.varnel.pictorium" : kNotes;
        auto application = app(identifier);
        ASSERT_TRUE(application);
        c.arrange(*application);
        std::vector<int> codes;
        EXPECT_FALSE(activate(identifier, codes));
        EXPECT_EQ(codes, std::vector<int>{c.code});
        if (c.line) {
            EXPECT_TRUE(log_.contains(c.line));
        }
        EXPECT_EQ(workspace->currentTransaction(), nullptr);
        EXPECT_FALSE(application->hasStartedLaunching());
        application->_terminationAssertionRemoved();
    }
}

// A restricted (carrier-disabled) application is refused with 5 once the carrier bundle that
// disables it is announced.
TEST_F(HTActivationRoadTest, RestrictedApplicationIsRefused)
{
    writePlist("/home/Library/Preferences/com.varnel.carrier.plist",
               FNValue::dictionary({{"DisabledApplications", FNValue::array({kMaps})}}));
    FNNotificationCenter::defaultCenter()->postNotificationName("HTCarrierBundleChangedNotification");
    std::vector<int> codes;
    EXPECT_FALSE(activate(kMaps, codes));
    EXPECT_EQ(codes, std::vector<int>{5});
    EXPECT_TRUE(log_.contains("Attempted to launch restricted application com.varnel.Maps"));
}

// A launch that fails leaves the workspace usable: the requester hears 1 (never a success first),
// the display falls back to the home screen within the same transaction, and the next request
// runs and brings its application to the front.
TEST_F(HTActivationRoadTest, FailedLaunchLeavesTheWorkspaceUsable)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kNotes, SHSimulatedLaunchBehavior::FailLaunch);
    std::vector<int> failed, next;
    ASSERT_TRUE(activate(kNotes, failed));
    runTransitions();
    EXPECT_EQ(failed, std::vector<int>{1});
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    ASSERT_TRUE(activate(kMaps, next));
    runTransitions();
    EXPECT_EQ(next, std::vector<int>{0});
    EXPECT_TRUE(app(kMaps)->isRunning());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
}

// A process that crashes while its scene waits to commit frees the queue. The requester heard
// success already when the layout transition began (its process had launched), and only once.
TEST_F(HTActivationRoadTest, CrashDuringTheTransitionFreesTheQueue)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kNotes, SHSimulatedLaunchBehavior::HangScenes);
    std::vector<int> codes;
    ASSERT_TRUE(activate(kNotes, codes));
    runTransitions();
    ASSERT_TRUE(workspace->currentTransaction());
    EXPECT_EQ(codes, std::vector<int>{0});
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotes);
    ASSERT_EQ(processes.size(), 1u);
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(processes.front());
    runTransitions();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    EXPECT_TRUE(HTWorkspaceIsIdle());
}

// A hung activation can be interrupted, whether its process never finishes launching or its scene
// never commits, and the request queued behind it runs. The caller hears 1 from an interrupted
// launch, but 0 once the process had launched and the layout transition had begun.
TEST_F(HTActivationRoadTest, HungActivationCanBeInterrupted)
{
    for (const auto behavior : {SHSimulatedLaunchBehavior::Hang, SHSimulatedLaunchBehavior::HangScenes}) {
        SCOPED_TRACE(behavior == SHSimulatedLaunchBehavior::Hang ? "hang" : "hang scenes");
        const std::vector<int> expected{behavior == SHSimulatedLaunchBehavior::Hang ? 1 : 0};
        HTWorkspaceActivateHearthWithOptions(true, false, false, {});
        runTransitions();
        SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kNotes, behavior);
        std::vector<int> hung, next;
        ASSERT_TRUE(activate(kNotes, hung));
        ASSERT_TRUE(activate(kMaps, next));
        // Short of the scene server's launch watchdog, which would end a hung launch by itself.
        runUntilIdle();
        for (int step = 0; step < 20; ++step) {
            advance(0.25);
            runUntilIdle();
        }
        ASSERT_TRUE(workspace->currentTransaction());
        EXPECT_EQ(hung.empty(), behavior == SHSimulatedLaunchBehavior::Hang);
        EXPECT_TRUE(next.empty());

        EXPECT_TRUE(HTWorkspaceInterruptCurrentTransaction("hung launch"));
        runTransitions();
        EXPECT_EQ(hung, expected);
        EXPECT_EQ(next, std::vector<int>{0});
        EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
        EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
        SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kNotes, SHSimulatedLaunchBehavior::Normal);
        for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotes))
            SHProcessManager::sharedInstance()->simulateCrashOfProcess(process);
        runTransitions();
    }
}

// A launch that never finishes is ended by the scene server's launch watchdog: the activation
// fails, its caller hears so, and the request queued behind it runs.
TEST_F(HTActivationRoadTest, AHungLaunchEndsAtTheLaunchWatchdog)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kNotes, SHSimulatedLaunchBehavior::Hang);
    std::vector<int> hung, next;
    ASSERT_TRUE(activate(kNotes, hung));
    ASSERT_TRUE(activate(kMaps, next));
    runTransitions();
    EXPECT_EQ(hung, std::vector<int>{1});
    EXPECT_EQ(next, std::vector<int>{0});
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
    EXPECT_TRUE(SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotes).empty());
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
}

// The leaving application crashing while another arrives does not fail the arrival: the caller
// hears 0 and the arriving application stays in front.
TEST_F(HTActivationRoadTest, LeavingApplicationCrashDoesNotFailTheArrival)
{
    std::vector<int> codes;
    ASSERT_TRUE(activate(kMaps, codes));
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
    SHProcessManager::sharedInstance()->setLaunchDelay(1.0);
    codes.clear();
    ASSERT_TRUE(activate(kNotes, codes));
    ASSERT_TRUE(workspace->currentTransaction());
    for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kMaps))
        SHProcessManager::sharedInstance()->simulateCrashOfProcess(process);
    advance(1.0);
    runTransitions();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_TRUE(app(kNotes)->isRunning());
    EXPECT_FALSE(log_.contains("Root transaction failed"));
}

// A background launch spends the application's suspended flag: the next plain activation brings
// the application to the front.
TEST_F(HTActivationRoadTest, BackgroundLaunchSpendsTheSuspendedFlag)
{
    std::vector<int> codes;
    app(kNotes)->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    ASSERT_TRUE(activate(kNotes, codes));
    runTransitions();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(app(kNotes)->isRunning());
    EXPECT_NE(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_FALSE(app(kNotes)->boolForActivationSetting(HTActivationSettingSuspended));

    codes.clear();
    ASSERT_TRUE(activate(kNotes, codes));
    runTransitions();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_FALSE(scene(kNotes)->settings()->isBackgrounded());
}

// The forwards reach the main workspace: extension-point handlers come and go, and the pids in
// front when the display's secure mode came on are those of the applications in front then.
TEST_F(HTActivationRoadTest, ForwardsReachTheMainWorkspace)
{
    struct Handler : HTExtensionPointHandler {
        void launchExtensionWithBundleIDOptionsCompletion(const std::string&, const FNValue&,
                                                         std::function<void(bool)> completion) override
        {
            completion(true);
        }
    };
    auto handler = std::make_shared<Handler>();
    HTWorkspaceRegisterExtensionPointHandler(handler, "com.example.point");
    EXPECT_EQ(workspace->_handlerForExtensionPoint("com.example.point"), handler);
    HTWorkspaceUnregisterExtensionPointHandler(handler, "com.example.point");
    EXPECT_EQ(workspace->_handlerForExtensionPoint("com.example.point"), nullptr);

    EXPECT_EQ(HTWorkspaceForegroundPidsWhenDisplaySecureModeWasEnabled(), std::nullopt);
    std::vector<int> codes;
    ASSERT_TRUE(activate(kNotes, codes));
    runTransitions();
    FNNotificationCenter::defaultCenter()->postNotificationName("HTDeviceWillEnableDisplaySecureModeNotification");
    EXPECT_EQ(HTWorkspaceForegroundPidsWhenDisplaySecureModeWasEnabled(), std::set<std::int32_t>{app(kNotes)->pid()});
}

// A validator's veto declines the request with 1 and a completion NO, and nothing launches.
TEST_F(HTActivationRoadTest, ValidatorVetoDeclines)
{
    std::vector<int> codes;
    std::optional<bool> finished;
    auto entity = HTWorkspaceApplication::entityForApplication(app(kNotes));
    auto request = workspace->createRequestForApplicationActivationOptions(entity, 0);
    request->applicationContext()->setResultBlock([&](int code) { codes.push_back(code); });
    request->setTransitionCompletion([&](bool done) { finished = done; });
    EXPECT_TRUE(workspace->executeTransitionRequestWithValidator(request, [](const auto&) { return false; }));
    runTransitions();
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_EQ(finished, false);
    EXPECT_FALSE(app(kNotes)->hasStartedLaunching());
}

// A background activation runs at once beside the current transaction and leaves the layout alone.
TEST_F(HTActivationRoadTest, BackgroundActivationRunsBesideTheCurrentTransaction)
{
    SHProcessManager::sharedInstance()->setLaunchDelay(1.0);
    std::vector<int> front, back;
    ASSERT_TRUE(activate(kNotes, front));
    app(kMaps)->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    ASSERT_TRUE(activate(kMaps, back));
    runUntilIdle();
    EXPECT_TRUE(app(kMaps)->hasStartedLaunching());
    EXPECT_EQ(workspace->activeSuspendedWorkspaceTransitions().size(), 1u);
    advance(1.0);
    runTransitions();
    EXPECT_EQ(front, std::vector<int>{0});
    EXPECT_EQ(back, std::vector<int>{0});
    EXPECT_TRUE(workspace->activeSuspendedWorkspaceTransitions().empty());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_TRUE(scene(kMaps)->settings()->isBackgrounded());
}

// Two applications launched in the background in one request commit their scene updates
// together: the one already running waits for the other's process to launch.
TEST_F(HTActivationRoadTest, TwoBackgroundLaunchesCommitTogether)
{
    launch(kMaps);
    launch(kNotes);
    SHProcessManager::sharedInstance()->setLaunchDelay(1.0);
    ASSERT_TRUE(workspace->requestTransitionWithOptionsBuilderValidator(
        HTWorkspaceRequestOptionBackground,
        [](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->setEventLabel(std::string("TwoInTheBackground"));
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kMaps)), HTLayoutRolePrimary);
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kPuzzler)), HTLayoutRoleSide);
            });
        },
        nullptr));
    runUntilIdle();
    ASSERT_EQ(workspace->activeSuspendedWorkspaceTransitions().size(), 1u);
    auto transaction = std::dynamic_pointer_cast<HTSuspendedWorkspaceTransaction>(*workspace->activeSuspendedWorkspaceTransitions().begin());
    ASSERT_TRUE(transaction);
    std::vector<std::shared_ptr<SHApplicationUpdateScenesTransaction>> updates;
    for (const auto& member : transaction->synchronizedGroup()->synchronizedTransactions())
        updates.push_back(std::dynamic_pointer_cast<SHApplicationUpdateScenesTransaction>(member));
    ASSERT_EQ(updates.size(), 2u);
    const auto committed = [&] {
        return std::vector<bool>{!updates[0]->sceneUpdateTransactions().empty(), !updates[1]->sceneUpdateTransactions().empty()};
    };
    struct Step {
        double at;
        std::vector<bool> committed;
    };
    const Step steps[] = {{0.0, {false, false}}, {0.5, {false, false}}, {1.0, {true, true}}};
    double now = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        advance(step.at - now);
        now = step.at;
        runUntilIdle();
        EXPECT_EQ(committed(), step.committed);
        EXPECT_TRUE(updates[0]->isReadyForSynchronizedCommit()) << "maps runs already";
    }
    runTransitions();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    EXPECT_TRUE(workspace->activeSuspendedWorkspaceTransitions().empty());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    ASSERT_TRUE(scene(kPuzzler));
    EXPECT_TRUE(scene(kPuzzler)->settings()->isBackgrounded());
}

// The registry knows what runs from the processes the scene server launches and ends: a launched
// application is among the running ones and found by its pid, also through an audit token of
// that pid; once its process crashed it is neither.
TEST_F(HTActivationRoadTest, RegistryFollowsTheRealProcesses)
{
    auto registry = HTApplicationController::sharedInstance();
    std::vector<int> codes;
    ASSERT_TRUE(activate(kNotes, codes));
    runTransitions();
    ASSERT_EQ(codes, std::vector<int>{0});
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotes);
    ASSERT_EQ(processes.size(), 1u);
    const std::int32_t pid = processes.front()->pid();
    // The mailer the boot started in the background runs beside it.
    const auto running = [&] {
        const auto applications = registry->runningApplications();
        return std::set<std::shared_ptr<HTApplication>>(applications.begin(), applications.end());
    };
    const auto mailer = registry->applicationWithBundleIdentifier("com.varnel.Mailer");
    ASSERT_TRUE(mailer);
    EXPECT_EQ(running(), (std::set<std::shared_ptr<HTApplication>>{app(kNotes), mailer}));
    EXPECT_EQ(registry->applicationWithPid(pid), app(kNotes));
    EXPECT_EQ(HTApplicationForAuditToken(GWAuditToken::tokenWithFields({.pid = pid})), app(kNotes));

    SHProcessManager::sharedInstance()->simulateCrashOfProcess(processes.front());
    runTransitions();
    EXPECT_EQ(running(), (std::set<std::shared_ptr<HTApplication>>{mailer}));
    EXPECT_EQ(registry->applicationWithPid(pid), nullptr);
    EXPECT_EQ(HTApplicationForAuditToken(GWAuditToken::tokenWithFields({.pid = pid})), nullptr);
}

// Updating or removing a running application ends its process before the registry lets the
// bundle go: after an update the next activation launches the new application's own process.
TEST_F(HTActivationRoadTest, UpdatingOrRemovingARunningApplicationEndsItsProcess)
{
    for (const bool update : {true, false}) {
        SCOPED_TRACE(update ? "update" : "removal");
        std::vector<int> codes;
        ASSERT_TRUE(activate(kNotes, codes));
        runTransitions();
        auto old = app(kNotes);
        ASSERT_TRUE(old && old->isRunning());
        auto process = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kNotes).front();

        auto library = SHApplicationLibrary::sharedInstance();
        if (update)
            library->installApplicationBundle(
                "Notes", FNValue::dictionary({{"FCBundleIdentifier", kNotes}, {"HTApplicationType", "System"},
                                              {"FCBundleVersion", "2"}}));
        else
            library->removeApplicationForTesting(kNotes);
        runTransitions();
        EXPECT_TRUE(process->hasExited());
        EXPECT_TRUE(old->isUninstalled());
        // The display shows the home screen again, with the wallpaper the application had styled.
        EXPECT_EQ(workspace->layoutState()->elementWithIdentifier(kNotes), nullptr);
        EXPECT_FALSE(HTWallpaperController::sharedInstance()->coordinator()->hasHomescreenStyleForBundleIDPriority(
            kNotes, HTWallpaperStylePriorityApplication));
        if (!update) {
            EXPECT_EQ(app(kNotes), nullptr);
            continue;
        }
        auto renewed = app(kNotes);
        ASSERT_NE(renewed, nullptr);
        ASSERT_NE(renewed, old);
        EXPECT_FALSE(renewed->isRunning());
        codes.clear();
        ASSERT_TRUE(activate(kNotes, codes));
        runTransitions();
        EXPECT_EQ(codes, std::vector<int>{0});
        EXPECT_TRUE(renewed->isRunning());
        EXPECT_EQ(HTWorkspaceCurrentApplication(), renewed);
        EXPECT_NE(renewed->pid(), process->pid());
        HTWorkspaceActivateHearthWithOptions(true, false, false, {});
        runTransitions();
    }
}

// The transition source comes from the first activation flag in the table's order.
TEST_F(HTActivationRoadTest, SourceFollowsTheActivationFlags)
{
    auto entity = HTWorkspaceApplication::entityForApplication(app(kNotes));
    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromHomeScreen);
    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromLocked);
    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(
        workspace->createRequestForApplicationActivationOptions(entity, 0));
    workspace->_determineSourceForTransitionRequest(request);
    EXPECT_EQ(request->source(), HTMainWorkspaceTransitionSourceLockScreen);
    request->setSource(HTMainWorkspaceTransitionSourceAppSwitcher);
    workspace->_determineSourceForTransitionRequest(request);
    EXPECT_EQ(request->source(), HTMainWorkspaceTransitionSourceAppSwitcher);
}

} // namespace

namespace {

class HTRelaunchTargetTest : public HTShellTestCase {};

// After a relaunch to a URL, the URL's application comes to the front with the URL, and the
// cover goes a second after its transaction. Nothing is made before the boot: the boot resolves
// the URL before anything else asks for the registry.
TEST_F(HTRelaunchTargetTest, RelaunchURLOpensItsApplication)
{
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    boot->setUrlToRelaunchToAfterBoot("maps://pin");
    boot->setRelaunchReason("LanguageChange");
    HTShellTestCase::boot();
    auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kMaps);
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(HTWorkspaceCurrentApplication(), maps);
    EXPECT_TRUE(maps->isRunning());
    EXPECT_TRUE(HTWorkspaceIsRelaunchingToTargetURL());
    advance(1.0);
    runTransitions();
    // Then the black cover fades out.
    advance(HTPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings()->overlayInSettings()->duration());
    runTransitions();
    EXPECT_FALSE(HTWorkspaceIsRelaunchingToTargetURL());
}

} // namespace

namespace {

// A device whose login window is up.
class HTLoginSessionPolicyTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(description && description->isDictionary());
        description->set("UserSessions", FNValue::dictionary({{"MultiUser", true}, {"LoginSession", true}}));
        writePlist("/device.plist", *description);
        boot();
    }
};

// In the login session the display's capability policy vetoes an ordinary activation when its
// event runs: the requester hears 1 and nothing launches.
TEST_F(HTLoginSessionPolicyTest, PolicyVetoesActivationsAtTheLoginWindow)
{
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kNotes);
    std::vector<int> codes;
    std::optional<bool> finished;
    auto request = HTMainWorkspace::sharedInstance()->createRequestForApplicationActivationOptions(
        HTWorkspaceApplication::entityForApplication(notes), 0);
    request->applicationContext()->setResultBlock([&](int code) { codes.push_back(code); });
    request->setTransitionCompletion([&](bool done) { finished = done; });
    EXPECT_TRUE(HTMainWorkspace::sharedInstance()->executeTransitionRequest(request));
    runTransitions();
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_EQ(finished, false);
    EXPECT_FALSE(notes->hasStartedLaunching());
}

} // namespace

namespace {

// The demo tablet with split screen on, unlocked, at the home screen.
class HTSplitScreenRoadTest : public HTSplitScreenTestCase {};

// Asking for the side application as primary keeps the layout as it is, and the shell goes on.
TEST_F(HTSplitScreenRoadTest, SideApplicationAskedAsPrimaryKeepsTheLayout)
{
    ASSERT_TRUE(HTMainWorkspace::sharedInstance()->isMosaicEnabled());
    show(kNotes, kMaps);
    ASSERT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    show(kMaps, "");
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_FALSE(log_.contains("no entity present for element"));
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
}

// Two applications opened side by side count as one use of the pair, each in its role; one
// alone counts nothing.
TEST_F(HTSplitScreenRoadTest, SideBySideActivationsAreCounted)
{
    const std::string tuple = std::string("appTupleActivationCount.") + std::min(kNotes, kMaps, std::less<std::string>{}) +
                              "&&" + std::max(kNotes, kMaps, std::less<std::string>{});
    show(kNotes, "");
    EXPECT_EQ(AGClientValueForScalarKey(std::string("com.varnel.hearth.show.primary.") + kNotes), 0);
    HTWorkspaceActivateHearthWithOptions(true, true, false, nullptr);
    runTransitions();
    show(kNotes, kMaps);
    EXPECT_EQ(AGClientValueForScalarKey(std::string("com.varnel.hearth.show.primary.") + kNotes), 1);
    EXPECT_EQ(AGClientValueForScalarKey(std::string("com.varnel.hearth.show.side-narrow-overlay.") + kMaps), 1);
    EXPECT_EQ(AGClientValueForScalarKey(tuple), 1);
}

} // namespace
