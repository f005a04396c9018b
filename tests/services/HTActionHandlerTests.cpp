/*
 * Hands lists of actions to the shared action handler in the name of daemon processes started with
 * chosen entitlements, then checks the result code, which processes still run, and what was
 * logged, counted or shown. The first tests use a booted shell that is not locked, where a report
 * of insecure drawing ends nothing. The later ones lock the device, put scenes above or below the
 * lock screen's level and report their processes by pid. Kills and alerts arrive through the run
 * loop and the simulated clock, so the tests drain or advance these before they look at the
 * outcome.
 */
#include "support/HTShellTestCase.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertWindow.h"
#include "alerts/HTInsecureDrawingAlertItem.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAlertView.h"
#include "applications/HTApplication.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"

#include "hearthservices/HTSRelaunchAction.h"
#include "keelson/KLSInsecureDrawingAction.h"
#include "services/HTActionHandler.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHSystemService.h"

#include <gtest/gtest.h>

namespace {

// Boots the shell without locking it, so these tests cover the entitlement check and the reports
// that must have no effect. The sender's rights come from the daemon that origin() starts, since
// handle() passes on that process's audit token.
class HTActionHandlerTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    static std::shared_ptr<SHApplicationProcess> origin(const std::string& bundleIdentifier,
                                                        const std::vector<std::string>& entitlements)
    {
        return HTStartEntitledDaemon(bundleIdentifier, entitlements);
    }
    // Gathers the result codes in a vector rather than one integer, so a comparison with {3}
    // proves both the code and that the callback ran once. The run loop is not turned here: the
    // answer has to come before the handler returns, as the callback writes to a local.
    std::vector<int> handle(const std::vector<std::shared_ptr<FNObject>>& actions, const std::shared_ptr<SHApplicationProcess>& from)
    {
        std::vector<int> results;
        HTActionHandler::sharedInstance()->handleActionsOriginWithResult(
            actions, SHProcessHandle::processHandleForAuditToken(from->auditToken()), [&](int result) { results.push_back(result); });
        return results;
    }
};

} // namespace

// A missing entitlement ends the list with 3, once, and the actions behind it are not carried out;
// an empty list or one of unknown actions is done.
TEST_F(HTActionHandlerTest, MissingEntitlementStopsTheList)
{
    auto victim = origin("com.varnel.victim", {});
    auto reporter = origin("com.varnel.reporter", {"com.varnel.keelsond"});
    auto relaunch = HTSRelaunchAction::actionWithReasonOptionsTargetURL("test", 0);
    auto report = std::make_shared<KLSInsecureDrawingAction>(std::set<std::int32_t>{victim->pid()});
    // The reporter may report insecure drawing but not relaunch. With the relaunch first, the list
    // ends there with 3, and the report behind it, which the reporter is entitled to make, is not
    // reached.
    EXPECT_EQ(handle({relaunch, report}, reporter), std::vector<int>{3});
    EXPECT_TRUE(log_.contains("Entitlement com.varnel.stagehand.shutdown required for action: HTSRelaunchAction"));
    // Lets deferred work run before checking that nothing happened; a relaunch queued for later
    // would otherwise go unnoticed.
    runTransitions();
    EXPECT_TRUE(SHSystemService::sharedInstance()->requestsForTesting().empty()) << "no relaunch";
    EXPECT_TRUE(victim->isRunning());
    EXPECT_EQ(handle({}, reporter), std::vector<int>{0});
    // The victim holds no entitlements at all, so the 0 also shows that an action of unknown kind
    // asks for none.
    EXPECT_EQ(handle({std::make_shared<FNObject>()}, victim), std::vector<int>{0});
}

// A report of insecure drawing while nothing is locked ends nothing; an unknown pid, which may be
// any process of the machine, is never signalled.
TEST_F(HTActionHandlerTest, InsecureDrawingWhileUnlockedOrUnknownKillsNothing)
{
    auto victim = origin("com.varnel.victim", {});
    auto reporter = origin("com.varnel.reporter", {"com.varnel.keelsond"});
    // A pid under which this test starts no process.
    const std::int32_t stranger = 999999;
    EXPECT_EQ(handle({std::make_shared<KLSInsecureDrawingAction>(std::set<std::int32_t>{victim->pid(), stranger})}, reporter),
              std::vector<int>{0});
    runUntilIdle();
    EXPECT_TRUE(victim->isRunning());
    // Searches the whole record instead of looking for one pid, so a kill aimed at the stranger
    // would be found as well as one aimed at the victim.
    for (const std::string& line : SHProcessManager::sharedInstance()->recordForTesting())
        EXPECT_EQ(line.find("kill"), std::string::npos) << line;
}

