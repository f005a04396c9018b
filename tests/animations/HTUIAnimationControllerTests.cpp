#include "animations/HTAnimationTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTApplication.h"
#include "core/HTNotifications.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWAnimationSettings.h"
#include "workspace/HTWorkspaceApplication.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

class HTUIAnimationControllerTest : public HTAnimationTestCase {
protected:
    // Counts the significant-animation notifications posted while it lives.
    struct SignificantAnimationCounts {
        SignificantAnimationCounts()
        {
            began = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTSignificantAnimationWillBeginNotification, nullptr, nullptr, [this](const auto&) { ++begins; });
            ended = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTSignificantAnimationDidEndNotification, nullptr, nullptr, [this](const auto&) { ++ends; });
        }
        int begins = 0;
        int ends = 0;
        std::shared_ptr<FNNotificationObservation> began;
        std::shared_ptr<FNNotificationObservation> ended;
    };

    std::shared_ptr<HTApplication> application(HTActivationState state)
    {
        auto app = std::make_shared<HTApplication>("com.example.notes", "");
        app->setActivationStateForTesting(state);
        return app;
    }
    std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> activating(const std::shared_ptr<HTApplication>& app)
    {
        return HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::
            transitionContextProviderWithActivatingAppDeactivatingApp(HTWorkspaceApplication::entityForApplication(app),
                                                                      nullptr);
    }
};

std::string stateAssertion(const std::string& operation, const std::string& expected, const std::string& actual)
{
    return " -[HTUIAnimationController " + operation + "] : unexpected animation state : expected=" + expected +
           " actual=" + actual;
}

} // namespace

