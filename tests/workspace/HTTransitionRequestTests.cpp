#include "support/HTShellTestCase.h"
#include "workspace/HTExternalDisplayController.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceSlaving.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <gtest/gtest.h>

namespace {

class HTTransitionRequestTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        workspace = HTMainWorkspace::sharedInstance();
    }
    std::shared_ptr<HTMainWorkspaceTransitionRequest> request(unsigned options = 0)
    {
        return std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(workspace->createRequestWithOptions(options));
    }
    std::shared_ptr<HTMainWorkspace> workspace;
};

// The option bits shape the application context; 0 leaves it untouched.
TEST_F(HTTransitionRequestTest, OptionsShapeTheApplicationContext)
{
    auto all = request(7);
    EXPECT_TRUE(all->applicationContext()->isBackground());
    EXPECT_TRUE(all->applicationContext()->animationDisabled());
    auto side = all->applicationContext()->entityForLayoutRole(HTLayoutRoleSide);
    ASSERT_TRUE(side);
    EXPECT_TRUE(side->isDeactivatingEntity());
    auto none = request(0);
    EXPECT_FALSE(none->applicationContext()->isBackground());
    EXPECT_FALSE(none->applicationContext()->animationDisabled());
    EXPECT_TRUE(none->applicationContext()->entities().empty());
    EXPECT_EQ(none->applicationContext()->request(), none);
}

// An entity marked suspended makes a background request under its label, whatever the options.
TEST_F(HTTransitionRequestTest, ActivationRequestOfASuspendedEntityIsBackground)
{
    auto entity = HTWorkspaceApplication::entityForApplication(
        HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes"));
    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    auto made = workspace->createRequestForApplicationActivationOptions(entity, 0);
    EXPECT_EQ(made->eventLabel(), std::optional<std::string>("ActivateApplication = com.varnel.notes"));
    EXPECT_TRUE(made->applicationContext()->isBackground());
    EXPECT_EQ(made->applicationContext()->activatingApplication(), entity);
}

// A decline reports one error and one NO, however often it comes; after finalization it is ignored.
TEST_F(HTTransitionRequestTest, DeclineReportsOnceAndNotAfterFinalization)
{
    std::vector<int> codes;
    std::vector<bool> completions;
    auto declined = request();
    declined->applicationContext()->setResultBlock([&](int code) { codes.push_back(code); });
    declined->setTransitionCompletion([&](bool finished) { completions.push_back(finished); });
    declined->setTransactionProvider([](const auto&) { return nullptr; });
    declined->declineWithReason("first");
    declined->declineWithReason("second");
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(declined->transactionProvider());

    auto finalized = request();
    finalized->setTransitionCompletion([&](bool finished) { completions.push_back(finished); });
    finalized->setTransactionProvider([](const auto&) { return nullptr; });
    finalized->finalize();
    finalized->declineWithReason("late");
    EXPECT_TRUE(finalized->transactionProvider());
    runUntilIdle();
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
}

// Contexts are made on first use and replaced with their back-references kept right.
TEST_F(HTTransitionRequestTest, ContextsKeepTheirBackReferences)
{
    auto made = request();
    made->modifyAlertContext(nullptr);
    EXPECT_EQ(made->alertContext(), nullptr);
    made->modifyAlertContext([](HTWorkspaceAlertTransitionContext&) {});
    ASSERT_TRUE(made->alertContext());
    EXPECT_EQ(made->alertContext()->request(), made);
    auto old = made->applicationContext();
    auto replacement = HTWorkspaceApplicationTransitionContext::context();
    made->setApplicationContext(replacement);
    EXPECT_EQ(old->request(), nullptr);
    EXPECT_EQ(replacement->request(), made);
    EXPECT_EQ(made->succinctDescription().find("eventLabel"), std::string::npos);
}

// The application context sends one result: the first code wins.
TEST_F(HTTransitionRequestTest, ActivationResultIsSentOnce)
{
    std::vector<int> codes;
    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setResultBlock([&](int code) { codes.push_back(code); });
    context->sendActivationResultErrorCode(6);
    context->sendActivationResultErrorCode(0);
    EXPECT_EQ(codes, std::vector<int>{6});
    EXPECT_TRUE(context->hasSentActivationResult());
}

struct Slave : HTWorkspaceSlaving {
    std::vector<std::shared_ptr<HTWorkspaceTransaction>> answer;
    std::vector<std::shared_ptr<HTWorkspaceTransaction>> masterSlaveTransactionsForTransitionRequest(
        const std::shared_ptr<HTWorkspace>&, const std::shared_ptr<HTWorkspaceTransitionRequest>&) override
    {
        return answer;
    }
};

// Slaves' transactions come as a union without duplicates; none without slaves or answers.
TEST_F(HTTransitionRequestTest, SlaveTransactionsAreTheUnionOfTheAnswers)
{
    // The launch's own slave, the external display controller, leaves the table to the test.
    if (auto controller = HTExternalDisplayController::sharedInstanceIfExists())
        workspace->removeSlave(controller);
    auto made = request();
    EXPECT_FALSE(workspace->_slaveTransactionsForTransitionRequest(made));
    auto a = std::make_shared<Slave>(), b = std::make_shared<Slave>();
    workspace->addSlave(a);
    workspace->addSlave(b);
    EXPECT_FALSE(workspace->_slaveTransactionsForTransitionRequest(made));
    auto shared = std::make_shared<HTWorkspaceTransaction>(request());
    auto own = std::make_shared<HTWorkspaceTransaction>(request());
    a->answer = {shared};
    b->answer = {shared, own};
    auto all = workspace->_slaveTransactionsForTransitionRequest(made);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (std::vector<std::shared_ptr<HTWorkspaceTransaction>>{shared, own}));
    workspace->removeSlave(a);
    workspace->removeSlave(b);
    EXPECT_FALSE(workspace->hasSlaveTableForTesting());
}

// Selecting a transaction outside any event or transaction is a programming error.
TEST_F(HTTransitionRequestTest, TransactionOutsideAnEventIsRefused)
{
    runUntilIdle();
    ASSERT_EQ(workspace->currentTransaction(), nullptr);
    EXPECT_THROW(workspace->transactionForTransitionRequest(request()), FNInternalInconsistencyException);
}

} // namespace
