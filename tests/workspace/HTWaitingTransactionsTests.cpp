#include "applications/HTApplication.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWWatchdog.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHWindowContextManager.h"
#include "workspace/HTWaitForAppActivationTransaction.h"
#include "workspace/HTWaitForSceneCreationTransaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// What a transaction came to: still running, succeeded, or ended with a reason.
std::string outcome(const GWTransaction& transaction)
{
    if (transaction.isRunning())
        return "running";
    return transaction.isFailed() ? "failed: " + transaction.endReason() : "done";
}

class HTWaitingTransactionTest : public testing::Test {
protected:
    ~HTWaitingTransactionTest() override { FNRunLoopTesting::resetForTesting(); }

    static void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }
    static void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    std::shared_ptr<HTWaitForAppActivationTransaction> beginActivationWait(HTActivationState state, bool manual = false)
    {
        app_->setActivationStateForTesting(state);
        auto wait = std::make_shared<HTWaitForAppActivationTransaction>(app_, manual);
        wait->begin();
        return wait;
    }
    // A scene whose client is a simulated process of the bundle identifier.
    std::shared_ptr<SHScene> sceneWithClient(const std::string& identifier)
    {
        auto process = SHProcessManager::sharedInstance()->launchApplicationProcessForBundleIdentifier(
            identifier, FNValue::dictionary(), {});
        return scenes_->createSceneWithIdentifierDisplayClientProcessSettings(identifier, nullptr, process, nullptr);
    }
    std::shared_ptr<HTWaitForSceneCreationTransaction> beginSceneWait(const std::string& identifier, bool contexts,
                                                                       double timeout = -1.0)
    {
        auto wait = std::make_shared<HTWaitForSceneCreationTransaction>(identifier, contexts, timeout);
        wait->begin();
        return wait;
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTApplication> app_ = std::make_shared<HTApplication>("com.example.notes", "");
    std::shared_ptr<SHSceneManager> scenes_ = SHSceneManager::sharedInstance();
};

} // namespace

