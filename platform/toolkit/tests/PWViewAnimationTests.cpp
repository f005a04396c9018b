/*
 * Runs PWView's block animations on a virtual clock and checks what a caller can observe of them.
 * A test starts an animation with a completion made by record, moves the clock forward by hand,
 * and then reads completionsOf for the flags delivered so far. Model values are expected to change
 * at once, while the layer's presentation values follow the clock, so the two are checked
 * separately. Completions arrive through the run loop, which is why some tests let it go idle
 * without moving time. The later tests put one body through a table of animation forms, to hold
 * them all to the same rule.
 */
#include "toolkit/PWView.h"
#include "toolkit/PWViewDefaultTiming.h"

#include "foundation/FNClock.h"
#include "compositing/LYLayer.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Animations on the virtual clock, with the finished flags each completion got.
class PWViewAnimationTest : public testing::Test {
protected:
    // The index is the slot the flags go to, so two animations in one test need different indexes
    // to be told apart. It must not be negative.
    PWView::Completion record(int index)
    {
        // The closure keeps a plain pointer to the fixture, so it may run only while the test
        // object lives.
        return [this, index](bool finished) {
            // Slots are made on first delivery. If record(1) delivers first, the list grows to two
            // and slot 0 stays empty, which still reads as not completed.
            if (completions_.size() <= static_cast<std::size_t>(index))
                completions_.resize(index + 1);
            // Flags are appended, not overwritten, so a completion that ran twice would show as
            // two entries and fail a comparison with one.
            completions_[index].push_back(finished);
        };
    }
    std::vector<bool> completionsOf(int index) const
    {
        // A slot not yet made means nothing was delivered, so it reads as an empty list instead of
        // indexing past the end.
        return static_cast<std::size_t>(index) < completions_.size() ? completions_[index] : std::vector<bool>{};
    }

    // Declared first, so the virtual clock is in place before the view is made and is still there
    // when the view is destroyed.
    FNVirtualClockScope clock_;
    std::shared_ptr<PWView> view_ = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
    std::vector<std::vector<bool>> completions_;
};

} // namespace

// The block's changes are the model values at once; the completion runs once, after the delay and
// the duration, finished; the animated properties are listed until then.
TEST_F(PWViewAnimationTest, CompletesOnceAfterDelayAndDuration)
{
    // The duration comes before the delay in the arguments: 0.2 s of waiting and 0.3 s of motion
    // end at 0.5 s.
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.3, 0.2, PWViewAnimationOptionCurveEaseOut,
        [&] {
            EXPECT_TRUE(PWView::_isInAnimationBlock());
            view_->setAlpha(0);
            // From a 100 by 100 frame at the origin this changes both the size and the center,
            // which goes from (50, 50) to (35, 50). It is therefore listed as two keys, bounds and
            // position, and never as a frame key. The transform is still the identity here, so the
            // bounds take the size as given.
            view_->setFrame(FNRect::make(10, 0, 50, 100));
            view_->setTransform(FNAffineTransform::scale(2, 2));
            view_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
            // Hiding takes part in the block but adds no key: the list expected below has nothing
            // for it.
            view_->setHidden(true);
        },
        record(0));
    EXPECT_FALSE(PWView::_isInAnimationBlock());
    EXPECT_EQ(view_->alpha(), 0);
    EXPECT_EQ(view_->bounds(), FNRect::make(0, 0, 50, 100));
    // The comparison is exact, so the order counts too: the keys are expected in alphabetical
    // order, not in the order of the changes. Alpha goes by the layer's name, opacity.
    EXPECT_EQ(view_->animationKeys(),
              (std::vector<std::string>{"backgroundColor", "bounds", "opacity", "position", "transform"}));

    // The end is at 0.5 s. The checks stand at 0.49 and 0.51 s, a little to either side, so that
    // rounding in the clock's sums cannot decide the result.
    FNRunLoopTesting::advanceTimeForTesting(0.49);
    EXPECT_TRUE(completionsOf(0).empty());
    FNRunLoopTesting::advanceTimeForTesting(0.02);
    EXPECT_EQ(completionsOf(0), (std::vector<bool>{true}));
    EXPECT_TRUE(view_->animationKeys().empty());
    // Long after the end, a second run of the completion would show here.
    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_EQ(completionsOf(0).size(), 1u);
}

