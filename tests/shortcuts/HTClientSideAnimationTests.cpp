#include "shortcuts/HTClientSideAnimation.h"

#include "foundation/FNClock.h"
#include "foundation/FNInvalidArgumentException.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Animations on the virtual clock, stepped by the real display link.
class HTClientSideAnimationTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (const auto& animation : started_)
            animation->stop();
    }
    std::shared_ptr<HTClientSideAnimation> animation(double duration, long frameInterval = 1)
    {
        auto animation = std::make_shared<HTClientSideAnimation>();
        animation->setDuration(duration);
        animation->setFrameInterval(frameInterval);
        animation->setApplier([this](float progress) { progress_.push_back(progress); });
        animation->setCompletion([this](bool finished) { completions_.push_back(finished); });
        started_.push_back(animation);
        return animation;
    }
    static unsigned linkInterval() { return _HTClientSideAnimationEngine::sharedEngine()->displayLinkFrameInterval(); }
    static void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    FNVirtualClockScope clock_;
    std::vector<std::shared_ptr<HTClientSideAnimation>> started_;
    std::vector<float> progress_;
    std::vector<bool> completions_;
};

// A duration of 0 applies 1.0 and completes inside start, never running and making no link.
TEST_F(HTClientSideAnimationTest, ZeroDurationEndsInsideStart)
{
    auto zero = animation(0);
    zero->setTimingFunctionFromAnimationCurve(1);
    zero->start();
    EXPECT_EQ(progress_, std::vector<float>{1.0f});
    EXPECT_EQ(completions_, std::vector<bool>{true});
    EXPECT_FALSE(zero->isRunning());
    EXPECT_EQ(linkInterval(), 0u);
}

// The link's frame interval is the greatest common divisor of the running animations' intervals,
// and the link goes when nothing runs.
TEST_F(HTClientSideAnimationTest, LinkIntervalIsTheCommonDivisor)
{
    struct Case {
        long first, second;
        unsigned link;
    };
    for (const Case& c : {Case{2, 3, 1}, Case{4, 6, 2}, Case{3, 3, 3}, Case{5, 1, 1}}) {
        auto first = animation(10, c.first);
        auto second = animation(10, c.second);
        first->start();
        second->start();
        EXPECT_EQ(linkInterval(), c.link) << c.first << ", " << c.second;
        first->stop();
        EXPECT_EQ(linkInterval(), static_cast<unsigned>(c.second));
        second->stop();
        EXPECT_EQ(linkInterval(), 0u);
    }
    // A change of a running animation's interval retunes the link.
    auto running = animation(10, 4);
    running->start();
    running->setFrameInterval(2);
    EXPECT_EQ(linkInterval(), 2u);
}

// A frame interval below 1 raises; the spring's duration cannot be set.
TEST_F(HTClientSideAnimationTest, InvalidArgumentsRaise)
{
    auto plain = animation(1);
    try {
        plain->setFrameInterval(0);
        ADD_FAILURE() << "no exception";
    } catch (const FNInvalidArgumentException& exception) {
        EXPECT_EQ(std::string(exception.what()), "_PWClientSideAnimation cannot have a frame interval less than 1");
    }
    EXPECT_EQ(plain->frameInterval(), 1);
    auto spring = HTSpringClientSideAnimation::criticallyDampedSpringAnimation();
    EXPECT_THROW(spring->setDuration(1), FNInvalidArgumentException);
}

// The animation counts as finished only once its elapsed time passes its duration: the step at
// the duration applies 1 and the completion comes with the step after.
TEST_F(HTClientSideAnimationTest, ElapsedEqualToDurationIsNotFinished)
{
    auto plain = animation(0.5);
    plain->_setStartTime(2.0);
    plain->_setLastFireTime(2.5);
    bool finished = true;
    plain->_getEffectiveElapsedTimeFinished(nullptr, &finished);
    EXPECT_FALSE(finished);
    plain->_setLastFireTime(2.5000001);
    plain->_getEffectiveElapsedTimeFinished(nullptr, &finished);
    EXPECT_TRUE(finished);

    auto stepped = animation(0.25);
    stepped->setTimingFunctionFromAnimationCurve(3);
    stepped->start();
    EXPECT_EQ(linkInterval(), 1u);
    advance(0.2);
    EXPECT_TRUE(completions_.empty());
    advance(0.2);
    ASSERT_EQ(completions_, std::vector<bool>{true});
    ASSERT_GE(progress_.size(), 15u);
    EXPECT_FLOAT_EQ(progress_.back(), 1.0f);
    EXPECT_FLOAT_EQ(progress_[progress_.size() - 2], 1.0f) << "the step at the end and the one after both apply 1";
    EXPECT_FALSE(stepped->isRunning());
    EXPECT_EQ(linkInterval(), 0u);
}

// Stopping calls the completion once with false; a second stop does nothing. An animation with
// frame interval 2 steps every other frame.
TEST_F(HTClientSideAnimationTest, StopAndFrameIntervals)
{
    auto slow = animation(10, 2);
    slow->start();
    advance(1.0);
    EXPECT_NEAR(static_cast<double>(progress_.size()), 30, 1);
    slow->stop();
    slow->stop();
    EXPECT_EQ(completions_, std::vector<bool>{false});
    const auto steps = progress_.size();
    advance(1.0);
    EXPECT_EQ(progress_.size(), steps);
}

// A spring's duration is the time until it stays within its epsilon of 1; a smaller epsilon takes
// longer, and the applier ends at the settled value.
TEST_F(HTClientSideAnimationTest, SpringDurationFollowsEpsilon)
{
    auto spring = HTSpringClientSideAnimation::criticallyDampedSpringAnimation();
    spring->setMass(0.3f);
    spring->setStiffness(250);
    spring->setDamping(50);
    const double duration = spring->duration();
    EXPECT_GT(duration, 0.5);
    EXPECT_LT(duration, 3.0);
    EXPECT_NEAR(spring->_solveForInput(1.0f), 1.0, 0.001);
    EXPECT_GT(std::abs(1 - spring->_solveForInput(0.9f)), 0.0);
    spring->setCompletionEpsilon(0.01);
    EXPECT_LT(spring->duration(), duration);

    // An underdamped spring overshoots, and the applier sees it.
    auto bouncy = std::make_shared<HTSpringClientSideAnimation>();
    bouncy->setMass(1);
    bouncy->setStiffness(300);
    bouncy->setDamping(5);
    float largest = 0;
    bouncy->setApplier([&largest](float progress) { largest = std::max(largest, progress); });
    bool done = false;
    bouncy->setCompletion([&done](bool finished) { done = finished; });
    bouncy->start();
    advance(bouncy->duration() + 0.1);
    EXPECT_TRUE(done);
    EXPECT_GT(largest, 1.0f);
}

} // namespace