// A null animation passes waiting, running and finished inside its begin, commits NO with no
// settings, lets its parent complete and ends cleaned up, without touching any hold.
TEST_F(HTUIAnimationControllerTest, NullAnimationRunsThroughInsideBegin)
{
    SignificantAnimationCounts counts;
    auto controller = observed<HTUIAnimationController>();
    std::vector<std::pair<bool, bool>> commits;
    controller->setCommitBlock([&](bool committed, const auto& settings) { commits.emplace_back(committed, settings != nullptr); });
    auto parent = std::make_shared<GWTransaction>();
    parent->addChildTransaction(controller);
    parent->begin();
    EXPECT_TRUE(parent->isComplete());
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(observer_->events, (Events{"willBegin:NO", "didFinish", "didComplete"}));
    EXPECT_EQ(commits, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_FALSE(controller->isWaitingForMilestone(HTUIAnimationControllerAnimatingMilestone));
    EXPECT_EQ(counts.begins, 0);
    EXPECT_EQ(HTAlertItemsController::sharedInstance()->pendingAlertItems().size(), 0u);
    EXPECT_TRUE(log_.contains("-[HTUIAnimationController _begin] willAnimate: NO"));
    EXPECT_TRUE(log_.contains("-[HTUIAnimationController _noteAnimationDidCommit:withSettings:] duration: 0.000; delay: 0.000"));
    EXPECT_TRUE(log_.contains("-[HTUIAnimationController __noteAnimationDidTerminateWithSuccess:] Animation succeeded."));
}

// A controller that animates holds the significant-animation count and alert pending under its
// class name until cleanup; overlapping animations post each notification only on the 0<->1 edge.
TEST_F(HTUIAnimationControllerTest, AnimatingControllersHoldUntilCleanup)
{
    SignificantAnimationCounts counts;
    auto alerts = HTAlertItemsController::sharedInstance();
    auto item = std::make_shared<HTAlertItem>();
    auto first = observed<HTManualAnimationController>();
    auto second = std::make_shared<HTManualAnimationController>();
    first->begin();
    second->begin();
    EXPECT_EQ(counts.begins, 1);
    EXPECT_TRUE(HTIsSignificantAnimationInProgress());
    EXPECT_EQ(alerts->forcePendingReasons(), std::vector<std::string>{"HTManualAnimationController"});
    alerts->activateAlertItem(item);
    EXPECT_EQ(alerts->pendingAlertItems(), std::vector<std::shared_ptr<HTAlertItem>>{item});
    EXPECT_EQ(first->hooks, (Events{"setup", "prepare", "start"}));
    first->finish();
    EXPECT_EQ(first->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(counts.ends, 0);
    second->fail();
    EXPECT_EQ(counts.ends, 1);
    EXPECT_FALSE(alerts->forceAlertsToPend());
    EXPECT_TRUE(alerts->pendingAlertItems().empty());
    EXPECT_EQ(alerts->visibleAlertItem(), item);
    EXPECT_EQ(observer_->events, (Events{"willBegin:YES", "didFinish", "didComplete"}));
    EXPECT_TRUE(log_.contains("-[HTManualAnimationController __noteAnimationDidTerminateWithSuccess:] Animation failed."));
}

// Start dependencies: one already complete lets the animation start during begin; one added
// while waiting is begun at once; one added while running is only observed.
TEST_F(HTUIAnimationControllerTest, StartDependenciesByWhenTheyCome)
{
    auto done = std::make_shared<GWTransaction>();
    done->begin();
    auto ready = std::make_shared<HTManualAnimationController>();
    ready->initialDependencies = {done};
    ready->begin();
    EXPECT_EQ(ready->_animationState(), HTUIAnimationStateRunning);

    auto held = std::make_shared<HTHeldTransaction>();
    auto waiting = std::make_shared<HTManualAnimationController>();
    waiting->initialDependencies = {held};
    waiting->begin();
    EXPECT_TRUE(held->isRunning());
    EXPECT_TRUE(waiting->waitingToStart());
    auto late = std::make_shared<HTHeldTransaction>();
    waiting->addDependency(late);
    EXPECT_TRUE(late->isRunning());
    held->release();
    EXPECT_TRUE(waiting->waitingToStart());
    late->release();
    EXPECT_EQ(waiting->_animationState(), HTUIAnimationStateRunning);
    auto afterStart = std::make_shared<HTHeldTransaction>();
    waiting->addDependency(afterStart);
    EXPECT_FALSE(afterStart->isRunning());
    EXPECT_TRUE(log_.contains("Monitoring animation start dependency: "));
}

// Removing the last incomplete dependency starts the animation.
TEST_F(HTUIAnimationControllerTest, RemovingTheLastDependencyStarts)
{
    auto held = std::make_shared<HTHeldTransaction>();
    auto controller = std::make_shared<HTManualAnimationController>();
    controller->initialDependencies = {held};
    controller->begin();
    EXPECT_TRUE(controller->waitingToStart());
    controller->_removeStartTransactionDependency(held);
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateRunning);
    EXPECT_TRUE(controller->_startTransactionDependencies().empty());
}

// A failed start dependency still counts as complete: the subclass hears NO and the animation starts.
TEST_F(HTUIAnimationControllerTest, FailedDependencyStillStarts)
{
    auto held = std::make_shared<HTHeldTransaction>();
    auto controller = std::make_shared<HTManualAnimationController>();
    controller->initialDependencies = {held};
    controller->begin();
    held->failWithReason("gone");
    ASSERT_EQ(controller->completedDependencies.size(), 1u);
    EXPECT_FALSE(controller->completedDependencies[0].second);
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateRunning);
}

// Failing while waiting ends the animation without ever starting it; a second end report is
// ignored and observers hear of the completion once.
TEST_F(HTUIAnimationControllerTest, FailWhileWaitingAndSecondReport)
{
    auto held = std::make_shared<HTHeldTransaction>();
    auto controller = observed<HTManualAnimationController>();
    controller->initialDependencies = {held};
    controller->begin();
    controller->fail();
    controller->finish();
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(controller->hooks, (Events{"setup", "cleanup"}));
    EXPECT_EQ(observer_->events, (Events{"willBegin:YES", "didFinish", "didComplete"}));
    // The dependency is no longer followed: its completion changes nothing.
    held->release();
    EXPECT_EQ(controller->hooks, (Events{"setup", "cleanup"}));
}