// How an animation is cut short decides when and how its completion runs.
TEST_F(PWViewAnimationTest, CutShortCompletesUnfinished)
{
    struct Case {
        // The name labels failures and also selects the row that animates two properties, so
        // renaming that row here alone would change what it tests.
        const char* name;
        std::function<void(PWView& view)> cut;
        // The first animation's flags right after the cut's turn, and after its own end.
        std::vector<bool> atOnce;
        // Flags pile up, so this list includes those of atOnce: {false} in both means the
        // completion ran at the cut and not again at the end.
        std::vector<bool> atEnd;
    };
    // The animation being cut takes alpha to 0.5 in one second. An empty list followed by {true}
    // means the cut did not touch it, as when alpha is set plainly or animated to the value it
    // already has. Replacing or removing the opacity animation gives {false} at once.
    const Case cases[] = {
        {"same property", [](PWView& v) { PWView::animateWithDurationAnimations(5, [&] { v.setAlpha(0.2); }); },
         {false}, {false}},
        {"removeAllAnimations", [](PWView& v) { v.removeAllAnimations(); }, {false}, {false}},
        {"one of two properties",
         [](PWView& v) { PWView::animateWithDurationAnimations(5, [&] { v.setCenter({1, 1}); }); }, {},
         {false}},
        {"other property", [](PWView& v) { PWView::animateWithDurationAnimations(5, [&] { v.setBounds({}); }); },
         {}, {true}},
        {"set without animation", [](PWView& v) { v.setAlpha(0.7); }, {}, {true}},
        {"same value again", [](PWView& v) { PWView::animateWithDurationAnimations(5, [&] { v.setAlpha(0.5); }); },
         {}, {true}},
        {"removing its key among unknown ones",
         [](PWView& v) {
             // Only keys that were really animating come back: zPosition and position are not
             // animated in this row, so opacity alone is returned.
             EXPECT_EQ(v.removeAnimationsForKeys({"zPosition", "opacity", "position"}),
                       (std::vector<std::string>{"opacity"}));
         },
         {false}, {false}},
        {"removing other keys",
         [](PWView& v) { EXPECT_TRUE(v.removeAnimationsForKeys({"bounds", "frame"}).empty()); }, {}, {true}},
    };
    for (const Case& c : cases) {
        // Every row records into slot 0, so the flags of the row before have to go first.
        completions_.clear();
        auto view = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
        // In this row the cut replaces the position animation while opacity runs on. The
        // completion has to wait for opacity to end at one second, and then reports false because
        // one of its parts was cut.
        const bool twoProperties = std::string(c.name) == "one of two properties";
        PWView::animateWithDurationAnimationsCompletion(1, [&] {
            view->setAlpha(0.5);
            if (twoProperties)
                view->setCenter({7, 7});
        }, record(0));
        c.cut(*view);
        // Lets queued work run without moving the clock, so a completion caused by the cut is told
        // apart from one that comes at the animation's own end.
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(completionsOf(0), c.atOnce) << c.name;
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(completionsOf(0), c.atEnd) << c.name;
        // The animations some cuts start last 5 s; this carries the row past them before the next
        // one begins.
        FNRunLoopTesting::advanceTimeForTesting(10);
    }
}

// A zero duration animates nothing and completes, finished, on the main queue's next turn.
TEST_F(PWViewAnimationTest, ZeroDurationCompletesOnTheNextTurn)
{
    PWView::animateWithDurationAnimationsCompletion(0, [&] { view_->setAlpha(0.5); }, record(0));
    // Still empty after the call has returned: the completion is not run from inside it. The step
    // below delivers it with no time passing.
    EXPECT_TRUE(completionsOf(0).empty());
    EXPECT_TRUE(view_->animationKeys().empty());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(completionsOf(0), (std::vector<bool>{true}));
}

