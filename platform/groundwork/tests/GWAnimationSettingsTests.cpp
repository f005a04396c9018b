#include "compositing/LYAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTime.h"
#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Settling times against a fine-step numerical integration of the spring's equation (steps of
// 2 microseconds), across critical, over- and underdamped springs: the last time the distance from
// rest is past a given tolerance, or, with the default one, the distance or the speed.
TEST(GWSpringAnimationSettings, SettlingDurationsMatchTheSpringsMotion)
{
    const struct {
        double mass, stiffness, damping, epsilon, duration;
    } cases[] = {
        {1, 1, 2, 6 * std::exp(-5.0), 5.0},       // critical: (1 + t) e^-t
        {2, 700, 600, 0.001, 5.901169970463412},  // overdamped
        {2, 700, 600, 0, 0.730112},               // no epsilon: half a unit, and half a unit per second
        {4, 1000, 500, 0, 0.698138},              // the launch morph, settled by its speed
        {1, 1000, 500, 0.04, 1.6049863258383208}, // overdamped
        {0.1, 600, 800, 0.1, 3.069950624710916},  // far overdamped
        {0.1, 600, 800, 0, 0.924234},             // far overdamped, the default tolerance
        {6, 600, 800, 0.001, 9.165801668141414},  // overdamped, heavy
        {1, 100, 2, 0.001, 6.703436537764884},    // underdamped, many swings
        {1, 100, 2, 0, 3.000692},                 // underdamped, the default tolerance
        {1, 1000, 10, 0.01, 0.9180651579093817},  // underdamped, fast
        {1, 1000, 10, 0, 0.777212},               // underdamped, fast, settled by its speed
    };
    for (const auto& c : cases) {
        const double duration = GWSpringAnimationSettings::settlingDurationForMassStiffnessDampingEpsilon(
            c.mass, c.stiffness, c.damping, c.epsilon);
        EXPECT_NEAR(duration, c.duration, 1e-5) << c.mass << "/" << c.stiffness << "/" << c.damping << " " << c.epsilon;
        auto spring = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
            c.mass, c.stiffness, c.damping, c.epsilon, 0, nullptr);
        EXPECT_EQ(spring->duration(), duration);
        const double epsilon = c.epsilon > 0 ? c.epsilon : GWSpringAnimationSettings::kDefaultEpsilon;
        EXPECT_LE(std::fabs(spring->displacementAtTime(duration)), epsilon + 1e-9);
    }
}