// Interrupting a waiting controller interrupts its running dependencies with the reason and
// cancels: commit block NO with no settings, the cancel hook, observers told, cleanup.
TEST_F(HTUIAnimationControllerTest, InterruptionCancels)
{
    auto held = std::make_shared<HTHeldTransaction>();
    auto controller = observed<HTManualAnimationController>();
    controller->initialDependencies = {held};
    std::vector<std::pair<bool, bool>> commits;
    controller->setCommitBlock([&](bool committed, const auto& settings) { commits.emplace_back(committed, settings != nullptr); });
    controller->begin();
    EXPECT_TRUE(controller->interruptWithReason("scene update failed"));
    EXPECT_TRUE(held->isInterrupted());
    EXPECT_EQ(held->endReason(), "scene update failed");
    EXPECT_EQ(commits, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(controller->hooks, (Events{"setup", "cancel", "cleanup"}));
    EXPECT_EQ(observer_->events, (Events{"willBegin:YES", "didFinish", "didComplete"}));
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_TRUE(log_.contains("-[HTManualAnimationController _willComplete] Canceling animation"));
    EXPECT_FALSE(HTIsSignificantAnimationInProgress());
}

// An owner's own milestone holds completion (and cleanup) back after the animation ended.
TEST_F(HTUIAnimationControllerTest, OwnerMilestoneHoldsCleanup)
{
    auto controller = observed<HTManualAnimationController>();
    controller->addMilestone("layout");
    controller->begin();
    controller->finish();
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateFinished);
    EXPECT_EQ(observer_->events, (Events{"willBegin:YES", "didFinish"}));
    controller->removeMilestone("layout");
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
}

// Prepending goes under the deepest controllers of the chain, else onto the controller itself.
TEST_F(HTUIAnimationControllerTest, PrependGoesUnderTheDeepestAnimation)
{
    auto inner = std::make_shared<HTManualAnimationController>();
    auto outer = std::make_shared<HTManualAnimationController>();
    outer->addDependency(inner);
    auto overlay = std::make_shared<GWTransaction>();
    outer->_prependStartTransactionDependency(overlay);
    EXPECT_EQ(inner->_startTransactionDependencies(), std::vector<std::shared_ptr<GWTransaction>>{overlay});
    EXPECT_EQ(outer->_startTransactionDependencies().size(), 1u);

    auto alone = std::make_shared<HTManualAnimationController>();
    alone->_prependStartTransactionDependency(overlay);
    EXPECT_EQ(alone->_startTransactionDependencies(), std::vector<std::shared_ptr<GWTransaction>>{overlay});
}

// The enumeration is depth first and visits a controller reached twice once.
TEST_F(HTUIAnimationControllerTest, RecursiveEnumerationVisitsEachOnce)
{
    auto shared = std::make_shared<HTManualAnimationController>();
    auto left = std::make_shared<HTManualAnimationController>();
    auto right = std::make_shared<HTManualAnimationController>();
    left->addDependency(shared);
    right->addDependency(shared);
    auto root = std::make_shared<HTManualAnimationController>();
    root->addDependency(left);
    root->addDependency(right);
    std::vector<HTUIAnimationController*> visited;
    root->_recursivelyEnumerateStartAnimationDependenciesWithBlock([&](const auto& c) { visited.push_back(c.get()); });
    EXPECT_EQ(visited, (std::vector<HTUIAnimationController*>{right.get(), shared.get(), left.get()}));
}

