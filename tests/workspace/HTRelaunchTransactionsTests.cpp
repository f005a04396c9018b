/*
 * Checks how a relaunch transaction is chosen, when it starts and what it holds while it lives.
 * Each test builds the transaction through the fixture, which flags the application first, and
 * those that run it make it the workspace's current transaction and drive the run loop. Progress
 * is read from the transaction's audit history, so child transactions are recognised by the text
 * they leave there. The orientation freeze is read from the shared hold registry instead.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTProcessSettings.h"
#include "foundation/FNAssert.h"
#include "foundation/FNHoldRegistry.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "workspace/HTRelaunchAppWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>

namespace {

constexpr const char* kRelaunchedApp = "com.varnel.notes";

class HTRelaunchTransactionsTest : public HTUnlockedShellTestCase {
protected:
    // The relaunch of the application, flagged for it as its exit would.
    std::shared_ptr<HTRelaunchAppWorkspaceTransaction> relaunch(const std::string& bundleIdentifier)
    {
        // The flag goes on before the request is made, so the factory already sees an application
        // marked for relaunch.
        app(bundleIdentifier)->setFlagForProcessSetting(GWSettingFlagYes, HTProcessSettingRelaunchAfterExiting);
        return HTRelaunchAppWorkspaceTransaction::withTransitionRequest(
            workspace->createRequestForApplicationActivationOptions(HTWorkspaceApplication::entityForApplication(app(bundleIdentifier)), 0));
    }
    static bool narrates(const std::shared_ptr<GWTransaction>& transaction, const std::string& prefix)
    {
        const auto& history = transaction->auditHistory();
        // rfind with position 0 matches only at the start of a line, so callers can stop at the
        // class name and leave out whatever follows it. An empty history gives false.
        return std::any_of(history.begin(), history.end(), [&](const auto& line) { return line.rfind(prefix, 0) == 0; });
    }
    static bool orientationFrozen()
    {
        return FNHoldRegistry::isHeld("active orientation change disabled", HTRelaunchAppWorkspaceTransaction::kOrientationAssertionReason);
    }
};

// The setup assistant gets the Steward relaunch, any other application the plain one; a Steward
// relaunch made directly stays what it is.
TEST_F(HTRelaunchTransactionsTest, StewardIsRelaunchedByItsOwnTransaction)
{
    auto steward = relaunch(HTSetupApplicationBundleIdentifier);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTRelaunchStewardWorkspaceTransaction>(steward));
    auto notes = relaunch(kRelaunchedApp);
    // The class name is compared here because a cast to the base type would also accept the
    // Steward subclass.
    EXPECT_EQ(notes->className(), "HTRelaunchAppWorkspaceTransaction");
    auto direct = std::make_shared<HTRelaunchStewardWorkspaceTransaction>(steward->transitionRequest());
    EXPECT_EQ(direct->className(), "HTRelaunchStewardWorkspaceTransaction");
    // This request bypasses relaunch(), so the test sets no relaunch flag before the expected
    // throw.
    EXPECT_THROW(HTRelaunchAppWorkspaceTransaction::withTransitionRequest(workspace->createRequestForApplicationActivationOptions(
                     HTWorkspaceApplication::entityForApplication(app("com.varnel.maps")), 0)),
                 FNInternalInconsistencyException);
}

// Behind an active alert the application comes back quietly: no animation, launched with noAnimate
// and seo, and the active orientation frozen for as long as the transaction lives.
TEST_F(HTRelaunchTransactionsTest, UnderAnAlertTheRelaunchIsQuiet)
{
    // The alert has to be up before the transaction is made: occlusion and the orientation hold
    // are both checked before the transaction is handed to the workspace.
    auto alert = std::make_shared<HTAlert>();
    ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
    runTransitions();
    auto transaction = relaunch(kRelaunchedApp);
    EXPECT_TRUE(transaction->willBeOccluded());
    EXPECT_TRUE(orientationFrozen());
    workspace->setCurrentTransaction(transaction);
    runTransitions();
    EXPECT_TRUE(transaction->toApp()->boolForActivationSetting(HTActivationSettingNoAnimate));
    EXPECT_TRUE(transaction->toApp()->boolForActivationSetting(HTActivationSettingSeo));
    EXPECT_TRUE(narrates(transaction, "Subclass specified animation: (none)"));
    EXPECT_NE(process(kRelaunchedApp), nullptr);
    EXPECT_TRUE(orientationFrozen());
    // Drops the test's own reference. The hold ends here only if nobody else still owns the
    // transaction, so the next check also shows that the workspace has let go of it.
    transaction.reset();
    EXPECT_FALSE(orientationFrozen());
}

// An application still in front with its scene comes back only once that scene is destroyed.
TEST_F(HTRelaunchTransactionsTest, FrontmostApplicationWaitsForItsScene)
{
    launch(kRelaunchedApp);
    // Kept from before the relaunch, because destroying exactly this scene is what lets the
    // waiting transaction go on.
    auto scene = app(kRelaunchedApp)->mainScene();
    ASSERT_TRUE(scene);
    auto transaction = relaunch(kRelaunchedApp);
    workspace->setCurrentTransaction(transaction);
    runUntilIdle();
    EXPECT_TRUE(narrates(transaction, "Added child transaction: <SHWaitForSceneDestructionTransaction"));
    // The history keeps what was added, so this absence, followed by the presence after
    // destroyScene, proves the order: wait first, layout second.
    EXPECT_FALSE(narrates(transaction, "Added child transaction: <HTSceneLayoutWorkspaceTransaction"));
    SHSceneManager::sharedInstance()->destroyScene(scene);
    runUntilIdle();
    EXPECT_TRUE(narrates(transaction, "Added child transaction: <HTSceneLayoutWorkspaceTransaction"));
    runTransitions();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kRelaunchedApp));
}

// Another application in front: the relaunch starts at once.
TEST_F(HTRelaunchTransactionsTest, RelaunchBehindAnotherApplicationStartsAtOnce)
{
    launch("com.varnel.calculator");
    auto transaction = relaunch(kRelaunchedApp);
    workspace->setCurrentTransaction(transaction);
    runUntilIdle();
    // Notes was not launched by this test, so there is no scene of it to wait for and the layout
    // child is added in the first run until idle.
    EXPECT_FALSE(narrates(transaction, "Added child transaction: <SHWaitForSceneDestructionTransaction"));
    EXPECT_TRUE(narrates(transaction, "Added child transaction: <HTSceneLayoutWorkspaceTransaction"));
    runTransitions();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kRelaunchedApp));
}

} // namespace
