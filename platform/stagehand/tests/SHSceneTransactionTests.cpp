/*
 * Checks how scene-update transactions run from launch to commit, alone and in a synchronized
 * group. The fixture's updateScenes wires a transaction to the test's process and scene managers
 * and adds the recorder, which writes transaction events with a t. prefix and group events with a
 * g. prefix into one log. The tests begin a transaction, move the run loop or the simulated clock,
 * and look at the log or the end state. Failures are brought about through simulated launch
 * behaviors, crashes and a destroyed scene.
 */
#include "SHStagehandTestSupport.h"

#include "stagehand/SHApplicationUpdateScenesTransaction.h"
#include "stagehand/SHSynchronizedTransactionGroup.h"
#include "stagehand/SHUpdateSceneTransaction.h"

#include <algorithm>

using Lines = std::vector<std::string>;

namespace {

// Records what an update-scenes transaction and a group tell.
class TransactionRecorder : public SHApplicationUpdateScenesTransactionObserver, public SHSynchronizedTransactionGroupDelegate {
public:
    void transactionWillLaunchProcess(const Transaction&, const std::shared_ptr<SHApplicationProcess>&) override
    {
        log.push_back("t.willLaunch");
    }
    void transactionDidLaunchProcess(const Transaction&, const std::shared_ptr<SHApplicationProcess>&) override
    {
        log.push_back("t.didLaunch");
    }
    void transactionDidCreateScene(const Transaction&, const std::shared_ptr<SHScene>& scene) override
    {
        log.push_back("t.create " + scene->identifier());
    }
    void transactionWillUpdateScene(const Transaction&, const std::shared_ptr<SHScene>& scene) override
    {
        log.push_back("t.update " + scene->identifier());
    }
    void transactionDidCommitSceneUpdate(const Transaction&, const std::shared_ptr<SHScene>& scene, bool success) override
    {
        log.push_back(FNFormat("t.commit %@ %d", scene->identifier(), success));
    }

    void synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>&) override { log.push_back("g.ready"); }
    void synchronizedTransactionWillCommitSynchronizedTransactions(const std::shared_ptr<GWTransaction>&,
                                                                  const Transactions& members) override
    {
        log.push_back(FNFormat("g.willCommit %zu", members.size()));
    }
    void synchronizedTransactionDidCommitSynchronizedTransactions(const std::shared_ptr<GWTransaction>&,
                                                                 const Transactions&) override
    {
        log.push_back("g.didCommit");
    }
    bool synchronizedTransactionGroupShouldFailForSynchronizedTransaction(const std::shared_ptr<SHSynchronizedTransactionGroup>&,
                                                                          const std::shared_ptr<GWTransaction>&) override
    {
        return failGroupForMember;
    }

    bool failGroupForMember = true;
    Lines log;
};

class SHSceneTransactionTest : public SHStagehandTest {
protected:
    // Returns the transaction without beginning it, so a caller can still set options such as the
    // completion block. Scenes are updated in the order of the given identifiers, which is also
    // the order the log shows.
    std::shared_ptr<SHApplicationUpdateScenesTransaction> updateScenes(const std::string& bundleIdentifier,
                                                                      std::vector<std::string> sceneIdentifiers)
    {
        auto transaction = std::make_shared<SHApplicationUpdateScenesTransaction>(bundleIdentifier);
        transaction->setProcessManager(processes_);
        transaction->setSceneManager(scenes_);
        for (auto& identifier : sceneIdentifiers)
            transaction->updateSceneWithIdentifierDisplaySettingsTransitionContext(identifier, nullptr, settings(false), nullptr);
        // The observer has to be in place before begin(); the launch line comes early and would
        // otherwise be missed.
        transaction->addObserver(recorder_);
        return transaction;
    }

    // One recorder serves all transactions of a test, so a test that wants only the later events
    // clears the log first.
    std::shared_ptr<TransactionRecorder> recorder_ = std::make_shared<TransactionRecorder>();
};

} // namespace

// With no process running, the transaction launches one, creates its scenes for it once it has
// launched and completes on the commits; a second transaction updates the same scenes and reuses
// the process.
TEST_F(SHSceneTransactionTest, LaunchesCreatesThenUpdates)
{
    // The delay keeps the launch pending through runUntilIdle(), which does not bring the clock to
    // the end of the delay, so the state between t.willLaunch and t.didLaunch can be checked.
    processes_->setLaunchDelay(1.0);
    auto first = updateScenes("com.example.notes", {"main", "aux"});
    first->begin();
    runUntilIdle();
    EXPECT_EQ(recorder_->log, (Lines{"t.willLaunch"}));
    EXPECT_EQ(scenes_->sceneWithIdentifier("main"), nullptr);
    FNRunLoopTesting::advanceTimeForTesting(1.0);
    EXPECT_TRUE(first->isComplete());
    EXPECT_FALSE(first->isFailed());
    EXPECT_EQ(recorder_->log, (Lines{"t.willLaunch", "t.didLaunch", "t.create main", "t.create aux", "t.commit main 1",
                                     "t.commit aux 1"}));
    EXPECT_EQ(scenes_->sceneWithIdentifier("main")->clientProcess(), first->process());

    recorder_->log.clear();
    auto second = updateScenes("com.example.notes", {"main"});
    second->begin();
    runUntilIdle();
    EXPECT_TRUE(second->isComplete());
    EXPECT_EQ(second->process(), first->process());
    // No launch lines, and t.update instead of t.create: process and scene were both found. aux is
    // absent because this transaction was not given it.
    EXPECT_EQ(recorder_->log, (Lines{"t.update main", "t.commit main 1"}));
}

