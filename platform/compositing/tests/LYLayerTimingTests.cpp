#include "compositing/LYAnimationClock.h"
#include "compositing/LYAnimationDelegate.h"
#include "compositing/LYCommitObservation.h"
#include "compositing/LYBasicAnimation.h"
#include "compositing/LYDisplayLink.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTime.h"
#include "compositing/LYMediaTimingFunction.h"
#include "compositing/LYSpringAnimation.h"
#include "compositing/LYTransaction.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

struct StopRecorder : LYAnimationDelegate {
    std::vector<bool> stops;
    void animationDidStop(const std::shared_ptr<LYAnimation>&, bool finished) override { stops.push_back(finished); }
};

class LYLayerTimingTest : public testing::Test {
protected:
    void TearDown() override { FNRunLoopTesting::resetForTesting(); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    std::shared_ptr<LYBasicAnimation> fade(double duration, double delay = 0)
    {
        auto animation = LYBasicAnimation::animationWithKeyPath(kLYLayerOpacityKeyPath);
        animation->setFromValue(0.0);
        animation->setToValue(1.0);
        animation->setDuration(duration);
        animation->setDelay(delay);
        return animation;
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<LYLayer> layer_ = std::make_shared<LYLayer>();
};

} // namespace

// The presentation follows the media clock: nothing before the delay, the paced value while it
// runs, the model once the animation has run out and gone.
TEST_F(LYLayerTimingTest, PresentationFollowsTheClock)
{
    auto animation = fade(1.0, 0.5);
    animation->setTimingFunction(LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseIn));
    layer_->setOpacity(0.25);
    layer_->addAnimationForKey(animation, "fade");
    EXPECT_DOUBLE_EQ(layer_->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.25);
    advance(0.75);
    const double eased = LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseIn)->_solveForInput(0.25);
    EXPECT_NEAR(layer_->presentationValueForKeyPath(kLYLayerOpacityKeyPath), eased, 1e-9);
    advance(0.75);
    EXPECT_TRUE(layer_->animationKeys().empty());
    EXPECT_DOUBLE_EQ(layer_->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.25);
}

// Speed 0 on a superlayer holds the animations below still; the time offset picks the moment
// shown, and nothing runs out while frozen.
TEST_F(LYLayerTimingTest, FrozenSuperlayerHoldsTheSubtree)
{
    auto child = std::make_shared<LYLayer>();
    child->_setSuperlayer(layer_);
    layer_->setBeginTime(LYCurrentMediaTime());
    layer_->setSpeed(0);
    child->addAnimationForKey(fade(2.0), "fade");
    advance(10);
    EXPECT_DOUBLE_EQ(child->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.0);
    layer_->setTimeOffset(1.5);
    EXPECT_DOUBLE_EQ(child->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.75);
    advance(10);
    EXPECT_EQ(child->animationKeys(), std::vector<std::string>{"fade"});
}

// Layers with timings of their own come and go: a frozen layer still holds its subtree after
// another frozen layer went and a third was set back, and once none is left the clock runs on.
TEST_F(LYLayerTimingTest, FreezingOutlivesOtherTimedLayers)
{
    auto child = std::make_shared<LYLayer>();
    child->_setSuperlayer(layer_);
    layer_->setBeginTime(LYCurrentMediaTime());
    layer_->setSpeed(0);
    {
        auto gone = std::make_shared<LYLayer>();
        gone->setSpeed(0);
        gone->setTimeOffset(3);
    }
    auto reset = std::make_shared<LYLayer>();
    reset->setBeginTime(2);
    reset->setBeginTime(0);
    child->addAnimationForKey(fade(2.0), "fade");
    advance(1);
    EXPECT_DOUBLE_EQ(child->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.0);
    layer_->setSpeed(1);
    EXPECT_DOUBLE_EQ(child->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.5);
    advance(1.5);
    EXPECT_TRUE(child->animationKeys().empty());
}

