#include "compositing/LYKeyframeAnimation.h"

#include "compositing/LYAnimationDelegate.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTime.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct KeyframeStopRecorder : LYAnimationDelegate {
    std::vector<bool> stops;
    void animationDidStop(const std::shared_ptr<LYAnimation>&, bool finished) override { stops.push_back(finished); }
};

double numberAt(const LYKeyframeAnimation& animation, double fraction)
{
    return std::get<double>(*animation.keyframeValueAtFraction(fraction));
}

// Keyframes on a layer, on the virtual clock.
class LYKeyframeAnimationTest : public testing::Test {
protected:
    void TearDown() override { FNRunLoopTesting::resetForTesting(); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    FNVirtualClockScope clock_;
    std::shared_ptr<LYLayer> layer_ = std::make_shared<LYLayer>();
};

} // namespace

// The value at a fraction for each calculation mode, with and without key times.
TEST_F(LYKeyframeAnimationTest, ValuesFollowKeyTimesAndCalculationMode)
{
    struct Case {
        const char* mode;
        std::vector<double> keyTimes;
        double fraction;
        double value;
    };
    // Values 0, 10, 30.
    const std::vector<Case> cases = {
        {kLYAnimationLinear, {}, 0.0, 0},           {kLYAnimationLinear, {}, 0.25, 5},
        {kLYAnimationLinear, {}, 0.5, 10},          {kLYAnimationLinear, {}, 0.75, 20},
        {kLYAnimationLinear, {}, 1.0, 30},          {kLYAnimationLinear, {0, 0.8, 1}, 0.4, 5},
        {kLYAnimationLinear, {0, 0.8, 1}, 0.9, 20}, {kLYAnimationLinear, {0, 1}, 0.25, 5},
        {kLYAnimationDiscrete, {}, 0.3, 0},         {kLYAnimationDiscrete, {}, 0.34, 10},
        {kLYAnimationDiscrete, {}, 0.7, 30},        {kLYAnimationDiscrete, {0, 0.9, 1}, 0.85, 0},
        {kLYAnimationDiscrete, {}, 1.0, 30},        {kLYAnimationPaced, {0, 0.9, 1}, 1.0 / 3, 10},
        {kLYAnimationPaced, {}, 2.0 / 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.fraction << " with " << c.keyTimes.size() << " key times");
        LYKeyframeAnimation animation("zPosition");
        animation.setValues({0.0, 10.0, 30.0});
        animation.setKeyTimes(c.keyTimes);
        animation.setCalculationMode(c.mode);
        EXPECT_NEAR(numberAt(animation, c.fraction), c.value, 1e-9);
    }
}

// Cubic paced goes along a smooth curve through the values at an even speed: round a corner it
// leaves the straight lines (straight paced stays on them), equal steps of the fraction cover
// about equal ways, and it starts and ends on the first and last values and passes the middle one
// half-way (the path here is symmetric about it).
TEST_F(LYKeyframeAnimationTest, CubicPacedRunsEvenlyAlongASmoothPath)
{
    const auto pointAt = [](const LYKeyframeAnimation& animation, double fraction) {
        return std::get<FNPoint>(*animation.keyframeValueAtFraction(fraction));
    };
    for (const char* mode : {kLYAnimationPaced, kLYAnimationCubicPaced}) {
        SCOPED_TRACE(mode);
        const bool cubic = std::string(mode) == kLYAnimationCubicPaced;
        LYKeyframeAnimation animation("position");
        animation.setValues({FNPoint{0, 0}, FNPoint{100, 0}, FNPoint{100, 100}});
        animation.setKeyTimes({0, 0.1, 1});
        animation.setCalculationMode(mode);
        EXPECT_EQ(pointAt(animation, 0), (FNPoint{0, 0}));
        EXPECT_EQ(pointAt(animation, 1), (FNPoint{100, 100}));
        const FNPoint middle = pointAt(animation, 0.5);
        EXPECT_NEAR(middle.x, 100, 0.5);
        EXPECT_NEAR(middle.y, 0, 0.5);
        const FNPoint before = pointAt(animation, 0.4);
        EXPECT_EQ(std::fabs(before.y) > 1, cubic) << before.y;
        std::vector<double> steps;
        FNPoint last = pointAt(animation, 0);
        for (int i = 1; i <= 10; ++i) {
            const FNPoint next = pointAt(animation, i / 10.0);
            steps.push_back(std::hypot(next.x - last.x, next.y - last.y));
            last = next;
        }
        const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
        EXPECT_LT(*longest - *shortest, 0.15 * *longest);
    }
    // Numbers go the smooth way too: the dip and back of 0, -100, 0 is deepest half-way.
    LYKeyframeAnimation dip("zPosition");
    dip.setValues({0.0, -100.0, 0.0});
    dip.setCalculationMode(kLYAnimationCubicPaced);
    EXPECT_NEAR(numberAt(dip, 0.5), -100, 1e-6);
    EXPECT_GT(numberAt(dip, 0.25), -100);
    EXPECT_LT(numberAt(dip, 0.25), 0);
}

