#include "lockscreen/HTBounceBehavior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A screen-sized item and its bounce, stepped by hand.
class HTBounceBehaviorTest : public testing::Test {
protected:
    // Steps at 60 Hz until the behaviour lets the animator stop (at most 10 s); the highest the
    // item's top rose above its resting place.
    double runToRest()
    {
        double highest = 0;
        for (int step = 0; step < 600 && !behavior->allowsAnimatorToStop(); ++step) {
            behavior->stepWithTimeInterval(PWDynamicAnimator::kStepInterval);
            highest = std::max(highest, static_cast<double>(item->translation()));
        }
        return highest;
    }
    void dragBy(double dy)
    {
        behavior->initiateInteractionFromPoint({100, 400});
        behavior->updateInteractionWithPoint({100, 400 + dy});
    }

    std::shared_ptr<HTBouncingItem> item = std::make_shared<HTBouncingItem>(FNRect::make(0, 0, 320, 568));
    std::shared_ptr<HTBounceBehavior> behavior = std::make_shared<HTBounceBehavior>(item);
};

// A plain bounce pushes up at 600 points per second; gravity 4 brings the item back onto the
// bottom boundary (45 points up at the peak), where it settles.
TEST_F(HTBounceBehaviorTest, BounceRisesAndSettlesOnTheBottomBoundary)
{
    behavior->bounce();
    EXPECT_DOUBLE_EQ(behavior->linearVelocity(), -600);
    const double highest = runToRest();
    EXPECT_NEAR(highest, 45, 1);
    EXPECT_TRUE(behavior->allowsAnimatorToStop());
    EXPECT_FALSE(behavior->isComplete());
    EXPECT_DOUBLE_EQ(item->center().y, 284);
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
        item = std::make_shared<HTBouncingItem>(FNRect::make(0, 0, 320, 568));
        behavior = std::make_shared<HTBounceBehavior>(item);
        behavior->setMinVelocityToAssist(100);
        behavior->setMaxVelocityToAssist(800);
        behavior->setMaxVelocityAssistance(400);
        dragBy(test.drag);
        behavior->finishInteractionWithVelocity({0, test.velocity});
        EXPECT_NEAR(behavior->linearVelocity(), test.pushed, 1e-6);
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
