#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "foundation/FNAssert.h"
#include "lockscreen/HTLockScreenSlideUpToAppWorkspaceTransaction.h"
#include "stagehand/SHSynchronizedTransaction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A launch that runs until the test lets it go.
class HTSlideUpHeldLaunch : public HTWorkspaceTransaction {
public:
    using HTWorkspaceTransaction::HTWorkspaceTransaction;
    bool began = false;

protected:
    void _begin() override
    {
        began = true;
        addMilestone("held");
        HTWorkspaceTransaction::_begin();
    }
};

// A follower on another display that counts the commits it is told to make.
class HTSlideUpCountingSlave : public GWTransaction, public SHSynchronizedTransaction {
public:
    int commits = 0;
    bool isReadyForSynchronizedCommit() const override { return true; }
    void performSynchronizedCommit() override
    {
        ++commits;
        satisfyMilestone(SHTMilestoneSynchronizedCommit);
    }
    std::shared_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate() const override { return delegate_.lock(); }
    void setSynchronizationDelegate(const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate) override
    {
        delegate_ = delegate;
    }

protected:
    void _begin() override { addMilestone(SHTMilestoneSynchronizedCommit); }

private:
    std::weak_ptr<SHSynchronizedTransactionDelegate> delegate_;
};

// The unlocked phone at the home screen; a slide toward the camera runs as the current transaction.
class HTSlideUpTransactionTest : public HTUnlockedShellTestCase {
protected:
    static std::shared_ptr<HTApplication> camera() { return HTApplicationController::sharedInstance()->cameraApplication(); }
    void beginSlide()
    {
        workspace->requestTransitionWithBuilder([this](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setEventLabel("SlideUpToApp");
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(camera()), HTLayoutRolePrimary);
            });
            request->setTransactionProvider([this](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
                slide = std::make_shared<HTLockScreenSlideUpToAppWorkspaceTransaction>(request);
                return slide;
            });
        });
        runUntilIdle();
        ASSERT_TRUE(slide);
        ASSERT_TRUE(slide->isRunning());
        ASSERT_TRUE(slide->isWaitingForMilestone(HTLockScreenSlideUpToAppWorkspaceTransaction::kGestureCompletedMilestone));
    }
    std::shared_ptr<HTSlideUpHeldLaunch> heldLaunch() const
    {
        return std::make_shared<HTSlideUpHeldLaunch>(workspace->createRequestWithOptions(0));
    }
    // The real activation of the camera, as the end of a successful slide hands it over.
    std::shared_ptr<HTWorkspaceTransaction> cameraLaunch() const
    {
        auto request = workspace->createRequestWithOptions(0);
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(camera()), HTLayoutRolePrimary);
        });
        return workspace->transactionForTransitionRequestDeactivatingAlerts(request);
    }
    // A launch under the lock screen mid-slide, then the end of the gesture: the final launch
    // handed over waits for the early one, and runs once it has completed.
    void slideWithEarlyLaunch(bool successful)
    {
        beginSlide();
        auto early = heldLaunch();
        slide->launchAppUnderLockScreenWithTransaction(early);
        runUntilIdle();
        EXPECT_TRUE(early->began);
        auto final = successful ? cameraLaunch() : nullptr;
        slide->noteGestureCompletedSuccessfullyCleanupTransaction(successful, final);
        runTransitions();
        EXPECT_EQ(slide->childTransactions(), std::vector<std::shared_ptr<GWTransaction>>{early});
        EXPECT_EQ(slide->isWaitingForMilestone(HTLockScreenSlideUpToAppWorkspaceTransaction::kLaunchCompletedMilestone),
                  successful);
        EXPECT_FALSE(slide->isComplete());
        early->satisfyMilestone("held");
        runTransitions();
        EXPECT_TRUE(early->isComplete());
        EXPECT_TRUE(slide->isComplete());
        if (final) {
            EXPECT_TRUE(final->isComplete());
        }
        // The early launch ended the layout transition for good: abandoning undoes nothing.
        EXPECT_EQ(frontIdentifier(), "com.varnel.camera");
    }
    static std::string frontIdentifier()
    {
        auto state = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
        auto element = state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr;
        return element ? element->identifier() : "";
    }
    std::shared_ptr<HTLockScreenSlideUpToAppWorkspaceTransaction> slide;
};

} // namespace

