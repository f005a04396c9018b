#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

struct ValueAnimationCase {
    double start;
    double velocity;
    double target;
    int boundaryType;
};

class _PWDynamicValueAnimationTest : public testing::TestWithParam<ValueAnimationCase> {
protected:
    ~_PWDynamicValueAnimationTest() override { FNRunLoopTesting::resetForTesting(); }
    FNVirtualClockScope clock_;
};

} // namespace

// A value pulled to a boundary at its target comes to rest there, without ever passing it once
// it has been on its side, and its completion runs once; every step is applied on the clock.
TEST_P(_PWDynamicValueAnimationTest, RestsAtTheBoundaryWithoutPassingIt)
{
    const auto c = GetParam();
    auto animation = std::make_shared<_PWDynamicValueAnimation>(c.start, c.velocity, PWDynamicAnimationUnitSizeTranslation);
    animation->setActiveValues({{c.target, c.boundaryType, 0}, {c.target, _PWDynamicAnimationActiveValue::Pull, 0.01}});
    std::vector<double> values;
    int completions = 0;
    animation->runWithApplierCompletion([&](double value, double) { values.push_back(value); }, [&] { ++completions; });
    FNRunLoopTesting::advanceTimeForTesting(0.05);
    EXPECT_FALSE(values.empty());
    FNRunLoopTesting::advanceTimeForTesting(_PWDynamicValueAnimation::kMaximumDuration);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(animation->isRunning());
    ASSERT_FALSE(values.empty());
    EXPECT_DOUBLE_EQ(values.back(), c.target);
    bool inside = c.boundaryType == _PWDynamicAnimationActiveValue::UpperBoundary ? c.start <= c.target : c.start >= c.target;
    for (double value : values) {
        const bool allowed = c.boundaryType == _PWDynamicAnimationActiveValue::UpperBoundary ? value <= c.target : value >= c.target;
        if (inside) {
            EXPECT_TRUE(allowed) << value;
        }
        inside = inside || allowed;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, _PWDynamicValueAnimationTest,
                         testing::Values(ValueAnimationCase{-20, 50, 50, _PWDynamicAnimationActiveValue::UpperBoundary},
                                         ValueAnimationCase{30, -80, 50, _PWDynamicAnimationActiveValue::UpperBoundary},
                                         ValueAnimationCase{80, 0, 50, _PWDynamicAnimationActiveValue::UpperBoundary},
                                         ValueAnimationCase{30, -120, -80, _PWDynamicAnimationActiveValue::LowerBoundary},
                                         ValueAnimationCase{0, 0, -80, _PWDynamicAnimationActiveValue::LowerBoundary},
                                         ValueAnimationCase{-100, 0, -80, _PWDynamicAnimationActiveValue::LowerBoundary}), TSParamName());

// A stopped animation neither steps again nor completes.
TEST(_PWDynamicValueAnimationStopTest, StoppedNeverCompletes)
{
    FNVirtualClockScope clock;
    auto animation = std::make_shared<_PWDynamicValueAnimation>(0, 0, 1);
    animation->setActiveValues({{50, _PWDynamicAnimationActiveValue::Pull, 0.01}});
    int steps = 0;
    int completions = 0;
    animation->runWithApplierCompletion([&](double, double) { ++steps; }, [&] { ++completions; });
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    animation->stop();
    const int before = steps;
    FNRunLoopTesting::advanceTimeForTesting(5);
    EXPECT_EQ(steps, before);
    EXPECT_EQ(completions, 0);
    FNRunLoopTesting::resetForTesting();
}

// A value following a spring takes the spring's exact course, whatever the step: the stiff,
// overdamped slide of 3/10000/500 goes from 1 to 0 without passing it and rests within half a
// second; an underdamped one overshoots first. Each completes once, at its target.
TEST(_PWDynamicValueAnimationSpringTest, FollowsTheSpringsCourseTable)
{
    struct Case {
        double mass, stiffness, damping;
        bool overshoots;
        double restsBefore;
    };
    const Case cases[] = {{3, 10000, 500, false, 0.5}, {1, 200, 2 * std::sqrt(200.0), false, 1.0}, {1, 300, 6, true, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damping);
        FNVirtualClockScope clock;
        auto animation = std::make_shared<_PWDynamicValueAnimation>(1.0, 0.0, 1.0);
        animation->matchSpringWithMassStiffnessDampingTarget(c.mass, c.stiffness, c.damping, 0);
        EXPECT_TRUE(animation->matchesSpring());
        std::vector<double> values;
        int completions = 0;
        double completedAt = -1;
        animation->runWithApplierCompletion([&](double value, double) { values.push_back(value); },
                                            [&] {
                                                ++completions;
                                                completedAt = FNClock::current().uptime();
                                            });
        const double started = FNClock::current().uptime();
        FNRunLoopTesting::advanceTimeForTesting(_PWDynamicValueAnimation::kMaximumDuration + 0.1);
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(values.back(), 0);
        EXPECT_LT(completedAt - started, c.restsBefore);
        const bool passed = std::any_of(values.begin(), values.end(), [](double value) { return value < -1e-6; });
        EXPECT_EQ(passed, c.overshoots);
        FNRunLoopTesting::resetForTesting();
    }
}

// A value thrown with nothing acting on it but a deceleration that keeps 97% of its speed each
// step glides the speed's geometric sum and stops there; pulled to a boundary at its target it is
// caught there, never passing it, long before the longest run.
TEST(_PWDynamicValueAnimationDecelerationTest, DecelerationSlowsAThrownValue)
{
    FNVirtualClockScope clock;
    struct Case {
        const char* name;
        std::vector<_PWDynamicAnimationActiveValue> active;
        double rest;
        double within;
    };
    const Case cases[] = {
        {"thrown", {}, -450.0 / 60 * 0.97 / 0.03, _PWDynamicValueAnimation::kMaximumDuration + 0.1},
        {"pulled to its boundary",
         {{-480, _PWDynamicAnimationActiveValue::Pull, 0.3}, {-480, _PWDynamicAnimationActiveValue::LowerBoundary, 0}},
         -480,
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto animation = std::make_shared<_PWDynamicValueAnimation>(0, -450, PWDynamicAnimationUnitSizeTranslation);
        animation->setActiveValues(c.active);
        animation->setDecelerationFactor(0.97);
        std::vector<double> values;
        bool completed = false;
        animation->runWithApplierCompletion([&](double value, double) { values.push_back(value); }, [&] { completed = true; });
        FNRunLoopTesting::advanceTimeForTesting(c.within);
        EXPECT_TRUE(completed);
        ASSERT_FALSE(values.empty());
        EXPECT_NEAR(values.back(), c.rest, 2);
        EXPECT_GE(*std::min_element(values.begin(), values.end()), c.rest - 2);
    }
    FNRunLoopTesting::resetForTesting();
}

// A lone pull with nothing to catch the value decays to its place: let go from half-way, still or
// moving slowly away or towards it, the value closes in without swinging past, its steps shrinking
// as it arrives, and rests there well within a second.
TEST(_PWDynamicValueAnimationDecelerationTest, ALonePullDecaysToItsPlace)
{
    const double unit = 1.0 / 568;
    for (const double velocity : {0.0, 0.2, -0.2}) {
        SCOPED_TRACE(velocity);
        FNVirtualClockScope clock;
        auto animation = std::make_shared<_PWDynamicValueAnimation>(0.5, velocity, unit);
        animation->setActiveValues({{0, _PWDynamicAnimationActiveValue::Pull, 0.3}});
        animation->setFriction(0);
        animation->setDecelerationFactor(0.97);
        std::vector<double> values{0.5};
        bool completed = false;
        animation->runWithApplierCompletion([&](double value, double) { values.push_back(value); }, [&] { completed = true; });
        FNRunLoopTesting::advanceTimeForTesting(0.6);
        EXPECT_TRUE(completed);
        ASSERT_GT(values.size(), 3u);
        EXPECT_EQ(values.back(), 0);
        EXPECT_GE(*std::min_element(values.begin(), values.end()), -unit) << "no swing past its place";
        EXPECT_LT(std::fabs(values[values.size() - 2]), 2 * unit) << "it arrives slowly, not caught at speed";
        FNRunLoopTesting::resetForTesting();
    }
}