// Changes made without animation, even inside an animation block, do not animate; nested
// animations keep their own duration and completion.
TEST_F(PWViewAnimationTest, WithoutAnimationAndNesting)
{
    auto other = std::make_shared<PWView>();
    // Both animations start at the same moment, because the inner one is started while the outer
    // block runs. The outer ends at 1 s and the inner at 3 s.
    PWView::animateWithDurationAnimationsCompletion(1, [&] {
        PWView::performWithoutAnimation([&] {
            // The inner scope turns the animating state off although an animation block encloses
            // it, so alpha is missing from the keys checked below.
            EXPECT_FALSE(PWView::_isInAnimationBlock());
            view_->setAlpha(0.1);
        });
        PWView::animateWithDurationAnimationsCompletion(3, [&] { other->setAlpha(0.3); }, record(1));
        // Made after both nested calls have returned, so it shows that the outer animation's
        // settings are back in force: position is listed and ends with the outer completion.
        view_->setCenter({5, 5});
    }, record(0));
    EXPECT_EQ(view_->animationKeys(), (std::vector<std::string>{"position"}));
    EXPECT_EQ(other->animationKeys(), (std::vector<std::string>{"opacity"}));
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(completionsOf(0), (std::vector<bool>{true}));
    EXPECT_TRUE(completionsOf(1).empty());
    // One second has passed already, so two more reach the inner animation's end at 3 s.
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(completionsOf(1), (std::vector<bool>{true}));
}

// Each keyframe animates its changes over its own part of the whole duration; the one completion
// runs at the end of the whole. Without a duration the keyframes apply at once.
TEST_F(PWViewAnimationTest, KeyframesAnimateOverTheirParts)
{
    auto second = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
    PWView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(
        1.0, 0, PWViewAnimationOptionCurveLinear,
        [&] {
            // Start and duration are fractions of the whole. With a whole of 1 s the first part
            // covers 0 to 0.5 s and the second 0.5 to 1 s.
            PWView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(0, 0.5, [&] { view_->setAlpha(0); });
            PWView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(0.5, 0.5, [&] { second->setAlpha(0); });
        },
        record(0));
    // Both model values are final at once, even for the part that has not begun; only the
    // presentation waits.
    EXPECT_EQ(view_->alpha(), 0);
    EXPECT_EQ(second->alpha(), 0);
    FNRunLoopTesting::advanceTimeForTesting(0.25);
    // At 0.25 s the first part is halfway through its 0.5 s, and the linear curve from 1 to 0
    // shows 0.5. The second view must still show its old value, not the model's 0.
    EXPECT_NEAR(view_->layer()->presentationValueForKeyPath("opacity"), 0.5, 0.01);
    EXPECT_NEAR(second->layer()->presentationValueForKeyPath("opacity"), 1, 0.01) << "waits for its part";
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    // At 0.75 s the first part is over and the second is (0.75 - 0.5) / 0.5 = 0.5 of the way.
    EXPECT_NEAR(view_->layer()->presentationValueForKeyPath("opacity"), 0, 0.01);
    EXPECT_NEAR(second->layer()->presentationValueForKeyPath("opacity"), 0.5, 0.01);
    EXPECT_TRUE(completionsOf(0).empty()) << "one completion, at the end of the whole";
    // 0.25 + 0.5 + 0.26 = 1.01 s, just past the end of the whole.
    FNRunLoopTesting::advanceTimeForTesting(0.26);
    EXPECT_EQ(completionsOf(0), (std::vector<bool>{true}));

    PWView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(
        0, 0, 0,
        [&] { PWView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(0, 1, [&] { view_->setAlpha(1); }); },
        record(1));
    EXPECT_TRUE(view_->animationKeys().empty());
    EXPECT_EQ(view_->alpha(), 1);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(completionsOf(1), (std::vector<bool>{true}));
    // This call has no block and is also made outside a keyframes animation. The test asks only
    // that it throws.
    EXPECT_THROW(PWView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(0, 1, nullptr), std::exception);
}