// The state at begin settles activated and not-running applications at once; others wait.
TEST_F(HTWaitingTransactionTest, ActivationWaitLooksAtTheStateItBeginsIn)
{
    const struct {
        HTActivationState state;
        const char* expected;
    } cases[] = {
        {HTActivationStateActivated, "done"},
        {HTActivationStateNotRunning, "failed: Activation failed - app exited"},
        {HTActivationStateActivating, "running"},
        {HTActivationStateDeactivated, "running"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(outcome(*beginActivationWait(test.state)), test.expected) << test.state;
}

// Each posted activation change is evaluated: activated completes, not running fails, others wait.
TEST_F(HTWaitingTransactionTest, ActivationWaitFollowsTheApplicationsNotification)
{
    const struct {
        HTActivationState next;
        const char* expected;
    } cases[] = {
        {HTActivationStateActivated, "done"},
        {HTActivationStateNotRunning, "failed: Activation failed - app exited"},
        {HTActivationStateDeactivating, "running"},
    };
    for (const auto& test : cases) {
        auto wait = beginActivationWait(HTActivationStateActivating);
        app_->setActivationStateForTesting(test.next);
        EXPECT_EQ(outcome(*wait), test.expected) << test.next;
    }
}

// The application's process ending while waited for fails the wait.
TEST_F(HTWaitingTransactionTest, ActivationWaitFailsWhenTheProcessExits)
{
    auto wait = beginActivationWait(HTActivationStateActivating);
    app_->didExitWithContext(std::make_shared<SHApplicationProcessExitContext>(
        SHApplicationProcessExitContext::kExitReasonCrashed, 0));
    EXPECT_EQ(outcome(*wait), "failed: Activation failed - app exited");
}

// A manual listener ignores the notification, hears what its owner forwards, and nothing once done.
TEST_F(HTWaitingTransactionTest, ManualListenerOnlyHearsItsOwner)
{
    auto wait = beginActivationWait(HTActivationStateActivating, true);
    app_->setActivationStateForTesting(HTActivationStateActivated);
    EXPECT_EQ(outcome(*wait), "running");
    wait->noteActivationStateChanged(HTActivationStateActivated);
    EXPECT_EQ(outcome(*wait), "done");
    wait->noteActivationStateChanged(HTActivationStateNotRunning);
    EXPECT_EQ(outcome(*wait), "done");
}

// A scene that already exists completes the wait inside begin; one made later completes it on
// its creation, and scenes of other identifiers do not.
TEST_F(HTWaitingTransactionTest, SceneWaitCompletesOnceTheSceneExists)
{
    scenes_->createSceneWithIdentifier("existing", nullptr);
    auto present = beginSceneWait("existing", false);
    EXPECT_EQ(outcome(*present), "done");
    EXPECT_EQ(present->scene(), scenes_->sceneWithIdentifier("existing"));

    auto later = beginSceneWait("later", false);
    scenes_->createSceneWithIdentifier("other", nullptr);
    EXPECT_EQ(outcome(*later), "running");
    auto scene = scenes_->createSceneWithIdentifier("later", nullptr);
    EXPECT_EQ(outcome(*later), "done");
    EXPECT_EQ(later->scene(), scene);
    EXPECT_EQ(later->debugDescription().find("SceneIDToWaitForCreation") != std::string::npos, true);
}

// Waiting for contexts holds the wait until the client has ordered in its first window; a scene
// that already has one adds no context milestone.
TEST_F(HTWaitingTransactionTest, ContextWaitEndsWithTheClientsFirstWindow)
{
    sceneWithClient("com.example.drawn");
    auto wait = beginSceneWait("com.example.drawn", true);
    EXPECT_TRUE(wait->isWaitingForMilestone(HTWaitForContextOrderInMilestone));
    runUntilIdle();
    EXPECT_EQ(outcome(*wait), "done");

    auto again = beginSceneWait("com.example.drawn", true);
    EXPECT_EQ(outcome(*again), "done");
}

// The client's death destroys the scene, which fails a wait still waiting for its contexts.
TEST_F(HTWaitingTransactionTest, ContextWaitFailsWhenTheClientDies)
{
    SHProcessManager::sharedInstance()->setLaunchDelay(1.0);
    auto scene = sceneWithClient("com.example.doomed");
    auto wait = beginSceneWait("com.example.doomed", true);
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(scene->clientProcess());
    runUntilIdle();
    EXPECT_EQ(outcome(*wait), "failed: Scene was destroyed");
}

// Only a positive time-out arms the watchdog, which fails a client that never draws.
TEST_F(HTWaitingTransactionTest, ContextWaitTimesOutOnlyWithAPositiveTimeout)
{
    const struct {
        double timeout;
        const char* expected;
    } cases[] = {{2.0, "failed: Timeout hit"}, {0.0, "running"}, {-1.0, "running"}};
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier("com.example.stuck",
                                                                            SHSimulatedLaunchBehavior::HangScenes);
    sceneWithClient("com.example.stuck");
    for (const auto& test : cases) {
        auto wait = beginSceneWait("com.example.stuck", true, test.timeout);
        EXPECT_EQ(wait->waitForContextsWatchdog() != nullptr, test.timeout > 0) << test.timeout;
        advance(1.9);
        EXPECT_EQ(outcome(*wait), "running") << test.timeout;
        advance(0.2);
        EXPECT_EQ(outcome(*wait), test.expected) << test.timeout;
    }
}

// Contexts ordered in while the client still owes a commit keep the wait open until that scene's
// commit (another scene's does not count), still under the time-out, which the commit disarms.
TEST_F(HTWaitingTransactionTest, ContextsBeforeTheCommitWaitForTheCommit)
{
    SHProcessManager::sharedInstance()->setLaunchDelay(2.0);
    auto scene = sceneWithClient("com.example.slow");
    auto wait = beginSceneWait("com.example.slow", true, 3.0);
    scene->contextManager()->orderInContext(42);
    EXPECT_TRUE(wait->isWaitingForMilestone(HTWaitForSceneCommitMilestone));
    EXPECT_NE(wait->waitForContextsWatchdog(), nullptr);
    scenes_->createSceneWithIdentifier("bystander", nullptr);
    advance(1.0);
    EXPECT_EQ(outcome(*wait), "running");
    advance(1.0);
    EXPECT_EQ(outcome(*wait), "done");
    EXPECT_EQ(wait->waitForContextsWatchdog(), nullptr);
}