// The history names the process the transaction launched as it was at the launch, read once the
// process is gone; a transaction that found the process running launched nothing and says so not.
TEST_F(SHSceneTransactionTest, HistoryNamesTheLaunchedProcessAsItWas)
{
    auto first = updateScenes("com.example.notes", {"main"});
    first->begin();
    runUntilIdle();
    ASSERT_TRUE(first->process());
    // Built while the process still runs, so the later comparison does not depend on what
    // description() says once the process has ended.
    const std::string launching = "Launching " + first->process()->description();
    auto second = updateScenes("com.example.notes", {"main"});
    second->begin();
    runUntilIdle();
    processes_->simulateCrashOfProcess(first->process());
    runUntilIdle();

    const auto& history = first->auditHistory();
    const auto line = std::find(history.begin(), history.end(), launching);
    ASSERT_NE(line, history.end()) << first->debugDescription();
    const auto launched = std::find(history.begin(), history.end(), "Process launched");
    EXPECT_LT(line, launched) << "the launch is told before its end";
    // begin() and end() come from separate calls, so auditHistory() has to return the same
    // container each time.
    EXPECT_EQ(std::count_if(second->auditHistory().begin(), second->auditHistory().end(),
                            [](const std::string& entry) { return entry.starts_with("Launching"); }),
              0);
    EXPECT_NE(first->debugDescription().find(launching), std::string::npos);
}

// What ends a transaction before its commits, and the reason it gives: a launch that fails, a
// crash while the process launches, a crash while it hangs in launch or never commits its scenes.
TEST_F(SHSceneTransactionTest, ProcessTroubleFailsTheTransaction)
{
    // name serves as bundle identifier, scene identifier and the first word of the expected
    // reason; crash says whether the test itself has to end the process.
    struct Case {
        const char* name;
        SHSimulatedLaunchBehavior behavior;
        bool crash;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"fail", SHSimulatedLaunchBehavior::FailLaunch, false, "fail failed to launch"},
        {"crash", SHSimulatedLaunchBehavior::Normal, true, "crash failed to launch"},
        {"hang", SHSimulatedLaunchBehavior::Hang, true, "hang failed to launch"},
        {"hangScenes", SHSimulatedLaunchBehavior::HangScenes, true, "hangScenes exited before its scene updates completed"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        processes_->setLaunchBehaviorForBundleIdentifier(test.name, test.behavior);
        // With 5.0 the Normal launch is still under way when the clock has moved 1.0, so the crash
        // hits it in mid-launch; the other behaviors need no delay.
        processes_->setLaunchDelay(test.behavior == SHSimulatedLaunchBehavior::Normal ? 5.0 : 0.0);
        auto transaction = updateScenes(test.name, {test.name});
        transaction->begin();
        FNRunLoopTesting::advanceTimeForTesting(1.0);
        if (test.crash) {
            EXPECT_FALSE(transaction->isComplete());
            // Normal is left out since more time would let its launch finish. For Hang, 1.0 has
            // already passed, and adding the timeout minus 2 stops one second before the
            // watchdog's limit.
            if (test.behavior != SHSimulatedLaunchBehavior::Normal) {
                // A launch that never finishes waits short of the launch watchdog; a launched
                // process that never commits, as long as it runs.
                FNRunLoopTesting::advanceTimeForTesting(
                    test.behavior == SHSimulatedLaunchBehavior::Hang ? SHProcessManager::kLaunchWatchdogTimeout - 2 : 600.0);
                EXPECT_FALSE(transaction->isComplete()) << "hangs until the process ends";
            }
            processes_->simulateCrashOfProcess(transaction->process());
            runUntilIdle();
        }
        EXPECT_TRUE(transaction->isFailed());
        // The reason depends on how far the launch got: hangScenes has launched and only lacks its
        // commits, so its text differs from the three others.
        EXPECT_EQ(transaction->endReason(), test.reason);
    }
}

// Without waiting for commits the transaction completes once the updates are made; the commits
// are still told afterwards.
TEST_F(SHSceneTransactionTest, NotWaitingCompletesBeforeTheCommit)
{
    auto transaction = updateScenes("com.example.notes", {"main"});
    transaction->setWaitsForSceneCommits(false);
    std::size_t logAtCompletion = 0;
    // Takes the log's length at the moment of completion: 3 means both launch lines and the
    // creation were there, and the commit, the fourth line, came after.
    transaction->setCompletionBlock([&] { logAtCompletion = recorder_->log.size(); });
    transaction->begin();
    runUntilIdle();
    EXPECT_FALSE(transaction->isFailed());
    EXPECT_EQ(recorder_->log, (Lines{"t.willLaunch", "t.didLaunch", "t.create main", "t.commit main 1"}));
    EXPECT_EQ(logAtCompletion, 3u);
}

