#include "animations/HTAnimationTestCase.h"

#include "animations/HTAnimationStepper.h"
#include "animations/HTSteppedAnimationTimingFunctionCalculator.h"
#include "compositing/LYBasicAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class HTAnimationStepperTest : public HTAnimationTestCase {
protected:
    // A view whose subview fades in over the stepper's duration, added while the view is frozen.
    void stepFadingView(const std::shared_ptr<HTAnimationStepper>& stepper)
    {
        view_->addSubview(subview_);
        stepper->startSteppingAnimationsInView(view_);
        auto fade = LYBasicAnimation::animationWithKeyPath(kLYLayerOpacityKeyPath);
        fade->setFromValue(0.0);
        fade->setToValue(1.0);
        fade->setDuration(stepper->duration());
        subview_->layer()->addAnimationForKey(fade, "fade");
    }
    double shownOpacity() const { return subview_->layer()->presentationValueForKeyPath(kLYLayerOpacityKeyPath); }
    std::shared_ptr<HTAnimationStepper> stepper(double duration)
    {
        return std::make_shared<HTAnimationStepper>(GWAnimationSettings::settingsWithDuration(duration));
    }

    std::shared_ptr<PWView> view_ = std::make_shared<PWView>(FNRect{{0, 0}, {100, 100}});
    std::shared_ptr<PWView> subview_ = std::make_shared<PWView>(FNRect{{0, 0}, {10, 10}});
};

// A stepping animation shows the state at the fraction, clamped to 0...1, without running.
TEST_F(HTAnimationStepperTest, FractionPicksTheMomentShown)
{
    auto s = stepper(0.4);
    stepFadingView(s);
    advance(1);
    EXPECT_DOUBLE_EQ(shownOpacity(), 0.0);
    s->setStepPercentage(0.5);
    EXPECT_NEAR(shownOpacity(), 0.5, 1e-6);
    s->setStepPercentage(1.4f);
    EXPECT_EQ(s->stepPercentage(), 1.0f);
    EXPECT_DOUBLE_EQ(view_->layer()->timeOffset(), 0.4);
    s->setStepPercentage(-0.2f);
    EXPECT_EQ(s->stepPercentage(), 0.0f);
    s->invalidate();
}

// The forward finish lets the animations run out in the time left, then completes once.
TEST_F(HTAnimationStepperTest, ForwardFinishRunsOutTheRest)
{
    auto s = stepper(0.4);
    stepFadingView(s);
    s->setStepPercentage(0.25f);
    std::optional<bool> completed;
    s->finishSteppingForwardToEndWithCompletion([&](bool finished) { completed = finished; });
    advance(0.15);
    EXPECT_NEAR(shownOpacity(), 0.625, 1e-6);
    EXPECT_FALSE(completed);
    advance(0.16);
    EXPECT_EQ(completed, std::optional<bool>(true));
    EXPECT_TRUE(subview_->layer()->animationKeys().empty());
    EXPECT_THROW(s->finishSteppingBackwardToStart(), FNInternalInconsistencyException);
    s->invalidate();
}

// The backward finish winds the fraction down at the forward speed and takes the animations off.
TEST_F(HTAnimationStepperTest, BackwardFinishWindsBack)
{
    struct Case {
        float from;
        double reachesZeroAfter;
    };
    for (const Case& test : {Case{0.5f, 0.2}, Case{0.0f, 0.0}}) {
        auto s = std::make_shared<HTAnimationStepper>(GWAnimationSettings::settingsWithDuration(0.4));
        auto view = std::make_shared<PWView>();
        s->startSteppingAnimationsInView(view);
        s->setStepPercentage(test.from);
        std::optional<bool> completed;
        s->finishSteppingBackwardToStartWithCompletion([&](bool finished) { completed = finished; });
        if (test.reachesZeroAfter > 0) {
            advance(test.reachesZeroAfter / 2);
            EXPECT_NEAR(s->stepPercentage(), test.from / 2, 0.05);
            EXPECT_FALSE(completed);
            advance(test.reachesZeroAfter / 2 + 1.0 / 60);
        }
        EXPECT_EQ(completed, std::optional<bool>(true)) << test.from;
        EXPECT_NEAR(s->stepPercentage(), 0.0f, 1e-7);
        EXPECT_EQ(view->layer()->animationForKey(kHTAnimationStepperAnimationKey), nullptr);
        s->invalidate();
    }
}

// A view is stepped once however often it is handed over; after invalidation nothing changes
// and the layer keeps normal time.
TEST_F(HTAnimationStepperTest, InvalidationEndsStepping)
{
    auto s = stepper(0.4);
    s->startSteppingAnimationsInView(view_);
    s->startSteppingAnimationsInView(view_);
    s->startSteppingAnimationsInView(nullptr);
    EXPECT_EQ(s->views().size(), 1u);
    s->setStepPercentage(0.3f);
    bool called = false;
    s->finishSteppingForwardToEndWithCompletion([&](bool) { called = true; });
    s->invalidate();
    s->setStepPercentage(0.9f);
    EXPECT_FLOAT_EQ(s->stepPercentage(), 0.3f);
    EXPECT_EQ(view_->layer()->speed(), 1.0);
    EXPECT_EQ(view_->layer()->timeOffset(), 0.0);
    EXPECT_EQ(view_->layer()->animationForKey(kHTAnimationStepperAnimationKey), nullptr);
    advance(1);
    EXPECT_FALSE(called);
    EXPECT_THROW(s->finishSteppingForwardToEnd(), FNInternalInconsistencyException);
}