// Running again from the frozen moment, the animation ends after the time it had left.
TEST_F(LYLayerTimingTest, ResumingRunsOutTheRemainder)
{
    auto recorder = std::make_shared<StopRecorder>();
    auto animation = fade(2.0);
    animation->setDelegate(recorder);
    layer_->setBeginTime(LYCurrentMediaTime());
    layer_->setSpeed(0);
    layer_->addAnimationForKey(animation, "fade");
    layer_->setTimeOffset(1.5);
    advance(3);
    layer_->setBeginTime(LYCurrentMediaTime());
    layer_->setSpeed(1);
    advance(0.49);
    EXPECT_TRUE(recorder->stops.empty());
    advance(0.02);
    EXPECT_EQ(recorder->stops, std::vector<bool>{true});
    EXPECT_TRUE(layer_->animationKeys().empty());
}

// Layers under one ancestor run out on their own chain's time, and a change of the ancestors'
// timing between turns of the clock is followed at the next one.
TEST_F(LYLayerTimingTest, SiblingsRunOutOnTheirChainsTime)
{
    auto middle = std::make_shared<LYLayer>();
    middle->_setSuperlayer(layer_);
    auto fast = std::make_shared<LYLayer>();
    fast->_setSuperlayer(middle);
    auto slow = std::make_shared<LYLayer>();
    slow->_setSuperlayer(middle);
    layer_->setBeginTime(LYCurrentMediaTime());
    layer_->setSpeed(2);
    slow->setSpeed(0.5);
    auto fastStops = std::make_shared<StopRecorder>();
    auto slowStops = std::make_shared<StopRecorder>();
    auto fastFade = fade(2.0);
    fastFade->setDelegate(fastStops);
    auto slowFade = fade(2.0);
    slowFade->setDelegate(slowStops);
    fast->addAnimationForKey(fastFade, "fade");
    slow->addAnimationForKey(slowFade, "fade");
    advance(0.99);
    EXPECT_TRUE(fastStops->stops.empty());
    advance(0.02);
    EXPECT_EQ(fastStops->stops, std::vector<bool>{true});
    EXPECT_TRUE(slowStops->stops.empty());
    // Twice as fast from here: the slow layer's local time jumps past its end.
    middle->setSpeed(2);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(slowStops->stops, std::vector<bool>{true});
    EXPECT_TRUE(slow->animationKeys().empty());
}

// A layer whose own time is moved past the end of its animation, after the clock has looked at
// it under plain timings, ends it at the next turn rather than at the end's date.
TEST_F(LYLayerTimingTest, TimeMovedPastTheEndEndsAtTheNextTurn)
{
    auto recorder = std::make_shared<StopRecorder>();
    auto animation = fade(2.0);
    animation->setDelegate(recorder);
    layer_->addAnimationForKey(animation, "fade");
    advance(0.5);
    EXPECT_TRUE(recorder->stops.empty());
    layer_->setTimeOffset(3);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder->stops, std::vector<bool>{true});
    EXPECT_TRUE(layer_->animationKeys().empty());
}

namespace {

// Names the layer an animation ran out on, in the order told.
struct NamedStops : LYAnimationDelegate {
    std::vector<std::string> told;
    std::map<const LYAnimation*, std::string> names;
    void animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool finished) override
    {
        if (finished)
            told.push_back(names[animation.get()]);
    }
};

} // namespace

// The clock keeps its list of animating layers in step as layers run out, go away and come back
// (a new layer possibly at a freed one's address): every animation still runs out on time, and
// layers are told in the order they were first noted.
TEST_F(LYLayerTimingTest, LayersComingAndGoingAllRunOut)
{
    auto stops = std::make_shared<NamedStops>();
    auto run = [&](const std::shared_ptr<LYLayer>& layer, const std::string& name, double duration) {
        auto animation = fade(duration);
        animation->setDelegate(stops);
        layer->addAnimationForKey(animation, "fade");
        stops->names[layer->animationForKey("fade").get()] = name;
    };
    std::vector<std::shared_ptr<LYLayer>> layers;
    for (int i = 0; i < 6; ++i)
        layers.push_back(std::make_shared<LYLayer>());
    for (int i = 0; i < 6; ++i)
        run(layers[i], "l" + std::to_string(i), 1.0 + i);
    // The first ends, the third goes while it runs: the others move down the list.
    advance(1.01);
    EXPECT_EQ(stops->told, std::vector<std::string>{"l0"});
    layers[2].reset();
    advance(1.0);
    EXPECT_EQ(stops->told, (std::vector<std::string>{"l0", "l1"}));
    // New layers, the ended ones animating again, all noted between two turns of the clock.
    auto fresh = std::make_shared<LYLayer>();
    run(layers[0], "l0 again", 0.5);
    run(fresh, "fresh", 0.5);
    run(layers[5], "l5 replaced", 0.5);
    advance(0.51);
    // The sixth, noted long before, is told first; the fourth and fifth still run.
    EXPECT_EQ(stops->told, (std::vector<std::string>{"l0", "l1", "l5 replaced", "l0 again", "fresh"}));
    advance(2.5);
    EXPECT_EQ(stops->told, (std::vector<std::string>{"l0", "l1", "l5 replaced", "l0 again", "fresh", "l3", "l4"}));
    for (const auto& layer : layers)
        if (layer) {
            EXPECT_TRUE(layer->animationKeys().empty());
        }
    EXPECT_TRUE(fresh->animationKeys().empty());
    // Still watched after all that.
    run(layers[3], "l3 again", 0.25);
    advance(0.26);
    EXPECT_EQ(stops->told.back(), "l3 again");
}