// Activation waits: the animation starts once the activating application is activated; an
// application that exits first fails its wait, and the animation starts all the same.
TEST_F(HTUIAnimationControllerTest, WaitsForActivation)
{
    struct Case {
        HTActivationState settle;
        bool waitFailed;
    };
    for (const Case& test : {Case{HTActivationStateActivated, false}, Case{HTActivationStateNotRunning, true}}) {
        auto app = application(HTActivationStateActivating);
        auto controller = std::make_shared<HTManualAnimationController>(activating(app));
        controller->waitsForActivation = true;
        controller->begin();
        EXPECT_TRUE(controller->waitingToStart());
        app->setActivationStateForTesting(test.settle);
        EXPECT_EQ(controller->_animationState(), HTUIAnimationStateRunning);
        ASSERT_EQ(controller->_startTransactionDependencies().size(), 1u);
        EXPECT_EQ(controller->_startTransactionDependencies()[0]->isFailed(), test.waitFailed);
        // Activation waits are not reported to the subclass as dependencies.
        EXPECT_TRUE(controller->completedDependencies.empty());
        controller->finish();
    }
}

// Calls out of order raise the state assertion with the exact text.
TEST_F(HTUIAnimationControllerTest, OutOfOrderCallsAssert)
{
    auto controller = std::make_shared<HTManualAnimationController>();
    try {
        controller->commit(nullptr);
        FAIL() << "no assertion";
    } catch (const FNInternalInconsistencyException& error) {
        EXPECT_EQ(error.what(), stateAssertion("_noteAnimationDidCommit:withSettings:", "running", "none"));
    }
    try {
        controller->finish();
        FAIL() << "no assertion";
    } catch (const FNInternalInconsistencyException& error) {
        EXPECT_EQ(error.what(),
                  stateAssertion("__noteAnimationDidTerminateWithSuccess:", "(waiting or running)", "none"));
    }
    EXPECT_EQ(HTStringFromAnimationState(7), "(7)");
}

// The commit note runs the commit block once and logs the settings.
TEST_F(HTUIAnimationControllerTest, CommitRunsTheBlockOnce)
{
    auto controller = std::make_shared<HTManualAnimationController>();
    int calls = 0;
    controller->setCommitBlock([&](bool committed, const auto& settings) {
        ++calls;
        EXPECT_TRUE(committed);
        EXPECT_DOUBLE_EQ(settings->duration(), 0.4);
    });
    controller->begin();
    controller->commit(GWAnimationSettings::settingsWithDurationDelay(0.4, 0.125));
    controller->commit(nullptr);
    controller->finish();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log_.contains("-[HTManualAnimationController _noteAnimationDidCommit:withSettings:] duration: 0.400; delay: 0.125"));
}

// The simple provider answers empty sets for missing applications.
TEST_F(HTUIAnimationControllerTest, SimpleProviderWithMissingApp)
{
    auto provider = activating(application(HTActivationStateActivating));
    auto controller = std::make_shared<HTUIAnimationController>(provider);
    EXPECT_EQ(controller->activatingApps().size(), 1u);
    EXPECT_TRUE(controller->deactivatingApps().empty());
    EXPECT_EQ(controller->deactivatingApp(), nullptr);
}

// A revealed application is told at once, in any state.
TEST_F(HTUIAnimationControllerTest, RevealIsToldAtOnce)
{
    auto controller = observed<HTManualAnimationController>();
    controller->_noteAnimationDidRevealApplication();
    EXPECT_EQ(observer_->events, Events{"didReveal"});
}

// Debug loggers reach every start dependency, those there already and those added later; a
// destroyed controller logs its end under its own class name.
TEST_F(HTUIAnimationControllerTest, DebugLoggersReachDependenciesAndDeallocIsLogged)
{
    struct Logger : GWDebugLogger {
        std::vector<std::string> lines;
        void logMessage(const std::string& message) override { lines.push_back(message); }
    };
    auto logger = std::make_shared<Logger>();
    auto early = std::make_shared<HTHeldTransaction>();
    auto controller = std::make_shared<HTManualAnimationController>();
    controller->addDependency(early);
    controller->_addDebugLogger(logger);
    auto late = std::make_shared<HTHeldTransaction>();
    controller->addDependency(late);
    EXPECT_EQ(early->_debugLoggers().size(), 1u);
    EXPECT_EQ(late->_debugLoggers().size(), 1u);
    controller->begin();
    controller->finish();
    controller.reset();
    EXPECT_TRUE(log_.contains("-[HTManualAnimationController dealloc]"));
}