// An additive, endlessly repeating position animation with a begin time in the past runs at
// its phase and adds to the model position; the model position is unchanged and the
// animation never runs out.
TEST_F(LYKeyframeAnimationTest, AdditiveRepeatingPositionRunsAtItsPhase)
{
    layer_->setPosition({100, 200});
    auto delegate = std::make_shared<KeyframeStopRecorder>();
    auto animation = LYKeyframeAnimation::animationWithKeyPath(kLYLayerPositionKeyPath);
    animation->setValues({FNPoint{0, 0}, FNPoint{-1, 0}, FNPoint{-1, -1}, FNPoint{0, -1}, FNPoint{0, 0}});
    animation->setDuration(0.25);
    animation->setAdditive(true);
    animation->setRepeatCount(std::numeric_limits<float>::max());
    animation->setRemovedOnCompletion(false);
    animation->setDelegate(delegate);
    // The layer's local time is the media time; a begin time 0.05 s after a cycle boundary puts
    // the animation 0.05 s behind it.
    const double now = LYCurrentMediaTime();
    animation->setBeginTime(std::floor(now / 0.25) * 0.25 + 0.05);
    layer_->addAnimationForKey(animation, "jiggle");
    const double phase = std::fmod(now - animation->beginTime() + 0.25, 0.25);

    // Step to a quarter of the cycle: the second keyframe.
    advance(0.0625 - phase + 0.25);
    EXPECT_NEAR(layer_->presentationPosition().x, 99, 1e-9);
    EXPECT_NEAR(layer_->presentationPosition().y, 200, 1e-9);
    // Three eighths: half-way between the second and third.
    EXPECT_NEAR(layer_->presentationPosition(LYCurrentMediaTime() + 0.03125).y, 199.5, 1e-9);
    EXPECT_NEAR(layer_->presentationValueForKeyPath(kLYLayerPositionYKeyPath, LYCurrentMediaTime() + 0.03125),
                199.5, 1e-9);
    // Many cycles later it is still running, and the model stayed.
    advance(1000);
    EXPECT_EQ(layer_->animationKeys(), std::vector<std::string>{"jiggle"});
    EXPECT_EQ(layer_->position(), (FNPoint{100, 200}));
    EXPECT_TRUE(delegate->stops.empty());
}

// A rotation through the z value function, added over the model transform: the turn applies
// first, then the model's scale.
TEST_F(LYKeyframeAnimationTest, RotationValueFunctionAddsOverTheModelTransform)
{
    layer_->setTransform(LYTransform3D::scale(2, 2));
    auto animation = LYKeyframeAnimation::animationWithKeyPath(kLYLayerTransformKeyPath);
    animation->setValueFunction(kLYValueFunctionRotateZ);
    animation->setValues({-0.5, 0.5, -0.5});
    animation->setDuration(1);
    animation->setAdditive(true);
    layer_->addAnimationForKey(animation, "turn");
    advance(0.5);
    const FNAffineTransform shown = layer_->presentationTransform().affine();
    const FNAffineTransform wanted = FNAffineTransform::rotation(0.5).concatenating(FNAffineTransform::scale(2, 2));
    EXPECT_NEAR(shown.a, wanted.a, 1e-9);
    EXPECT_NEAR(shown.b, wanted.b, 1e-9);
    EXPECT_NEAR(shown.c, wanted.c, 1e-9);
    EXPECT_NEAR(shown.d, wanted.d, 1e-9);
    // Once run out and removed, the model shows.
    advance(0.6);
    EXPECT_TRUE(layer_->animationKeys().empty());
    EXPECT_EQ(layer_->presentationTransform(), LYTransform3D::scale(2, 2));
}

// A fractional repeat count ends part-way through the last cycle and holds that value when kept;
// the delegate hears of the end once, at the end of all repetitions.
TEST_F(LYKeyframeAnimationTest, FractionalRepeatEndsPartWay)
{
    auto delegate = std::make_shared<KeyframeStopRecorder>();
    auto animation = LYKeyframeAnimation::animationWithKeyPath(kLYLayerOpacityKeyPath);
    animation->setValues({0.0, 1.0});
    animation->setDuration(1);
    animation->setRepeatCount(2.5);
    animation->setRemovedOnCompletion(false);
    animation->setDelegate(delegate);
    layer_->addAnimationForKey(animation, "fade");
    advance(1.25);
    EXPECT_NEAR(layer_->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.25, 1e-9);
    advance(1.2);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(delegate->stops.empty());
    advance(0.1);
    EXPECT_EQ(delegate->stops, std::vector<bool>{true});
    EXPECT_NEAR(layer_->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.5, 1e-9);
}