// A replaced or removed animation stops unfinished, once; one kept on completion holds its end.
TEST_F(LYLayerTimingTest, ReplacedAndKeptAnimations)
{
    auto recorder = std::make_shared<StopRecorder>();
    auto first = fade(1.0);
    first->setDelegate(recorder);
    layer_->addAnimationForKey(first, "fade");
    auto kept = fade(1.0);
    kept->setRemovedOnCompletion(false);
    kept->setDelegate(recorder);
    layer_->addAnimationForKey(kept, "fade");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder->stops, std::vector<bool>{false});
    advance(2);
    EXPECT_EQ(recorder->stops, (std::vector<bool>{false, true}));
    EXPECT_DOUBLE_EQ(layer_->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 1.0);
    layer_->removeAllAnimations();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder->stops.size(), 2u);
}

// The layer keeps a copy: changing the animation afterwards changes nothing shown.
TEST_F(LYLayerTimingTest, LayerHoldsACopy)
{
    auto animation = fade(1.0);
    layer_->addAnimationForKey(animation, "fade");
    animation->setToValue(100.0);
    advance(0.5);
    EXPECT_DOUBLE_EQ(layer_->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 0.5);
    EXPECT_NE(layer_->animationForKey("fade"), animation);
}

// A display link calls once per frame while in its run loop, and never after invalidation.
TEST_F(LYLayerTimingTest, DisplayLinkRunsPerFrame)
{
    int frames = 0;
    auto link = LYDisplayLink::displayLinkWithBlock([&](LYDisplayLink&) { ++frames; });
    link->addToRunLoopForMode(FNRunLoop::main(), kFNRunLoopCommonModes);
    advance(0.5);
    EXPECT_EQ(frames, 30);
    link->setPaused(true);
    advance(0.5);
    EXPECT_EQ(frames, 30);
    link->setPaused(false);
    link->invalidate();
    advance(0.5);
    EXPECT_EQ(frames, 30);
}

// The implicit transaction commits at the end of the turn, or at once when flushed.
TEST_F(LYLayerTimingTest, ImplicitTransactionCommitsOnce)
{
    const auto before = LYTransaction::commitCountForTesting();
    LYTransaction::activate();
    LYTransaction::activate();
    EXPECT_TRUE(LYTransaction::isImplicitTransactionOpen());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(LYTransaction::commitCountForTesting(), before + 1);
    LYTransaction::activate();
    LYTransaction::flush();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(LYTransaction::commitCountForTesting(), before + 2);
}

// The latency mode belongs to one transaction: the last word before its commit counts, and the
// next transaction starts at normal latency again.
TEST_F(LYLayerTimingTest, LowLatencyLastsOneTransaction)
{
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(LYTransaction::lowLatency());
    const auto before = LYTransaction::commitCountForTesting();
    LYTransaction::setLowLatency(true);
    EXPECT_TRUE(LYTransaction::isImplicitTransactionOpen());
    EXPECT_TRUE(LYTransaction::lowLatency());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(LYTransaction::commitCountForTesting(), before + 1);
    EXPECT_TRUE(LYTransaction::lastCommitWasLowLatency());
    EXPECT_FALSE(LYTransaction::lowLatency());

    LYTransaction::begin();
    LYTransaction::setLowLatency(true);
    LYTransaction::setLowLatency(false);
    LYTransaction::commit();
    EXPECT_FALSE(LYTransaction::lastCommitWasLowLatency());

    LYTransaction::setLowLatency(true);
    LYTransaction::flush();
    LYTransaction::activate();
    EXPECT_FALSE(LYTransaction::lowLatency());
    LYTransaction::flush();
    EXPECT_FALSE(LYTransaction::lastCommitWasLowLatency());
}