namespace {

// Fixture for reports made while locked. SetUp leaves the device unlocked, so a test can arrange
// its applications first and lock when it is ready.
class HTInsecureDrawingTest : public HTUnlockedShellTestCase {
protected:
    // Locks the device and starts a process whose scene draws above the lock screen.
    std::shared_ptr<SHApplicationProcess> lockWithIntruderInFront(const std::string& bundleIdentifier)
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runUntilIdle();
        auto intruder =
            SHProcessManager::sharedInstance()->launchApplicationProcessForBundleIdentifier(bundleIdentifier, FNValue::dictionary(), {});
        runUntilIdle();
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setBackgrounded(false);
        // One above the alert window's level keeps the scene clear of the lock screen. A scene
        // left at the default level is occluded, and its process would then be spared.
        settings->setLevel(HTAlertWindow::windowLevel() + 1);
        // The bundle identifier doubles as the scene's identifier, which keeps the scenes of two
        // intruders in one test apart.
        SHSceneManager::sharedInstance()->createSceneWithIdentifierDisplayClientProcessSettings(
            bundleIdentifier, SHDisplayManager::mainDisplay(), intruder, settings);
        runUntilIdle();
        return intruder;
    }
    // Sends the report from a newly started, entitled daemon and drains the run loop, so that the
    // kills are done on return. No result callback is passed, so a caller judges by the effects.
    void report(const std::set<std::int32_t>& pids)
    {
        auto reporter = HTStartEntitledDaemon("com.varnel.reporter", {"com.varnel.keelsond"});
        HTActionHandler::sharedInstance()->handleActionsOriginWithResult(
            {std::make_shared<KLSInsecureDrawingAction>(pids)}, SHProcessHandle::processHandleForAuditToken(reporter->auditToken()),
            nullptr);
        runUntilIdle();
    }
};

// An internal build of the phone.
class HTInternalInsecureDrawingTest : public HTInsecureDrawingTest {
protected:
    void SetUp() override
    {
        // Set before the base class's SetUp runs, so the answer is already in place when the shell
        // starts.
        setDeviceAnswer("InternalBuild", FNValue(true));
        HTInsecureDrawingTest::SetUp();
    }
};

} // namespace

// While locked, a report kills the simulated applications drawing in front, but never one that
// was in front when secure mode began, one whose only scene is on a car display, nor one the lock
// screen occludes.
TEST_F(HTInsecureDrawingTest, ExemptAndCarOnlyProcessesAreSpared)
{
    launch("com.varnel.notes");
    auto notes = app("com.varnel.notes");
    ASSERT_TRUE(notes && notes->pid() > 0);
    // Posted while Notes is in front and before the lock: this is the moment that decides who is
    // exempt. Posted before the launch, it would not find Notes there.
    FNNotificationCenter::defaultCenter()->postNotificationName("HTDeviceWillEnableDisplaySecureModeNotification");
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    // Without a lock state the report would kill nothing, and the checks for spared processes
    // would pass for the wrong reason.
    ASSERT_TRUE(HTLockStateAggregator::sharedInstance()->hasAnyLockState());

    auto scenes = SHSceneManager::sharedInstance();
    auto notesScene = scenes->sceneWithIdentifier("com.varnel.notes");
    ASSERT_TRUE(notesScene);
    // Under the full-screen lock screen a scene is occluded and draws nothing in front; these
    // scenes sit above the lock screen's level, so they do. Notes is spared only by its exemption.
    const double overTheLock = HTAlertWindow::windowLevel() + 1;
    // Changes go into a copy that is then handed to the scene manager, so the scene moves through
    // a regular update instead of having its current settings altered underneath it.
    auto notesInFront = notesScene->settings()->copy();
    notesInFront->setBackgrounded(false);
    notesInFront->setLevel(overTheLock);
    scenes->updateSceneWithSettingsTransitionContextCompletion(notesScene, notesInFront, nullptr);
    auto manager = SHProcessManager::sharedInstance();
    auto intruder = manager->launchApplicationProcessForBundleIdentifier("com.varnel.intruder", FNValue::dictionary(), {});
    auto driver = manager->launchApplicationProcessForBundleIdentifier("com.varnel.driver", FNValue::dictionary(), {});
    auto behind = manager->launchApplicationProcessForBundleIdentifier("com.varnel.behind", FNValue::dictionary(), {});
    runUntilIdle();
    ASSERT_TRUE(intruder && driver && behind);
    // Rules out occlusion as the reason Notes survives, which leaves the exemption.
    ASSERT_FALSE(notesScene->settings()->isOccluded());
    // Makes a new settings object at each call, so the intruder's and the driver's scenes do not
    // share one.
    auto inFront = [overTheLock] {
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setBackgrounded(false);
        settings->setLevel(overTheLock);
        return settings;
    };
    scenes->createSceneWithIdentifierDisplayClientProcessSettings("intruder", notesScene->display(), intruder, inFront());
    // Same level and foreground state as the intruder's scene; the car display is the difference
    // that spares the driver.
    scenes->createSceneWithIdentifierDisplayClientProcessSettings("driver", std::make_shared<SHSDisplay>(SHSDisplayTypeCar, 7),
                                                                  driver, inFront());
    // No level is set, so this scene stays below the lock screen and is occluded, as the assertion
    // after it confirms.
    auto underTheLock = std::make_shared<SHSceneSettings>();
    underTheLock->setBackgrounded(false);
    scenes->createSceneWithIdentifierDisplayClientProcessSettings("behind", notesScene->display(), behind, underTheLock);
    runUntilIdle();
    ASSERT_TRUE(scenes->sceneWithIdentifier("behind")->settings()->isOccluded());

    auto reporter = HTStartEntitledDaemon("com.varnel.reporter", {"com.varnel.keelsond"});
    std::vector<int> results;
    HTActionHandler::sharedInstance()->handleActionsOriginWithResult(
        {std::make_shared<KLSInsecureDrawingAction>(std::set<std::int32_t>{notes->pid(), intruder->pid(), driver->pid(), behind->pid()})},
        SHProcessHandle::processHandleForAuditToken(reporter->auditToken()), [&](int result) { results.push_back(result); });
    runUntilIdle();
    // Sparing three of the four reported processes is no failure: the list still ends with a
    // single 0.
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(intruder->isRunning());
    EXPECT_TRUE(driver->isRunning());
    EXPECT_TRUE(behind->isRunning()) << "occluded by the lock screen";
    EXPECT_TRUE(notes->isRunning());
    EXPECT_TRUE(log_.contains(FNFormat("Killing process with pid %i (bundleID: com.varnel.intruder", intruder->pid())));
}

