#include "toolkit/PWApplication.h"

#include "compositing/LYTransaction.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A block asked to run after the layer changes commit waits for the transaction that holds them.
class PWApplicationCommitTest : public testing::Test {
protected:
    std::shared_ptr<PWApplication> application_ = std::make_shared<PWApplication>();
    std::vector<std::string> events_;
};

} // namespace

// With the implicit transaction open, the block runs at its commit, after work queued before and
// before work queued after; with none open, the block still waits for the next commit.
TEST_F(PWApplicationCommitTest, ABlockRunsAtTheCommitOfTheChangesMadeSoFar)
{
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "transaction open" : "nothing changed yet");
        events_.clear();
        FNQueue::main()->async([this] { events_.push_back("queued before"); });
        if (open)
            LYTransaction::activate();
        const auto commits = LYTransaction::commitCountForTesting();
        application_->performBlockAfterLYTransactionCommits([this, commits] {
            events_.push_back(LYTransaction::commitCountForTesting() > commits ? "after the commit" : "before the commit");
        });
        FNQueue::main()->async([this] { events_.push_back("queued after"); });
        EXPECT_TRUE(events_.empty());
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(events_, (std::vector<std::string>{"queued before", "after the commit", "queued after"}));
    }
}

// An explicit transaction holds the block until it is committed.
TEST_F(PWApplicationCommitTest, AnExplicitTransactionHoldsTheBlock)
{
    LYTransaction::begin();
    bool ran = false;
    application_->performBlockAfterLYTransactionCommits([&ran] { ran = true; });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(ran);
    LYTransaction::commit();
    EXPECT_TRUE(ran);
}
