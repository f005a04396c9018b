#include "animations/HTAnimationTestCase.h"

#include "animations/HTUIAnimationControllerGroup.h"
#include "animations/HTUISteppableAnimationControllerGroup.h"
#include "core/HTNotifications.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

class HTUIAnimationControllerGroupTest : public HTAnimationTestCase {};

// A stepped controller recording the fractions and finishes passed to it.
struct SteppedMember : HTManualAnimationController {
    SteppedMember() { enableSteppingWithAnimationSettings(GWAnimationSettings::settingsWithDuration(0.4)); }
    void setStepPercentage(float percentage) override
    {
        fractions.push_back(percentage);
        HTManualAnimationController::setStepPercentage(percentage);
    }
    void finishSteppingForwardToEnd() override { finishes.push_back("forward"); }
    void finishSteppingBackwardToStart() override { finishes.push_back("backward"); }
    std::vector<float> fractions;
    Events finishes;
};

} // namespace

// A null member and an animating one: the group animates (and holds the count), begins both as
// its children, and finishes only after the animating member; a later report changes nothing.
TEST_F(HTUIAnimationControllerGroupTest, FinishesAfterTheLastMember)
{
    auto null = std::make_shared<HTUIAnimationController>();
    auto animating = std::make_shared<HTManualAnimationController>();
    auto group = observed<HTUIAnimationControllerGroup>(std::vector<std::shared_ptr<HTUIAnimationController>>{null, animating});
    EXPECT_FALSE(animating->needsLYTransactionActivate());
    group->begin();
    EXPECT_TRUE(HTIsSignificantAnimationInProgress());
    EXPECT_EQ(null->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(animating->_animationState(), HTUIAnimationStateRunning);
    EXPECT_EQ(group->_animationState(), HTUIAnimationStateRunning);
    EXPECT_EQ(group->childTransactions(), std::vector<std::shared_ptr<GWTransaction>>{animating});
    animating->finish();
    EXPECT_EQ(group->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(observer_->events, (Events{"willBegin:YES", "didFinish", "didComplete"}));
    group->animationControllerDidFinishAnimation(animating);
    EXPECT_EQ(observer_->events.size(), 3u);
    EXPECT_FALSE(HTIsSignificantAnimationInProgress());
}

// A failed member counts as finished: the group still succeeds. Waiting follows the members.
TEST_F(HTUIAnimationControllerGroupTest, FailedMemberCountsAsFinished)
{
    auto held = std::make_shared<HTHeldTransaction>();
    auto waiting = std::make_shared<HTManualAnimationController>();
    waiting->initialDependencies = {held};
    auto group = std::make_shared<HTUIAnimationControllerGroup>();
    group->addAnimation(waiting);
    group->addAnimation(nullptr);
    EXPECT_EQ(group->animations().size(), 1u);
    group->begin();
    EXPECT_TRUE(group->waitingToStart());
    waiting->fail();
    EXPECT_FALSE(group->waitingToStart());
    EXPECT_EQ(group->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_TRUE(log_.contains("-[HTUIAnimationControllerGroup __noteAnimationDidTerminateWithSuccess:] Animation succeeded."));
}

// Members may be added only before the start; a group of null members does not animate.
TEST_F(HTUIAnimationControllerGroupTest, AddingAfterTheStartAsserts)
{
    auto group = observed<HTUIAnimationControllerGroup>(
        std::vector<std::shared_ptr<HTUIAnimationController>>{std::make_shared<HTUIAnimationController>()});
    group->begin();
    EXPECT_EQ(observer_->events.front(), "willBegin:NO");
    try {
        group->addAnimation(std::make_shared<HTUIAnimationController>());
        FAIL() << "no assertion";
    } catch (const FNInternalInconsistencyException& error) {
        EXPECT_STREQ(error.what(), "Cannot add an animation to an animation group that's already been started.");
    }
}

// A steppable group passes a new fraction and the finishes to every member in order; a fraction
// equal to the stored one (0 at first) is not passed on. Unstepped members are refused.
TEST_F(HTUIAnimationControllerGroupTest, SteppableGroupPassesFractionsOn)
{
    auto first = std::make_shared<SteppedMember>();
    auto second = std::make_shared<SteppedMember>();
    HTUISteppableAnimationControllerGroup group({first, second});
    group.setStepPercentage(0);
    group.setStepPercentage(0.3f);
    group.setStepPercentage(0.3f);
    EXPECT_EQ(first->fractions, std::vector<float>{0.3f});
    EXPECT_EQ(second->fractions, std::vector<float>{0.3f});
    EXPECT_FLOAT_EQ(group.stepPercentage(), 0.3f);
    EXPECT_TRUE(group.isStepped());
    group.finishSteppingBackwardToStart();
    EXPECT_EQ(first->finishes, Events{"backward"});
    EXPECT_EQ(second->finishes, Events{"backward"});

    auto plain = std::make_shared<HTManualAnimationController>();
    EXPECT_THROW(group.addAnimation(plain), FNInternalInconsistencyException);
    EXPECT_THROW(HTUISteppableAnimationControllerGroup({first, plain}), FNInternalInconsistencyException);
}

// Interrupting a running group cancels its running members, which are its children.
TEST_F(HTUIAnimationControllerGroupTest, InterruptionReachesRunningMembers)
{
    auto first = std::make_shared<HTManualAnimationController>();
    auto second = std::make_shared<HTManualAnimationController>();
    auto group = observed<HTUIAnimationControllerGroup>(std::vector<std::shared_ptr<HTUIAnimationController>>{first, second});
    group->begin();
    EXPECT_TRUE(group->interruptWithReason("gone"));
    for (const auto& member : {first, second}) {
        EXPECT_EQ(member->_animationState(), HTUIAnimationStateCleanedUp);
        EXPECT_EQ(member->hooks, (Events{"setup", "prepare", "start", "cancel", "cleanup"}));
    }
    EXPECT_EQ(group->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(observer_->events, (Events{"willBegin:YES", "didFinish", "didComplete"}));
}