// A spring let go already moving (a throw carried on) against a fine-step integration of its
// equation: it leaves at the given speed, and settles when its motion says, not as from rest.
TEST(GWSpringAnimationSettings, ASpringLetGoMovingFollowsItsMotion)
{
    const struct {
        const char* name;
        double mass, stiffness, damping, epsilon, velocity;
    } cases[] = {
        {"critical, thrown towards rest", 1, 100, 20, 0.001, 8},
        {"critical, thrown away", 1, 100, 20, 0.001, -8},
        {"overdamped, thrown past rest", 3, 800, 300, 0.01, 40},
        {"underdamped, the switcher's spring", 3, 800, 75, 0, 5},
        {"underdamped, thrown away", 1, 1000, 10, 0.01, -3},
        {"underdamped, the default tolerance", 1, 100, 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto spring = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonInitialVelocityDelayTimingFunction(
            c.mass, c.stiffness, c.damping, c.epsilon, c.velocity, 0, nullptr);
        EXPECT_EQ(spring->initialVelocity(), c.velocity);
        // Runge-Kutta steps of 2 microseconds, noting the last moment the motion was past the tolerance.
        const bool boundsSpeed = c.epsilon <= 0;
        const double epsilon = boundsSpeed ? GWSpringAnimationSettings::kDefaultEpsilon : c.epsilon;
        const auto acceleration = [&](double x, double v) { return -(c.stiffness * x + c.damping * v) / c.mass; };
        constexpr double kStep = 2e-6;
        double x = 1, v = -c.velocity, last = 0, worst = 0;
        for (double t = 0; t < 20; t += kStep) {
            if (std::fabs(x) > epsilon || (boundsSpeed && std::fabs(v) > epsilon))
                last = t;
            if (t > 0 && t < 0.5)
                worst = std::max(worst, std::fabs(spring->displacementAtTime(t) - x));
            const double k1x = v, k1v = acceleration(x, v);
            const double k2x = v + kStep / 2 * k1v, k2v = acceleration(x + kStep / 2 * k1x, v + kStep / 2 * k1v);
            const double k3x = v + kStep / 2 * k2v, k3v = acceleration(x + kStep / 2 * k2x, v + kStep / 2 * k2v);
            const double k4x = v + kStep * k3v, k4v = acceleration(x + kStep * k3x, v + kStep * k3v);
            x += kStep / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
            v += kStep / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        }
        EXPECT_LT(worst, 1e-6) << "the motion itself";
        EXPECT_NEAR(spring->duration(), last, 1e-4);
        EXPECT_NEAR(spring->duration(),
                    GWSpringAnimationSettings::settlingDurationForMassStiffnessDampingEpsilon(c.mass, c.stiffness, c.damping,
                                                                                              c.epsilon, c.velocity),
                    1e-12);
        // Slowed down, the same motion is stretched, throw and all.
        EXPECT_NEAR(spring->settingsSlowedDownByFactor(3)->duration(), 3 * spring->duration(), 1e-6);
        // The animated value arrives as the mass settles.
        EXPECT_DOUBLE_EQ(spring->progressAtTime(spring->duration()), 1);
    }
    // A throw that is not a number lets the mass go at rest.
    auto rest = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(3, 800, 75, 0, 0, nullptr);
    auto nan = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonInitialVelocityDelayTimingFunction(
        3, 800, 75, 0, std::nan(""), 0, nullptr);
    EXPECT_EQ(nan->duration(), rest->duration());
    EXPECT_TRUE(nan->isEqual(rest.get()));
}

// Springs that cannot move settle at once; one without damping never does.
TEST(GWSpringAnimationSettings, DegenerateSprings)
{
    const struct {
        double mass, stiffness, damping, epsilon, duration;
    } cases[] = {
        {0, 1000, 500, 0, 0},
        {1, 0, 500, 0, 0},
        {1, 1000, 500, 1, 0},
        {1, 1000, 0, 0.01, std::numeric_limits<double>::infinity()},
        {std::nan(""), 1000, 500, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GWSpringAnimationSettings::settlingDurationForMassStiffnessDampingEpsilon(c.mass, c.stiffness, c.damping,
                                                                                            c.epsilon),
                  c.duration)
            << c.mass << "/" << c.stiffness << "/" << c.damping << " " << c.epsilon;
}

// Slowing down stretches time: a basic animation's delay and duration, a spring's settling time
// and delay, the pace kept.
TEST(GWAnimationSettings, SlowingDownStretchesTime)
{
    auto pace = LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseIn);
    auto basic = GWAnimationSettings::settingsWithDurationDelayTimingFunction(0.3, 0.1, pace)->settingsSlowedDownByFactor(4);
    EXPECT_DOUBLE_EQ(basic->duration(), 1.2);
    EXPECT_DOUBLE_EQ(basic->delay(), 0.4);
    EXPECT_EQ(basic->timingFunction(), pace);
    auto spring = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(1, 100, 2, 0, 0.05, pace);
    auto slow = spring->settingsSlowedDownByFactor(4);
    EXPECT_TRUE(slow->isSpringAnimation());
    EXPECT_NEAR(slow->duration(), 4 * spring->duration(), 1e-9);
    EXPECT_DOUBLE_EQ(slow->delay(), 0.2);
    EXPECT_FALSE(slow->isEqual(spring.get()));
    EXPECT_TRUE(spring->isEqual(spring->settingsSlowedDownByFactor(1).get()));
}

class GWUIAnimationFactoryTest : public testing::Test {
protected:
    ~GWUIAnimationFactoryTest() override { GWUIAnimationFactory::setGlobalSlowDownFactor(1); }
    FNVirtualClockScope clock_;
};

// The changes apply at once; the completion runs once, after the delays and the duration, which
// the global factor stretches.
TEST_F(GWUIAnimationFactoryTest, CompletesAfterTheSlowedDownAnimation)
{
    const struct {
        double factor, finishesAfter;
    } cases[] = {{1, 0.45}, {2, 0.9}};
    for (const auto& c : cases) {
        GWUIAnimationFactory::setGlobalSlowDownFactor(c.factor);
        auto factory = GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(0.3, 0.1, nullptr);
        EXPECT_DOUBLE_EQ(factory->duration(), 0.3 * c.factor);
        bool changed = false;
        std::vector<bool> completions;
        GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
            factory, 0.05, [&] { changed = true; }, [&](bool finished) { completions.push_back(finished); });
        EXPECT_TRUE(changed);
        FNRunLoopTesting::advanceTimeForTesting(c.finishesAfter - 0.001);
        EXPECT_TRUE(completions.empty()) << c.factor;
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(completions, std::vector<bool>{true}) << c.factor;
    }
}