// The default damped spring waits out its delay, then follows the spring's own motion (faster
// with a push to start with) and completes once, when it has settled.
TEST_F(PWViewAnimationTest, DefaultDampedSpringFollowsItsMotionAndSettles)
{
    // The checks below are built from this value instead of a fixed number, so they follow the
    // spring if its constants change; the range only catches an absurd duration.
    const double duration = PWView::_defaultDampedSpringDuration();
    EXPECT_GT(duration, 0.3);
    EXPECT_LT(duration, 1.0);
    // Set without animation, so the spring starts from a settled 0.
    view_->setAlpha(0);
    PWView::_animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(
        0.1, 0, 0, [&] { view_->setAlpha(1); }, record(0));
    EXPECT_EQ(view_->alpha(), 1);
    FNRunLoopTesting::advanceTimeForTesting(0.05);
    EXPECT_NEAR(view_->layer()->presentationValueForKeyPath("opacity"), 0, 0.01) << "waits for its delay";
    // 0.05 + 0.15 = 0.2 s since the call; less the 0.1 s delay, that is 0.1 s of spring motion.
    FNRunLoopTesting::advanceTimeForTesting(0.15);
    // A tenth of a second into the spring: 1 - e^-1.5 (cos 0.866 + 1.732 sin 0.866).
    const double atTenth = view_->layer()->presentationValueForKeyPath("opacity");
    // With mass 1, stiffness 300 and damping 30 the decay rate is 30 / 2 = 15 and the damped
    // frequency is sqrt(300 - 225) = 8.66. At 0.1 s that gives 1 - 0.223 (0.648 + 1.732 * 0.762),
    // or about 0.561.
    EXPECT_NEAR(atTenth, 0.561, 0.02);
    // This reaches 0.2 + duration - 0.11, which is 0.01 s before the end at 0.1 + duration. The
    // next step of 0.02 s lands 0.01 s after it.
    FNRunLoopTesting::advanceTimeForTesting(duration - 0.11);
    EXPECT_TRUE(completionsOf(0).empty());
    FNRunLoopTesting::advanceTimeForTesting(0.02);
    EXPECT_EQ(completionsOf(0), (std::vector<bool>{true}));
    EXPECT_TRUE(view_->animationKeys().empty());

    view_->setAlpha(0);
    PWView::_animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(
        0, 10, 0, [&] { view_->setAlpha(1); }, record(1));
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    // Measured 0.1 s into the motion, like atTenth, since this spring has no delay. The starting
    // velocity of 10 is then the only difference between the two.
    EXPECT_GT(view_->layer()->presentationValueForKeyPath("opacity"), atTenth + 0.1) << "pushed on its way";
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(completionsOf(1), (std::vector<bool>{true}));
}

// The default timing is the default damped spring started at once from rest: the same motion at
// every moment, and one completion when it has settled.
TEST_F(PWViewAnimationTest, DefaultTimingIsTheDefaultSpringFromRest)
{
    auto twin = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    view_->setAlpha(0);
    twin->setAlpha(0);
    PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(0, [&] { view_->setAlpha(1); }, record(0));
    // Started with no virtual time in between, so both springs share one start and can be compared
    // exactly.
    PWView::_animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(
        0, 0, 0, [&] { twin->setAlpha(1); }, nullptr);
    // The steps add up to 0.02, 0.07, 0.17 and 0.37 s, all before the spring settles at about
    // 0.507 s, so no completion may have run after the loop.
    for (const double step : {0.02, 0.05, 0.1, 0.2}) {
        FNRunLoopTesting::advanceTimeForTesting(step);
        EXPECT_DOUBLE_EQ(view_->layer()->presentationValueForKeyPath("opacity"), twin->layer()->presentationValueForKeyPath("opacity"));
    }
    EXPECT_TRUE(completionsOf(0).empty());
    FNRunLoopTesting::advanceTimeForTesting(PWView::_defaultDampedSpringDuration());
    EXPECT_EQ(completionsOf(0), (std::vector<bool>{true}));
    // The motion's envelope is 2 e^(-15 t), where 2 is sqrt(1 + 1.732^2). It falls to 0.001 at
    // ln(2000) / 15, which is about 0.507 s.
    EXPECT_NEAR(PWView::_defaultDampedSpringDuration(), 0.507, 0.01) << "mass 1, stiffness 300, damping 30, within a thousandth";
}

