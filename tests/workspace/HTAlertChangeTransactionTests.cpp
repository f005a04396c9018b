#include "HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "alerts/HTAlertView.h"
#include "foundation/FNAssert.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTDemoDevice.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTAlertChangeTransaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class HTDrawnAlert : public HTAlert {
public:
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override
    {
        return std::make_shared<HTAlertView>(FNRect{{0, 0}, size});
    }
};

class HTTestAlertsDelegate : public HTAlertManagerDelegate {
public:
    FNRect sceneFrameForAlerts(const std::shared_ptr<PWScreen>& screen) const override { return screen->bounds(); }
    double sceneLevelForAlerts() const override { return HTAlertWindow::windowLevel(); }
};

// A delegate that answers the activation or the deactivation, keeping the completion for the test.
class HTHoldingDelegate : public HTAlertChangeTransactionDelegate {
public:
    explicit HTHoldingDelegate(bool activation) : activation_(activation) {}
    bool implementsAlertDidActivate() const override { return activation_; }
    bool implementsAlertDidDeactivate() const override { return !activation_; }
    void alertDidActivateWithCompletion(const std::shared_ptr<HTAlert>&, std::function<void()> completion) override
    {
        held = std::move(completion);
    }
    void alertDidDeactivateWithCompletion(const std::shared_ptr<HTAlert>&, std::function<void()> completion) override
    {
        held = std::move(completion);
    }
    std::function<void()> held;

private:
    const bool activation_;
};

class HTAlertChangeTransactionTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        manager = HTAlertManager::make<HTAlertManager>(PWScreen::mainScreen(), delegate);
    }
    std::shared_ptr<HTAlertChangeTransaction> run(std::shared_ptr<HTAlertChangeTransaction> transaction)
    {
        transaction->begin();
        runUntilIdle();
        return transaction;
    }
    static void setUnderLock(const std::shared_ptr<SHScene>& scene, bool underLock)
    {
        auto settings = scene->settings()->copy();
        settings->setUnderLock(underLock);
        SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr);
    }

    std::shared_ptr<HTTestAlertsDelegate> delegate = std::make_shared<HTTestAlertsDelegate>();
    std::shared_ptr<HTAlertManager> manager;
};

// Over applications of an unlocked device the foreground scenes leave the lock at once; the alert
// is made non-occluding while it comes up over no other alert and occluding again at the end.
TEST_F(HTAlertChangeTransactionTest, AnAlertOverApplicationsClearsTheLockFlag)
{
    launch(kNotes);
    auto scene = app(kNotes)->mainScene();
    setUnderLock(scene, true);
    auto alert = std::make_shared<HTDrawnAlert>();
    auto transaction = std::make_shared<HTAlertChangeTransaction>(manager, alert);
    transaction->begin();
    EXPECT_FALSE(scene->settings()->isUnderLock());
    runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    EXPECT_TRUE(alert->_isOccluding());
    EXPECT_EQ(manager->activeAlert(), alert);
    EXPECT_EQ(transaction->toAlert(), alert);
}

// A delegate that answers waits the transaction for its completion; one that does not adds no wait.
TEST_F(HTAlertChangeTransactionTest, TheDelegateHoldsTheTransaction)
{
    auto first = std::make_shared<HTDrawnAlert>();
    auto quick = run(std::make_shared<HTAlertChangeTransaction>(manager, first));
    EXPECT_TRUE(quick->isComplete());
    auto second = std::make_shared<HTDrawnAlert>();
    auto held = std::make_shared<HTHoldingDelegate>(true);
    auto transaction = std::make_shared<HTAlertChangeTransaction>(manager, second, first);
    transaction->setDelegate(held);
    run(transaction);
    EXPECT_FALSE(transaction->isComplete());
    EXPECT_TRUE(transaction->isWaitingForMilestone("waitingForDelegate"));
    ASSERT_TRUE(held->held);
    held->held();
    runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(manager->allAlerts().size(), 2u);
}

// Deactivating everything asks the manager to deactivate all and completes with the from-alert's
// report; a pure deactivation has no to-alert.
TEST_F(HTAlertChangeTransactionTest, DeactivateAllCompletesWithTheFromAlert)
{
    auto below = std::make_shared<HTDrawnAlert>();
    auto top = std::make_shared<HTDrawnAlert>();
    manager->activate(below);
    manager->activate(top);
    auto transaction = run(std::make_shared<HTAlertChangeTransaction>(manager, top, true));
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(transaction->toAlert(), nullptr);
    EXPECT_TRUE(manager->allAlerts().empty());
}

// A from-alert the manager no longer holds sends no report: the change does the rest of its work
// and completes instead of waiting for it.
TEST_F(HTAlertChangeTransactionTest, AFromAlertAlreadyGoneIsNotWaitedFor)
{
    enum class Change { DeactivateAll, DeactivateIt, ActivateOverIt };
    for (const Change change : {Change::DeactivateAll, Change::DeactivateIt, Change::ActivateOverIt}) {
        SCOPED_TRACE(int(change));
        auto other = std::make_shared<HTDrawnAlert>();
        auto gone = std::make_shared<HTDrawnAlert>();
        manager->activate(other);
        manager->activate(gone);
        ASSERT_TRUE(manager->deactivate(gone));
        auto incoming = std::make_shared<HTDrawnAlert>();
        auto transaction = run(change == Change::ActivateOverIt
                                   ? std::make_shared<HTAlertChangeTransaction>(manager, incoming, gone)
                                   : std::make_shared<HTAlertChangeTransaction>(manager, gone, change == Change::DeactivateAll));
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(transaction->isFailed());
        EXPECT_FALSE(manager->containsAlert(gone));
        // Deactivating all still takes down what the manager held.
        EXPECT_EQ(manager->containsAlert(other), change != Change::DeactivateAll);
        EXPECT_EQ(manager->activeAlert(), change == Change::ActivateOverIt ? incoming : change == Change::DeactivateIt ? other : nullptr);
        manager->deactivateAll();
    }
}

// Missing alerts or a missing manager are programming errors.
TEST_F(HTAlertChangeTransactionTest, RequiresItsAlerts)
{
    const std::shared_ptr<HTAlert> none;
    std::shared_ptr<HTAlert> alert = std::make_shared<HTDrawnAlert>();
    EXPECT_THROW(std::make_shared<HTAlertChangeTransaction>(manager, none, none), FNInternalInconsistencyException);
    EXPECT_THROW(std::make_shared<HTAlertChangeTransaction>(manager, none, true), FNInternalInconsistencyException);
    EXPECT_THROW(std::make_shared<HTAlertChangeTransaction>(nullptr, alert, none), FNInternalInconsistencyException);
}

} // namespace
