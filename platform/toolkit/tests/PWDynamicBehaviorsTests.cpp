/*
 * Drives a dynamic animator on a virtual clock, one step interval at a time, and checks how
 * gravity, collision and body properties move an item. In the fixture three behaviours share one
 * item; the animator moves it through setCenter, so the tests read its centre straight back. The
 * last test builds its own animator to check behaviours nested in a parent. Both set-ups take the
 * behaviours off the animator before resetting the run loop.
 */
#include "toolkit/PWCollisionBehavior.h"
#include "toolkit/PWDynamicAnimator.h"
#include "toolkit/PWDynamicItemBehavior.h"
#include "toolkit/PWGravityBehavior.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct PWTestSpace : _PWDynamicReferenceSystem {
    FNRect bounds() const override { return FNRect::make(0, 0, 400, 400); }
};

// The bounds are 20 points square, so the edges lie 10 points from the centre: touching the floor
// at y 300 or the wall at x 300 puts the centre at 290.
struct PWTestItem : PWDynamicItem {
    FNPoint centre{100, 100};
    FNPoint center() const override { return centre; }
    void setCenter(FNPoint point) override { centre = point; }
    FNRect bounds() const override { return FNRect::make(0, 0, 20, 20); }
};

// A 20-point square in a 400-point box, with a floor at y 300 and a wall at x 300.
class PWDynamicBehaviorsTest : public testing::Test {
protected:
    PWDynamicBehaviorsTest()
    {
        collision->addBoundaryWithIdentifierFromPointToPoint("floor", {0, 300}, {400, 300});
        collision->addBoundaryWithIdentifierFromPointToPoint("wall", {300, 0}, {300, 400});
        body->setElasticity(0.5);
        animator->addBehavior(gravity);
        animator->addBehavior(collision);
        animator->addBehavior(body);
    }
    ~PWDynamicBehaviorsTest() override
    {
        // Runs while the clock scope still exists, since members are destroyed after this body.
        animator->removeAllBehaviors();
        FNRunLoopTesting::resetForTesting();
    }
    void runFor(double seconds)
    {
        // Stops early once the animator pauses, so less time than asked may pass.
        for (double t = 0; t < seconds && animator->isRunning(); t += PWDynamicAnimator::kStepInterval)
            FNRunLoopTesting::advanceTimeForTesting(PWDynamicAnimator::kStepInterval);
    }

    // Declared first so that the virtual clock is in place before the animator is made and
    // outlives it. The item likewise precedes the behaviours whose initializers use it.
    FNVirtualClockScope clock;
    std::shared_ptr<PWTestItem> item = std::make_shared<PWTestItem>();
    std::shared_ptr<PWDynamicAnimator> animator = std::make_shared<PWDynamicAnimator>(std::make_shared<PWTestSpace>());
    std::shared_ptr<PWGravityBehavior> gravity = std::make_shared<PWGravityBehavior>(std::vector<std::shared_ptr<PWDynamicItem>>{item});
    std::shared_ptr<PWCollisionBehavior> collision = std::make_shared<PWCollisionBehavior>(std::vector<std::shared_ptr<PWDynamicItem>>{item});
    std::shared_ptr<PWDynamicItemBehavior> body = std::make_shared<PWDynamicItemBehavior>(std::vector<std::shared_ptr<PWDynamicItem>>{item});
};

// Dropped, the item falls onto the floor, never passes it, comes to rest on it and the animator
// pauses; a push wakes it again.
TEST_F(PWDynamicBehaviorsTest, FallsOntoTheFloorAndRests)
{
    EXPECT_TRUE(animator->isRunning());
    double lowest = 0;
    for (double t = 0; t < 5 && animator->isRunning(); t += PWDynamicAnimator::kStepInterval) {
        FNRunLoopTesting::advanceTimeForTesting(PWDynamicAnimator::kStepInterval);
        // Y grows downwards, so the lowest point reached is the largest y; a step that sank into
        // the floor would show here even if later corrected.
        lowest = std::max(lowest, item->centre.y);
    }
    EXPECT_FALSE(animator->isRunning());
    EXPECT_DOUBLE_EQ(lowest, 290);
    EXPECT_DOUBLE_EQ(item->centre.y, 290);
    EXPECT_TRUE(body->isItemResting(*item));
    body->addLinearVelocityForItem({0, -300}, *item);
    EXPECT_TRUE(animator->isRunning());
    runFor(0.05);
    EXPECT_LT(item->centre.y, 290);
}

// Thrown at the wall without gravity, the item stops at it and comes back at half its speed;
// unknown segments (neither across nor along) are refused.
TEST_F(PWDynamicBehaviorsTest, ReboundsOffTheWallByTheElasticity)
{
    gravity->setGravityDirection({0, 0});
    body->addLinearVelocityForItem({600, 0}, *item);
    // At 600 the 190 points to the wall take about 0.32 s, which leaves time to rebound within the
    // half second; elasticity 0.5 turns 600 into -300.
    runFor(0.5);
    EXPECT_LE(item->centre.x, 290);
    EXPECT_NEAR(body->linearVelocityForItem(*item).x, -300, 1e-9);
    EXPECT_FALSE(collision->addBoundaryWithIdentifierFromPointToPoint("slope", {0, 0}, {100, 100}));
    EXPECT_EQ(collision->boundaryIdentifiers(), (std::vector<std::string>{"floor", "wall"}));
}

// Behaviours made of children: the children step with their parent and find the parent's body.
TEST(PWDynamicBehaviorChildrenTest, ChildrenStepWithTheirParent)
{
    FNVirtualClockScope clock;
    struct Parent : PWDynamicBehavior {
        int steps = 0;
        void stepWithTimeInterval(double) override { ++steps; }
        // Goes inactive after three steps, which pauses the animator although the item is still
        // falling with nothing beneath it.
        bool isActive() const override { return steps < 3; }
    };
    auto item = std::make_shared<PWTestItem>();
    auto animator = std::make_shared<PWDynamicAnimator>(std::make_shared<PWTestSpace>());
    auto parent = std::make_shared<Parent>();
    auto body = std::make_shared<PWDynamicItemBehavior>(std::vector<std::shared_ptr<PWDynamicItem>>{item});
    parent->addChildBehavior(std::make_shared<PWGravityBehavior>(std::vector<std::shared_ptr<PWDynamicItem>>{item}));
    parent->addChildBehavior(body);
    animator->addBehavior(parent);
    // The body was added to the parent, not to the animator, yet the lookup must find it.
    EXPECT_EQ(PWDynamicItemBehavior::forItemInAnimator(item, *animator), body);
    for (int step = 0; step < 10; ++step)
        FNRunLoopTesting::advanceTimeForTesting(PWDynamicAnimator::kStepInterval);
    EXPECT_EQ(parent->steps, 3);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_GT(item->centre.y, 100);
    animator->removeAllBehaviors();
    // Removing the parent must detach its children too.
    EXPECT_EQ(body->dynamicAnimator(), nullptr);
    FNRunLoopTesting::resetForTesting();
}

} // namespace