// A group waits until every member is ready, then the delegate times one common commit: all
// members' scene updates are made together and the commits follow.
TEST_F(SHSceneTransactionTest, GroupCommitsItsMembersTogether)
{
    // Both members get the same delay despite their names, so two t.didLaunch lines follow one
    // advance of the clock.
    processes_->setLaunchDelay(1.0);
    auto group = std::make_shared<SHSynchronizedTransactionGroup>();
    group->setSynchronizationDelegate(recorder_);
    auto slow = updateScenes("com.example.slow", {"slow"});
    auto fast = updateScenes("com.example.fast", {"fast"});
    group->addSynchronizedTransaction(slow);
    group->addSynchronizedTransaction(fast);
    group->begin();
    runUntilIdle();
    auto fastProcess = fast->process();
    EXPECT_EQ(recorder_->log, (Lines{"t.willLaunch", "t.willLaunch"}));
    FNRunLoopTesting::advanceTimeForTesting(1.0);
    // Readiness is told once, after the last launch, and still no scene exists: the members hold
    // their updates back until the commit is performed.
    EXPECT_EQ(recorder_->log, (Lines{"t.willLaunch", "t.willLaunch", "t.didLaunch", "t.didLaunch", "g.ready"}));
    EXPECT_EQ(scenes_->sceneWithIdentifier("slow"), nullptr);
    EXPECT_TRUE(group->isReadyForSynchronizedCommit());

    recorder_->log.clear();
    group->performSynchronizedCommit();
    // The updates are made inside the call, between the two group lines and in the order the
    // members were added; the commits need the run loop, hence no t.commit yet.
    EXPECT_EQ(recorder_->log, (Lines{"g.willCommit 2", "t.create slow", "t.create fast", "g.didCommit"}));
    runUntilIdle();
    EXPECT_TRUE(group->isComplete());
    EXPECT_FALSE(group->isFailed());
    // This is the base fixture's observer, not recorder_. A text that is not found gives
    // log.end(), so both are checked before their positions are compared.
    const auto& log = observer_->log;
    auto slowCommit = std::find(log.begin(), log.end(), "willCommit slow 1");
    auto fastCommit = std::find(log.begin(), log.end(), "willCommit fast 2");
    EXPECT_TRUE(slowCommit != log.end() && fastCommit != log.end() && slowCommit < fastCommit);
}

// A failed member fails the group unless the delegate says otherwise.
TEST_F(SHSceneTransactionTest, GroupDelegateDecidesOnFailedMembers)
{
    for (bool failGroup : {true, false}) {
        SCOPED_TRACE(failGroup);
        recorder_->failGroupForMember = failGroup;
        processes_->setLaunchBehaviorForBundleIdentifier("com.example.broken", SHSimulatedLaunchBehavior::FailLaunch);
        auto group = std::make_shared<SHSynchronizedTransactionGroup>();
        group->setSynchronizationDelegate(recorder_);
        auto broken = updateScenes("com.example.broken", {"broken"});
        // scenes_ lives through both rounds, so the identifier changes with the flag: fine-1, then
        // fine-0.
        auto fine = updateScenes("com.example.fine", {FNFormat("fine-%d", failGroup)});
        group->addSynchronizedTransaction(broken);
        group->addSynchronizedTransaction(fine);
        group->begin();
        runUntilIdle();
        // If the failure ends the group there is nothing left to commit; otherwise the remaining
        // member waits until the commit is performed.
        if (!failGroup) {
            group->performSynchronizedCommit();
            runUntilIdle();
        }
        EXPECT_TRUE(broken->isFailed());
        EXPECT_TRUE(group->isComplete());
        EXPECT_EQ(group->isFailed(), failGroup);
        // The healthy member fails with the group, though nothing of its own went wrong.
        EXPECT_EQ(fine->isFailed(), failGroup);
    }
}

// A single-scene update of the shell's own scene commits on the next turn; one of a scene that
// goes away before the commit fails.
TEST_F(SHSceneTransactionTest, UpdateSceneTransactionWaitsForItsCommit)
{
    auto scene = scenes_->createSceneWithIdentifier("shell", settings(true));
    // The order matters, because the second round destroys the scene both rounds use. The scene
    // starts with settings(true), so round one asks for settings(false) and round two for
    // settings(true), a real change each time.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        auto update = std::make_shared<SHUpdateSceneTransaction>("shell", nullptr, nullptr, settings(destroy), nullptr);
        update->setSceneManager(scenes_);
        update->begin();
        EXPECT_EQ(update->scene(), scene);
        EXPECT_FALSE(update->isComplete());
        if (destroy)
            scenes_->destroyScene(scene);
        runUntilIdle();
        EXPECT_TRUE(update->isComplete());
        EXPECT_EQ(update->isFailed(), destroy);
    }
}