// Each kill counts once under the process's bundle identifier; an internal build names the first
// process killed in an alert a second later, a customer build shows none.
TEST_F(HTInternalInsecureDrawingTest, KillsAreCountedAndNamedInAnAlert)
{
    auto intruder = lockWithIntruderInFront("com.varnel.intruder");
    auto second = lockWithIntruderInFront("com.varnel.second");
    // The unknown pid goes along with two real ones to show that it is logged and skipped without
    // stopping the other kills.
    report({intruder->pid(), second->pid(), 999999});
    EXPECT_FALSE(intruder->isRunning());
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.processesKilledForInsecureDrawing.com.varnel.intruder"), 1);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.processesKilledForInsecureDrawing.com.varnel.second"), 1);
    EXPECT_TRUE(log_.contains("Not killing unknown process with pid 999999"));
    auto alerts = HTAlertItemsController::sharedInstance();
    // The cast gives null both for no alert and for one of another kind, so this says just that
    // the insecure-drawing alert is not up before its second has passed.
    EXPECT_FALSE(std::dynamic_pointer_cast<HTInsecureDrawingAlertItem>(alerts->visibleAlertItem()));
    advance(1.0);
    runUntilIdle();
    auto shown = std::dynamic_pointer_cast<HTInsecureDrawingAlertItem>(alerts->visibleAlertItem());
    ASSERT_TRUE(shown);
    // The pids travel in a std::set, which iterates in ascending order whatever order they were
    // listed in. With pids 210 and 211 the process with 210 is killed first and gives the alert
    // its name.
    EXPECT_EQ(shown->processName(), intruder->pid() < second->pid() ? "com.varnel.intruder" : "com.varnel.second");
    EXPECT_EQ(shown->alertSheet()->title(), shown->processName() + " View Security Bug");
    EXPECT_TRUE(HTRenderScreenToTestImage("insecure-drawing-alert", 1));
}

// Takes the same path without the InternalBuild answer: the kill and its count remain, the alert
// does not come.
TEST_F(HTInsecureDrawingTest, CustomerBuildShowsNoAlert)
{
    auto intruder = lockWithIntruderInFront("com.varnel.intruder");
    report({intruder->pid()});
    EXPECT_FALSE(intruder->isRunning());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.processesKilledForInsecureDrawing.com.varnel.intruder"), 1);
    // Twice the alert's one-second delay, so an alert that was merely pending would have appeared
    // by now.
    advance(2.0);
    runUntilIdle();
    EXPECT_FALSE(std::dynamic_pointer_cast<HTInsecureDrawingAlertItem>(HTAlertItemsController::sharedInstance()->visibleAlertItem()));
}