// The slide marks its applications as coming from the lock screen's corner, and holds the
// workspace until the gesture ends.
TEST_F(HTSlideUpTransactionTest, BeginsTheLayoutTransitionAndWaitsForTheGesture)
{
    beginSlide();
    EXPECT_TRUE(camera()->boolForActivationSetting(HTActivationSettingFromCarryover));
    EXPECT_TRUE(camera()->boolForActivationSetting(HTActivationSettingFromLockScreenBottomCorner));
    auto layout = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController();
    EXPECT_TRUE(layout->_isCurrentlyTransitioning());
    advance(10);
    runUntilIdle();
    EXPECT_FALSE(slide->isComplete());
    EXPECT_EQ(workspace->currentTransaction(), slide);
}

// Every way a gesture ends: slid back, the layout goes back and nothing runs; completed, the layout
// is the target's and a launch handed over runs as the only child; slaves commit once, whichever
// way it ended.
TEST_F(HTSlideUpTransactionTest, GestureEnds)
{
    struct Case {
        const char* name;
        bool successful, withLaunch;
        std::string front;
    };
    const Case cases[] = {
        {"slid back down", false, false, ""},
        {"completed without a launch", true, false, "com.varnel.camera"},
        {"completed with the launch", true, true, "com.varnel.camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginSlide();
        auto slaves = std::vector{std::make_shared<HTSlideUpCountingSlave>(), std::make_shared<HTSlideUpCountingSlave>()};
        for (const auto& slave : slaves)
            slide->addSlaveTransaction(slave);
        runUntilIdle();
        EXPECT_EQ(slaves[0]->commits, 0);
        EXPECT_EQ(slide->childTransactions().size(), slaves.size());
        auto launch = c.withLaunch ? cameraLaunch() : nullptr;
        slide->noteGestureCompletedSuccessfullyCleanupTransaction(c.successful, launch);
        EXPECT_TRUE(slide->isGestureCompleted());
        // The slaves have committed and gone; the launch handed over is the only child left.
        EXPECT_EQ(slide->childTransactions().size(), c.withLaunch ? 1u : 0u);
        runTransitions();
        EXPECT_TRUE(slide->isComplete());
        for (const auto& slave : slaves)
            EXPECT_EQ(slave->commits, 1);
        EXPECT_FALSE(HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->_isCurrentlyTransitioning());
        EXPECT_EQ(frontIdentifier(), c.front);
        EXPECT_THROW(slide->noteGestureCompletedSuccessfullyCleanupTransaction(true, nullptr), FNInternalInconsistencyException);
        if (!c.front.empty()) {
            workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
                request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                    context.setEntityForLayoutRole(nullptr, HTLayoutRolePrimary);
                });
            });
            runTransitions();
        }
        slide = nullptr;
    }
}

// A camera launched under the lock screen mid-slide, then the slide completes: the final
// activation starts only once the early launch has completed.
TEST_F(HTSlideUpTransactionTest, FinalLaunchWaitsForTheEarlyOne)
{
    slideWithEarlyLaunch(true);
    EXPECT_TRUE(camera()->isRunning());
}

// Abandoned after an early launch, the early launch still completes as a child and the layout
// stays the target's.
TEST_F(HTSlideUpTransactionTest, AbandonedAfterAnEarlyLaunch)
{
    slideWithEarlyLaunch(false);
}

// A home button forcing the home screen mid-slide (the car's, say) fails the slide: the layout
// goes back as it was, and the home screen's own transition runs.
TEST_F(HTSlideUpTransactionTest, FailedMidSlideGivesTheLayoutBack)
{
    beginSlide();
    HTWorkspaceForceActivateHearth();
    runTransitions();
    EXPECT_TRUE(slide->isFailed());
    EXPECT_FALSE(HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->_isCurrentlyTransitioning());
    EXPECT_EQ(frontIdentifier(), "");
    EXPECT_NE(workspace->currentTransaction(), slide);
    // The gesture's end, reported after, leaves the layout alone.
    slide->noteGestureCompletedSuccessfullyCleanupTransaction(false, nullptr);
    EXPECT_FALSE(HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->_isCurrentlyTransitioning());
}

// Before the transaction has begun neither end may be reported.
TEST_F(HTSlideUpTransactionTest, NotBegunIsAProgrammingError)
{
    auto unbegun = std::make_shared<HTLockScreenSlideUpToAppWorkspaceTransaction>(workspace->createRequestWithOptions(0));
    EXPECT_THROW(unbegun->noteGestureCompletedSuccessfullyCleanupTransaction(false, nullptr), FNInternalInconsistencyException);
    EXPECT_THROW(unbegun->launchAppUnderLockScreenWithTransaction(nullptr), FNInternalInconsistencyException);
}
