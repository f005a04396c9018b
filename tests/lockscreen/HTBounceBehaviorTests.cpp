#include "lockscreen/HTBounceBehavior.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWDynamicItemBehavior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The space the animator simulates: the screen the item fills.
struct HTBounceTestSpace : _PWDynamicReferenceSystem {
    FNRect bounds() const override { return FNRect::make(0, 0, 320, 568); }
};

// A screen-sized item and its bounce, run by the toolkit's animator on the virtual clock.
class HTBounceBehaviorTest : public testing::Test {
protected:
    HTBounceBehaviorTest() { animator->addBehavior(behavior); }
    ~HTBounceBehaviorTest() override
    {
        animator->removeAllBehaviors();
        FNRunLoopTesting::resetForTesting();
    }

    void step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            FNRunLoopTesting::advanceTimeForTesting(PWDynamicAnimator::kStepInterval);
    }
    // Runs until the animator pauses (at most 10 s); the highest the item's top rose above its
    // resting place.
    double runToRest()
    {
        double highest = 0;
        for (int steps = 0; steps < 600 && animator->isRunning(); ++steps) {
            step();
            highest = std::max(highest, static_cast<double>(item->translation()));
        }
        return highest;
    }
    void dragBy(double dy)
    {
        behavior->initiateInteractionFromPoint({100, 400});
        behavior->updateInteractionWithPoint({100, 400 + dy});
        step(2);
    }
    void remake()
    {
        animator->removeAllBehaviors();
        item = std::make_shared<HTBouncingItem>(FNRect::make(0, 0, 320, 568));
        behavior = std::make_shared<HTBounceBehavior>(item);
        animator->addBehavior(behavior);
    }

    FNVirtualClockScope clock;
    std::shared_ptr<PWDynamicAnimator> animator = std::make_shared<PWDynamicAnimator>(std::make_shared<HTBounceTestSpace>());
    std::shared_ptr<HTBouncingItem> item = std::make_shared<HTBouncingItem>(FNRect::make(0, 0, 320, 568));
    std::shared_ptr<HTBounceBehavior> behavior = std::make_shared<HTBounceBehavior>(item);
};

// A plain bounce pushes up at 600 points per second; gravity 4 brings the item back onto the
// bottom boundary (45 points up at the peak), where it rebounds lower by the elasticity each time
// until it settles, and the animator pauses.
TEST_F(HTBounceBehaviorTest, BounceRisesAndSettlesOnTheBottomBoundary)
{
    behavior->bounce();
    EXPECT_DOUBLE_EQ(behavior->linearVelocity(), -600);
    EXPECT_TRUE(animator->isRunning());
    std::vector<double> peaks;
    double previous = 0;
    bool rising = true;
    for (int steps = 0; steps < 600 && animator->isRunning(); ++steps) {
        step();
        const double now = item->translation();
        if (rising && now < previous)
            peaks.push_back(previous);
        rising = now > previous;
        previous = now;
    }
    ASSERT_GE(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0], 45, 3);
    // The rebound keeps 0.4 of the speed, so 0.16 of the height.
    EXPECT_NEAR(peaks[1], peaks[0] * 0.16, 2);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_TRUE(behavior->allowsAnimatorToStop());
    EXPECT_FALSE(behavior->isComplete());
    EXPECT_DOUBLE_EQ(item->center().y, 284);
}

// Friction slows an item sliding along the boundary it lands on; without friction it keeps its
// speed along it.
TEST_F(HTBounceBehaviorTest, FrictionSlowsAlongTheBoundary)
{
    for (const double friction : {0.0, 0.5}) {
        SCOPED_TRACE(friction);
        remake();
        behavior->setFriction(static_cast<float>(friction));
        behavior->bounce();
        // Sideways as well as up: the body carries both.
        auto body = PWDynamicItemBehavior::forItemInAnimator(item, *animator);
        body->addLinearVelocityForItem({100, 0}, *item);
        runToRest();
        const double sideways = body->linearVelocityForItem(*item).x;
        if (friction == 0)
            EXPECT_NEAR(sideways, 100, 1e-6);
        else
            EXPECT_LT(sideways, 100);
    }
}

// What a release pushes with: past midway, gravity goes and the item is thrown up at 1,600 points
// per second at least; before midway, a flick inside the assistance range is helped, one outside
// it is kept.
TEST_F(HTBounceBehaviorTest, ReleasePushesByPositionAndVelocity)
{
    const struct {
        const char* name;
        double drag;
        double velocity;
        double pushed;
        bool gravity;
    } cases[] = {
        {"slow flick past midway", -300, -100, -1600, false},
        {"fast flick past midway", -300, -2000, -2000, false},
        {"flick inside the assistance range", -142, -200, -200 - 0.75 * 400, true},
        {"flick below the assistance range", -142, -50, -50, true},
        {"flick above the assistance range", -142, -1000, -1000, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        remake();
        behavior->setMinVelocityToAssist(100);
        behavior->setMaxVelocityToAssist(800);
        behavior->setMaxVelocityAssistance(400);
        dragBy(test.drag);
        behavior->finishInteractionWithVelocity({0, test.velocity});
        EXPECT_NEAR(behavior->linearVelocity(), test.pushed, 1e-3);
        EXPECT_EQ(behavior->isGravityApplied(), test.gravity);
    }
}

// Thrown past midway, the item leaves the top of its frame and the motion completes.
TEST_F(HTBounceBehaviorTest, ThrowPastMidwayCompletes)
{
    dragBy(-300);
    behavior->finishInteraction();
    runToRest();
    EXPECT_TRUE(behavior->isComplete());
    EXPECT_LT(item->center().y, -284);
}

// The same boundary insets twice lay out the boundaries once; gravity turning up rebuilds them.
TEST_F(HTBounceBehaviorTest, BoundariesAreRebuiltOnlyOnChange)
{
    const int built = behavior->boundaryBuilds();
    behavior->setBoundaryInsets({-50, -1, 0, -1});
    behavior->setBoundaryInsets({-50, -1, 0, -1});
    EXPECT_EQ(behavior->boundaryBuilds(), built + 1);
    behavior->setGravity(2);
    EXPECT_EQ(behavior->boundaryBuilds(), built + 1);
    behavior->setGravity(-1);
    EXPECT_EQ(behavior->boundaryBuilds(), built + 2);
}

// The item reports how far above rest it is, scaled; new bounds move it without a report.
TEST_F(HTBounceBehaviorTest, BouncingItemTranslatesByItsMultiplier)
{
    std::vector<float> reported;
    item->setTranslateBlock([&](float translation) { reported.push_back(translation); });
    for (const float multiplier : {1.0F, 0.5F}) {
        item->setMultiplier(multiplier);
        item->setCenter({160, 274});
    }
    EXPECT_EQ(reported, (std::vector<float>{10, 5}));
    item->setBounds(FNRect::make(0, 0, 100, 100));
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_DOUBLE_EQ(item->center().y, 50);
}

} // namespace