// A layer taking an animation opens the implicit transaction, so whoever presents the tree hears
// of it; the clock says the animation runs until it ends, and one that repeats runs for good.
TEST_F(LYLayerTimingTest, NewAnimationCommitsAndRunsUntilItEnds)
{
    auto layer = std::make_shared<LYLayer>();
    FNRunLoopTesting::runUntilIdleForTesting();
    const auto before = LYTransaction::commitCountForTesting();
    auto fade = LYBasicAnimation::animationWithKeyPath(kLYLayerOpacityKeyPath);
    fade->setDuration(1);
    fade->setToValue(LYAnimationValue(0.0));
    layer->addAnimationForKey(fade, "fade");
    EXPECT_TRUE(LYTransaction::isImplicitTransactionOpen());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(LYTransaction::commitCountForTesting(), before + 1);
    EXPECT_TRUE(LYAnimationClock::shared().hasRunningAnimations());
    advance(1.1);
    EXPECT_FALSE(LYAnimationClock::shared().hasRunningAnimations());

    auto endless = LYBasicAnimation::animationWithKeyPath(kLYLayerOpacityKeyPath);
    endless->setDuration(1);
    endless->setRepeatCount(std::numeric_limits<float>::max());
    layer->addAnimationForKey(endless, "endless");
    advance(100);
    EXPECT_TRUE(LYAnimationClock::shared().hasRunningAnimations());
    layer->removeAnimationForKey("endless");
    EXPECT_FALSE(LYAnimationClock::shared().hasRunningAnimations());
}

// A commit observation hears every commit, implicit or explicit, while it lives, and one that
// ends inside another's block is not told again.
TEST_F(LYLayerTimingTest, CommitObservationHearsEveryCommitWhileItLives)
{
    int heard = 0;
    int later = 0;
    std::unique_ptr<LYCommitObservation> second;
    {
        LYCommitObservation first([&] {
            ++heard;
            second.reset();
        });
        second = std::make_unique<LYCommitObservation>([&] { ++later; });
        LYTransaction::activate();
        FNRunLoopTesting::runUntilIdleForTesting();
        LYTransaction::begin();
        LYTransaction::commit();
        EXPECT_EQ(heard, 2);
        EXPECT_EQ(later, 0);
    }
    LYTransaction::activate();
    LYTransaction::flush();
    EXPECT_EQ(heard, 2);
}

// Filled backwards, an animation shows its start from the moment it is added, through its delay;
// the bounds move as rectangles, part by part; an end of the wrong kind leaves the model.
TEST_F(LYLayerTimingTest, BackwardsFillAndRectangles)
{
    layer_->setOpacity(0.25);
    auto held = fade(1.0, 0.5);
    held->setFillMode(kLYFillModeBackwards);
    layer_->addAnimationForKey(held, "fade");
    EXPECT_DOUBLE_EQ(layer_->presentationOpacity(), 0.0);

    layer_->setBounds(FNRect::make(0, 0, 100, 40));
    auto grow = LYBasicAnimation::animationWithKeyPath(kLYLayerBoundsKeyPath);
    grow->setFromValue(FNRect::make(10, 0, 20, 20));
    grow->setDuration(1.0);
    layer_->addAnimationForKey(grow, "grow");
    auto wrong = LYBasicAnimation::animationWithKeyPath(kLYLayerTransformKeyPath);
    wrong->setFromValue(3.0);
    wrong->setDuration(1.0);
    layer_->addAnimationForKey(wrong, "wrong");
    advance(0.75);
    EXPECT_NEAR(layer_->presentationOpacity(), 0.25, 1e-12);
    const FNRect shown = layer_->presentationBounds();
    EXPECT_NEAR(shown.origin.x, 2.5, 1e-12);
    EXPECT_NEAR(shown.size.width, 80, 1e-12);
    EXPECT_NEAR(shown.size.height, 35, 1e-12);
    EXPECT_TRUE(layer_->presentationTransform().isIdentity());
}