// A factory's completion follows the layer animations its changes made: held by the finger it
// does not end by the clock, and runs once, finished, when the finish has run them out; a change
// cut short reports NO at once.
TEST_F(HTAnimationStepperTest, FactoryCompletionFollowsTheAnimation)
{
    auto s = stepper(0.4);
    view_->addSubview(subview_);
    s->startSteppingAnimationsInView(view_);
    std::vector<bool> reports;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        GWUIAnimationFactory::factoryWithDuration(0.4), [&] { subview_->setAlpha(0); },
        [&](bool finished) { reports.push_back(finished); });
    s->setStepPercentage(0.5f);
    advance(2);
    runUntilIdle();
    EXPECT_TRUE(reports.empty());
    s->finishSteppingForwardToEnd();
    advance(0.21);
    runUntilIdle();
    EXPECT_EQ(reports, std::vector<bool>{true});
    s->invalidate();

    reports.clear();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        GWUIAnimationFactory::factoryWithDuration(0.4), [&] { subview_->setAlpha(1); },
        [&](bool finished) { reports.push_back(finished); });
    advance(0.1);
    subview_->layer()->removeAllAnimations();
    runUntilIdle();
    EXPECT_EQ(reports, std::vector<bool>{false});
    advance(1);
    runUntilIdle();
    EXPECT_EQ(reports, std::vector<bool>{false});
}

// Two steppers on one view are refused.
TEST_F(HTAnimationStepperTest, OneStepperPerView)
{
    auto first = stepper(0.4);
    auto second = stepper(0.4);
    first->startSteppingAnimationsInView(view_);
    EXPECT_THROW(second->startSteppingAnimationsInView(view_), FNInternalInconsistencyException);
    first->invalidate();
}

// A controller with stepping finished backward from 0.25 of 0.4 s animates for 0.1 s towards the
// start and then ends successfully; without a stepper a fraction does nothing.
TEST_F(HTAnimationStepperTest, ControllerFinishesSteppingBackward)
{
    struct WindowedController : HTManualAnimationController {
        std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
        std::vector<std::pair<double, double>> interactive;

    protected:
        std::shared_ptr<PWWindow> _getTransitionWindow() override { return window; }
        void _animateInteractiveApplicationTransitionFromPercentageToPercentageWithSettings(
            double from, double to, const std::shared_ptr<const GWAnimationSettings>& settings) override
        {
            interactive.emplace_back(from, to);
            EXPECT_NEAR(settings->duration(), 0.1, 1e-6);
        }
    };
    auto unstepped = std::make_shared<HTManualAnimationController>();
    unstepped->setStepPercentage(0.5f);
    EXPECT_EQ(unstepped->stepPercentage(), 0.0f);
    EXPECT_FALSE(unstepped->isStepped());

    auto controller = observed<WindowedController>();
    controller->enableSteppingWithAnimationSettings(GWAnimationSettings::settingsWithDuration(0.4));
    controller->begin();
    ASSERT_EQ(controller->_stepper()->views().size(), 1u);
    controller->setStepPercentage(0.25f);
    controller->finishSteppingBackwardToStart();
    EXPECT_EQ(controller->interactive, (std::vector<std::pair<double, double>>{{0.25, 0.0}}));
    advance(0.05);
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateRunning);
    advance(0.05 + 1.0 / 60);
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(observer_->events.back(), "didComplete");
    const auto& history = controller->auditHistory();
    EXPECT_NE(std::find(history.begin(), history.end(), "finishSteppingBackwardToStart"), history.end());
    EXPECT_TRUE(controller->_stepper()->isInvalidated());
}

// Curves confined to their part of the transition: the start value up to the interval, the end
// value after it, and the curve at the fraction of the interval in between.
TEST_F(HTAnimationStepperTest, SteppedTimingCurves)
{
    HTSteppedAnimationTimingFunctionCalculator calculator;
    auto ease = LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut);
    calculator.addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(ease, "scale", 0.0f, 0.75f);
    calculator.addTimingFunctionWithNameFromNormalizedAnimationSettings(
        "fade", GWAnimationSettings::settingsWithDurationDelay(1.0, 0.5));
    struct Case {
        float percentage;
        double scale;
        double fade;
    };
    for (const Case& test : {Case{-1.0f, 0.0, 0.0}, Case{0.0f, 0.0, 0.0}, Case{0.3f, ease->_solveForInput(0.4), 0.0},
                             Case{0.75f, 1.0, 0.5}, Case{1.0f, 1.0, 1.0}}) {
        calculator.setPercentComplete(test.percentage);
        EXPECT_NEAR(calculator.valueForFunctionWithName("scale"), test.scale, 1e-5) << test.percentage;
        EXPECT_NEAR(calculator.valueForFunctionWithName("fade"), test.fade, 1e-5) << test.percentage;
    }
    EXPECT_EQ(calculator.valueForFunctionWithName("missing"), 0.0f);
    EXPECT_THROW(calculator.addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(ease, "bad", 0.5f, 0.5f),
                 FNInternalInconsistencyException);
}

} // namespace