namespace {

// Lays its one subview out over its whole bounds.
class PWFillingView : public PWView {
public:
    using PWView::PWView;
    // The view does not add this child itself; the test has to, before it asks for layout.
    std::shared_ptr<PWView> child = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
    void layoutSubviews() override
    {
        PWView::layoutSubviews();
        // The child's size changes only when layout runs, so it tells whether layout happened
        // inside the animation or not.
        child->setFrame(bounds());
    }
};

} // namespace

// With the layout-subviews option, what the changed views lay out animates with them, in every
// form of animation (the default damped spring too); without it their layout waits for later.
TEST_F(PWViewAnimationTest, LayoutSubviewsOptionAnimatesTheLayoutItCauses)
{
    using Animate = std::function<void(unsigned options, const PWView::Animations&)>;
    const std::vector<std::pair<const char*, Animate>> forms = {
        {"plain",
         [](unsigned options, const PWView::Animations& block) {
             PWView::animateWithDurationDelayOptionsAnimationsCompletion(0.3, 0, options, block, nullptr);
         }},
        {"keyframes",
         [](unsigned options, const PWView::Animations& block) {
             // The block changes the view directly, with no keyframe added, and its changes still
             // have to animate over the whole.
             PWView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(0.3, 0, options, block, nullptr);
         }},
        {"default damped spring",
         [](unsigned options, const PWView::Animations& block) {
             PWView::_animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(0, 0, options, block,
                                                                                                               nullptr);
         }},
    };
    for (const auto& [name, animate] : forms)
        for (const bool layingOut : {true, false}) {
            SCOPED_TRACE(std::string(name) + (layingOut ? " laying out" : " not laying out"));
            auto parent = std::make_shared<PWFillingView>(FNRect::make(0, 0, 100, 100));
            parent->addSubview(parent->child);
            // Clears the layout still due from building the views; otherwise the needsLayout check
            // below could not be put down to the bounds change.
            parent->layoutIfNeeded();
            animate(layingOut ? PWViewAnimationOptionLayoutSubviews : 0u,
                    [&] { parent->setBounds(FNRect::make(0, 0, 200, 100)); });
            // With the option, layout has already run when the call returns; without it, the
            // parent is still marked as needing it.
            EXPECT_EQ(parent->needsLayout(), !layingOut);
            if (layingOut) {
                EXPECT_EQ(parent->child->bounds(), FNRect::make(0, 0, 200, 100));
                const auto keys = parent->child->animationKeys();
                EXPECT_NE(std::find(keys.begin(), keys.end(), "bounds"), keys.end()) << "the laid-out child animates";
                FNRunLoopTesting::advanceTimeForTesting(0.05);
                // The child's model width is already 200, but 0.05 s in, the width on show must
                // still be on its way from 100.
                EXPECT_LT(parent->child->presentationBounds().size.width, 200);
            } else {
                EXPECT_TRUE(parent->child->animationKeys().empty());
                EXPECT_EQ(parent->child->bounds(), FNRect::make(0, 0, 100, 100));
            }
            // Longer than any of the forms runs, so nothing is left moving when the next case
            // starts.
            FNRunLoopTesting::advanceTimeForTesting(2);
        }
}