// Each fill mode reads back as set (a name of no mode as "removed") and survives the layer's
// copy: only "backwards" and "both" show the start through the delay.
TEST_F(LYLayerTimingTest, FillModesInTheDelay)
{
    const struct {
        const char* mode;
        const char* readBack;
        double inDelay;
    } cases[] = {
        {kLYFillModeRemoved, kLYFillModeRemoved, 0.25},   {kLYFillModeForwards, kLYFillModeForwards, 0.25},
        {kLYFillModeBackwards, kLYFillModeBackwards, 0.0}, {kLYFillModeBoth, kLYFillModeBoth, 0.0},
        {"sideways", kLYFillModeRemoved, 0.25},
    };
    layer_->setOpacity(0.25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto held = fade(1.0, 0.5);
        held->setFillMode(c.mode);
        EXPECT_STREQ(held->fillMode(), c.readBack);
        layer_->addAnimationForKey(held, "fade");
        EXPECT_STREQ(layer_->animationForKey("fade")->fillMode(), c.readBack);
        EXPECT_DOUBLE_EQ(layer_->presentationOpacity(), c.inDelay);
        layer_->removeAnimationForKey("fade");
    }
}

// A spring of the lock screen's shake springs back from 75 points to the right: it overshoots
// the rest position, settles there, and a layer shows its start at once when filled backwards.
TEST_F(LYLayerTimingTest, SpringAnimationOvershootsAndSettles)
{
    auto spring = LYSpringAnimation::animationWithKeyPath(kLYLayerPositionXKeyPath);
    spring->setMass(1.2);
    spring->setStiffness(1200);
    spring->setDamping(12);
    spring->setDuration(0.86);
    spring->setFillMode(kLYFillModeBackwards);
    spring->setFromValue(175.0);
    layer_->setPosition({100, 50});
    layer_->addAnimationForKey(spring, "position");
    EXPECT_DOUBLE_EQ(layer_->presentationValueForKeyPath(kLYLayerPositionXKeyPath), 175);
    double least = 175;
    for (int frame = 0; frame < 50; ++frame) {
        advance(0.01);
        least = std::min(least, layer_->presentationValueForKeyPath(kLYLayerPositionXKeyPath));
    }
    EXPECT_LT(least, 100);
    EXPECT_NEAR(spring->springFractionAtTime(0.86), 1, 0.02);
    EXPECT_DOUBLE_EQ(spring->springFractionAtTime(0), 0);
    advance(0.5);
    EXPECT_TRUE(layer_->animationKeys().empty());
    EXPECT_DOUBLE_EQ(layer_->presentationValueForKeyPath(kLYLayerPositionXKeyPath), 100);
}

namespace {

// Where an autoreversing fade from 0 to 1 of 0.1 s stands, repeated twice (linear pace).
struct LYAutoreverseCase {
    double at;
    double opacity;
};

class LYAutoreverseTest : public LYLayerTimingTest, public testing::WithParamInterface<LYAutoreverseCase> {};

} // namespace

// An autoreversing animation runs out and back each repetition, so it lasts twice its duration
// times its repeats, and it ends where it began.
TEST_P(LYAutoreverseTest, RunsOutAndBack)
{
    auto animation = fade(0.1);
    animation->setAutoreverses(true);
    animation->setRepeatCount(2);
    EXPECT_DOUBLE_EQ(animation->endTime(), 0.4);
    layer_->setOpacity(0.25);
    layer_->addAnimationForKey(animation, "blink");
    advance(GetParam().at);
    EXPECT_NEAR(layer_->presentationValueForKeyPath(kLYLayerOpacityKeyPath), GetParam().opacity, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Times, LYAutoreverseTest,
                         testing::Values(LYAutoreverseCase{0.05, 0.5}, LYAutoreverseCase{0.1, 1.0},
                                         LYAutoreverseCase{0.15, 0.5}, LYAutoreverseCase{0.25, 0.5},
                                         LYAutoreverseCase{0.35, 0.5}, LYAutoreverseCase{0.5, 0.25}), TSParamName());
