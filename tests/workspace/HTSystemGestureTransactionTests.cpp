#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"

#include "stagehand/SHSynchronizedTransaction.h"
#include "toolkit/PWGestureRecognizer.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTScrunchAppsSystemGestureWorkspaceTransaction.h"
#include "workspace/HTSystemGestureWorkspaceTransaction.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

// A follower on another display that waits to be told to commit.
class HTHeldBackSlave : public GWTransaction, public SHSynchronizedTransaction {
public:
    bool isReadyForSynchronizedCommit() const override { return true; }
    void performSynchronizedCommit() override
    {
        ++commits;
        removeMilestone(SHTMilestoneSynchronizedCommit);
    }
    std::shared_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate() const override { return delegate_.lock(); }
    void setSynchronizationDelegate(const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate) override { delegate_ = delegate; }
    int commits = 0;

protected:
    void _begin() override { addMilestone(SHTMilestoneSynchronizedCommit); }

private:
    std::weak_ptr<SHSynchronizedTransactionDelegate> delegate_;
};

// The unlocked demo tablet; the transactions are begun on their own, outside the workspace's queue.
class HTSystemGestureTransactionTest : public HTUnlockedShellTestCase {
protected:
    HTSystemGestureTransactionTest() : HTUnlockedShellTestCase("demo-tablet") {}

    using Roles = std::vector<std::pair<const char*, HTLayoutRole>>;
    // A gesture transaction of a request whose context shows the applications in their roles and
    // had the previous ones in theirs.
    std::shared_ptr<HTSystemGestureWorkspaceTransaction> gestureTransaction(const Roles& now, const Roles& before)
    {
        auto request = workspace->createRequestWithOptions(0);
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            for (const auto& [identifier, role] : now)
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(identifier)), role);
            for (const auto& [identifier, role] : before)
                context.setPreviousEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(identifier)), role);
        });
        auto transaction = std::make_shared<HTSystemGestureWorkspaceTransaction>(request);
        transaction->setGestureRecognizer(std::make_shared<PWGestureRecognizer>());
        return transaction;
    }
};

// The keyboard is out of the way only while the gesture moves two applications or more, before
// or after, and comes back when the transaction completes.
TEST_F(HTSystemGestureTransactionTest, KeyboardSuppressedOnlyWithSeveralApplications)
{
    struct Case {
        const char* name;
        Roles now;
        Roles before;
        bool suppressed;
    };
    const Case cases[] = {
        {"one application", {{kNotes, HTLayoutRolePrimary}}, {{kMaps, HTLayoutRolePrimary}}, false},
        {"two after", {{kNotes, HTLayoutRolePrimary}, {kMaps, HTLayoutRoleSide}}, {{kNotes, HTLayoutRolePrimary}}, true},
        {"two before", {{kNotes, HTLayoutRolePrimary}}, {{kNotes, HTLayoutRolePrimary}, {kMaps, HTLayoutRoleSide}}, true},
    };
    auto keyboard = HTKeyboardSuppressionManager::sharedInstance();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto transaction = gestureTransaction(test.now, test.before);
        transaction->addMilestone("held");
        transaction->begin();
        EXPECT_EQ(keyboard->isSuppressingKeyboardForReason(transaction->keyboardSuppressionReason()), test.suppressed);
        EXPECT_EQ(transaction->keyboardSuppressionReason().rfind("HTSystemGestureWorkspaceTransaction-0x", 0), 0u)
            << transaction->keyboardSuppressionReason();
        transaction->removeMilestone("held");
        runUntilIdle();
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(keyboard->isSuppressingKeyboardForReason(transaction->keyboardSuppressionReason()));
    }
}

// A slave commits once, at the first moment when none of the transaction's own children is
// running and no milestone is left, whichever of the two comes last; its own readiness does not
// count.
TEST_F(HTSystemGestureTransactionTest, SlavesCommitOnceWhenAllOwnWorkIsDone)
{
    struct Case {
        const char* name;
        bool childFirst;
    };
    const Case cases[] = {{"child then milestone", true}, {"milestone then child", false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto transaction = gestureTransaction({{kNotes, HTLayoutRolePrimary}}, {});
        auto slave = std::make_shared<HTHeldBackSlave>();
        transaction->addSlaveTransaction(slave);
        EXPECT_EQ(slave->synchronizationDelegate().get(), transaction.get());
        auto child = std::make_shared<GWTransaction>();
        child->addMilestone("working");
        transaction->addChildTransaction(child);
        transaction->addMilestones({"one", "two"});
        transaction->begin();
        const std::function<void()> steps[] = {[&] { child->removeMilestone("working"); },
                                               [&] { transaction->removeMilestones({"one", "two"}); }};
        steps[test.childFirst ? 0 : 1]();
        runUntilIdle();
        EXPECT_EQ(slave->commits, 0) << "half the work is left";
        steps[test.childFirst ? 1 : 0]();
        runUntilIdle();
        EXPECT_EQ(slave->commits, 1);
        transaction->removeAllMilestones();
        runUntilIdle();
        EXPECT_EQ(slave->commits, 1) << "told only once";
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(transaction->isFailed());
    }
}

// The pinch's cumulative percentage is negative towards the home screen; it steps the zoom by its
// square root and never to the end while the fingers are down.
TEST(HTScrunchStepPercentageTest, FollowsOnlyThePinchTowardsHome)
{
    struct Case {
        float cumulative;
        float step;
    };
    const Case cases[] = {{0.5f, 0.0f}, {0.0f, 0.0f}, {-0.04f, 0.2f}, {-0.25f, 0.5f}, {-0.81f, 0.9f}, {-1.0f, 0.99f}, {-3.0f, 0.99f}};
    for (const Case& test : cases)
        EXPECT_NEAR(HTScrunchAppsSystemGestureWorkspaceTransaction::stepPercentageForCumulativePercentage(test.cumulative), test.step, 1e-6)
            << test.cumulative;
}

} // namespace