// What a layer shows while a factory's changes run: the old value through both delays (stretched
// by the global factor), then the curve's pace; a spring moves as 1 - x(t) of its overdamped
// motion, x(t) = (r2 e^(r1 t) - r1 e^(r2 t)) / (r2 - r1) with r = -c/2m ± sqrt((c/2m)^2 - k/m),
// over 1 - x(T) at its settling time T (0.698138 s, x(T) = 0.245935), so it arrives without a jump;
// no factory, or one without time, shows the change at once.
TEST_F(GWUIAnimationFactoryTest, LayersShowTheChangePartWay)
{
    auto layer = std::make_shared<LYLayer>();
    auto easeIn = LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseIn);
    GWUIAnimationFactory::setGlobalSlowDownFactor(2);
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayActions(
        GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(0.2, 0.05, easeIn), 0.05,
        [&] { layer->setPosition({100, 0}); });
    GWUIAnimationFactory::setGlobalSlowDownFactor(1);
    EXPECT_EQ(layer->position(), (FNPoint{100, 0}));
    FNRunLoopTesting::advanceTimeForTesting(0.19);
    EXPECT_DOUBLE_EQ(layer->presentationPosition().x, 0);
    // Delays 0.2 s, duration 0.4 s: half-way at 0.4 s, where the ease-in curve gives 0.315357.
    FNRunLoopTesting::advanceTimeForTesting(0.21);
    EXPECT_NEAR(layer->presentationPosition().x, 31.5357, 1e-3);

    auto swap = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(4, 1000, 500, 0, 0, easeIn);
    const double start = LYCurrentMediaTime();
    GWUIAnimationFactory::animateWithSettingsActions(swap, [&] { layer->setOpacity(0); });
    const struct {
        double time, moved;
    } rows[] = {{0.1, 0.225781}, {0.25, 0.515008}, {0.5, 0.838216}};
    for (const auto& row : rows) {
        FNRunLoopTesting::advanceTimeForTesting(start + row.time - LYCurrentMediaTime());
        EXPECT_NEAR(layer->presentationOpacity(), 1 - row.moved, 1e-5) << row.time;
    }
    FNRunLoopTesting::advanceTimeForTesting(swap->duration());
    EXPECT_DOUBLE_EQ(layer->presentationOpacity(), 0);
    EXPECT_TRUE(layer->animationKeys().empty());

    GWUIAnimationFactory::animateWithFactoryActions(nullptr, [&] { layer->setOpacity(0.5); });
    GWUIAnimationFactory::animateWithSettingsActions(GWAnimationSettings::settingsWithDuration(0),
                                                     [&] { layer->setPosition({7, 7}); });
    EXPECT_DOUBLE_EQ(layer->presentationOpacity(), 0.5);
    EXPECT_EQ(layer->presentationPosition(), (FNPoint{7, 7}));

    // A spring without damping never settles: its change shows at once rather than never.
    FNLogCapture log;
    auto endless = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(1, 100, 0, 0, 0, nullptr);
    GWUIAnimationFactory::animateWithSettingsActionsCompletion(endless, [&] { layer->setOpacity(1); }, [](bool) {});
    EXPECT_DOUBLE_EQ(layer->presentationOpacity(), 1);
}

// Without a factory, or with no time to take, the completion still runs, on the next turn.
TEST_F(GWUIAnimationFactoryTest, ImmediateAnimationsStillComplete)
{
    int completions = 0;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(nullptr, nullptr, [&](bool) { ++completions; });
    GWUIAnimationFactory::animateWithSettingsActionsCompletion(GWAnimationSettings::settingsWithDuration(0), nullptr,
                                                               [&](bool) { ++completions; });
    EXPECT_EQ(completions, 0);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(completions, 2);
}

// A factor that is not a positive number is refused and the old one stays.
TEST_F(GWUIAnimationFactoryTest, RefusesBadSlowDownFactors)
{
    FNLogCapture log;
    GWUIAnimationFactory::setGlobalSlowDownFactor(3);
    for (double factor : {0.0, -1.0, std::nan("")})
        GWUIAnimationFactory::setGlobalSlowDownFactor(factor);
    EXPECT_EQ(GWUIAnimationFactory::globalSlowDownFactor(), 3);
    EXPECT_EQ(log.countContaining("Refusing the animation slow-down factor"), 3u);
}

} // namespace

// A factory hands a layer animation its effective timing, slowed down by the global factor.
TEST(GWUIAnimationFactory, AppliesEffectiveSettingsToLayerAnimations)
{
    auto curve = LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseOut);
    auto factory = GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(0.4, 0.1, curve);
    auto animation = LYAnimation::animation();
    GWUIAnimationFactory::setGlobalSlowDownFactor(2);
    factory->applySettingsToLYAnimation(animation);
    GWUIAnimationFactory::setGlobalSlowDownFactor(1);
    EXPECT_DOUBLE_EQ(animation->duration(), 0.8);
    EXPECT_DOUBLE_EQ(animation->delay(), 0.2);
    EXPECT_EQ(animation->timingFunction(), curve);
}

// A spring's layer animation moves as the spring does and comes to rest at its end, where it
// arrives rather than jumps.
TEST(GWUIAnimationFactory, SpringPacesLayerAnimations)
{
    auto spring = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(1, 300, 20, 0.001, 0,
                                                                                                        nullptr);
    auto animation = LYAnimation::animation();
    GWUIAnimationFactory::factoryWithSettings(spring)->applySettingsToLYAnimation(animation);
    ASSERT_GT(animation->duration(), 0);
    const double quarter = animation->duration() / 4;
    const double arrival = 1 - spring->displacementAtTime(animation->duration());
    EXPECT_NEAR(*animation->progressAtLayerTime(quarter), (1 - spring->displacementAtTime(quarter)) / arrival, 1e-12);
    EXPECT_NEAR(*animation->progressAtLayerTime(animation->duration() * (1 - 1e-9)), 1.0, 1e-6);
    EXPECT_EQ(*animation->progressAtLayerTime(animation->duration()), 1.0);
    EXPECT_FALSE(animation->progressAtLayerTime(-0.1));
}