// A moving view, and all in it, takes no touches unless its animation was started allowing user
// interaction; once it comes to rest (or its animation is removed) it takes them again. Views it
// does not move, beside it, keep taking touches. Factory animations follow the same option.
TEST_F(PWViewAnimationTest, MovingViewsTakeTouchesOnlyWhenTheirAnimationAllowsIt)
{
    using Animate = std::function<void(unsigned options, const PWView::Animations&)>;
    // Every form waits 0.1 s before it moves, which lets the body check the touch rule during the
    // delay as well.
    const std::vector<std::pair<const char*, Animate>> forms = {
        {"plain",
         [](unsigned options, const PWView::Animations& block) {
             PWView::animateWithDurationDelayOptionsAnimationsCompletion(0.3, 0.1, options, block, nullptr);
         }},
        {"keyframes",
         [](unsigned options, const PWView::Animations& block) {
             // The keyframe takes the second half of the 0.3 s, so the view's own part starts only
             // at 0.1 + 0.15 = 0.25 s. Touches must be held from the start of the whole, not from
             // there.
             PWView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(0.3, 0.1, options, [block] {
                 PWView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(0.5, 0.5, block);
             }, nullptr);
         }},
        {"default damped spring",
         [](unsigned options, const PWView::Animations& block) {
             PWView::_animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(0.1, 0, options, block,
                                                                                                               nullptr);
         }},
        {"factory",
         [](unsigned options, const PWView::Animations& block) {
             GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
                 GWUIAnimationFactory::factoryWithDuration(0.3), 0.1, options, block, nullptr);
         }},
    };
    for (const auto& [name, animate] : forms)
        for (const bool allowing : {false, true}) {
            SCOPED_TRACE(std::string(name) + (allowing ? " allowing interaction" : " not allowing it"));
            auto root = std::make_shared<PWView>(FNRect::make(0, 0, 300, 100));
            auto moving = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
            auto inside = std::make_shared<PWView>(FNRect::make(10, 10, 50, 50));
            auto still = std::make_shared<PWView>(FNRect::make(200, 0, 100, 100));
            root->addSubview(moving);
            moving->addSubview(inside);
            root->addSubview(still);
            // Only alpha changes, so the point (20, 20) stays within both the moving view and the
            // one inside it throughout; the touch rule alone decides the results.
            animate(allowing ? PWViewAnimationOptionAllowUserInteraction : 0u, [&] { moving->setAlpha(0.5); });
            const auto expectMoving = allowing ? inside : nullptr;
            // Asked of the root, a refused touch falls through to the root itself, which is not
            // moving. Asked of the moving view directly, as below, it finds nothing.
            EXPECT_EQ(root->hitTestWithEvent({20, 20}, nullptr), allowing ? inside : root) << "in its delay";
            FNRunLoopTesting::advanceTimeForTesting(0.25);
            EXPECT_EQ(moving->hitTestWithEvent({20, 20}, nullptr), expectMoving) << "while it moves";
            // The point lies in the sibling that spans 200 to 300, which must answer whether or
            // not the option is given.
            EXPECT_EQ(root->hitTestWithEvent({250, 50}, nullptr), still);
            FNRunLoopTesting::advanceTimeForTesting(3);
            EXPECT_EQ(root->hitTestWithEvent({20, 20}, nullptr), inside) << "at rest";
        }
    // Removing the animation gives the touches back at once, a factory's as well.
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, 0, [&] { view_->setAlpha(0.5); }, nullptr);
    EXPECT_EQ(view_->hitTestWithEvent({50, 50}, nullptr), nullptr);
    // No time passes between the removal and the next hit test, so the touches must come back with
    // the removal, not at the animation's planned end.
    view_->removeAllAnimations();
    EXPECT_EQ(view_->hitTestWithEvent({50, 50}, nullptr), view_);
    GWUIAnimationFactory::animateWithFactoryActions(GWUIAnimationFactory::factoryWithDuration(1), [&] { view_->setAlpha(0.6); });
    // Started without options, so the factory form holds touches by default as the plain one does.
    EXPECT_EQ(view_->hitTestWithEvent({50, 50}, nullptr), nullptr);
    view_->removeAllAnimations();
    EXPECT_EQ(view_->hitTestWithEvent({50, 50}, nullptr), view_);
    // Changes made without animation inside a factory's actions hold nothing.
    GWUIAnimationFactory::animateWithFactoryActions(GWUIAnimationFactory::factoryWithDuration(1), [&] {
        PWView::performWithoutAnimation([&] { view_->setAlpha(0.4); });
    });
    EXPECT_EQ(view_->hitTestWithEvent({50, 50}, nullptr), view_);
    // Runs the clock past the factory's one second before the fixture is torn down.
    FNRunLoopTesting::advanceTimeForTesting(2);
}
