#include "lockscreen/HTBounceBehavior.h"
#include "notificationcenter/HTNotificationCenterBounceAnimator.h"
#include "notificationcenter/HTNotificationCenterTouchEater.h"
#include "settings/HTBounceSettings.h"
#include "settings/HTNotificationCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A sheet of a phone's size thrown down onto y = 0 with the notification centre's bounce.
class HTNotificationCenterBounceAnimatorTest : public HTShellTestCase {
protected:
    static std::shared_ptr<HTBounceSettings> ncBounceSettings()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->notificationCenterSettings()->bounceSettings();
    }
    void throwSheet(FNPoint velocity)
    {
        animator_->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
            FNRect::make(0, -400, 320, 568), kTarget, velocity, false, [this](const FNRect& frame) { frames_.push_back(frame); },
            [this](bool finished) { completions_.push_back(finished); });
    }
    void runSeconds(double seconds)
    {
        for (double t = 0; t < seconds; t += PWDynamicAnimator::kStepInterval)
            advance(PWDynamicAnimator::kStepInterval);
        runUntilIdle();
    }

    const FNRect kTarget = FNRect::make(0, 0, 320, 568);
    std::shared_ptr<HTNotificationCenterBounceAnimator> animator_ =
        HTNotificationCenterBounceAnimator::withReferenceBoundsSettings(FNRect::make(0, 0, 320, 568), ncBounceSettings());
    std::vector<FNRect> frames_;
    std::vector<bool> completions_;
};

// Begins as soon as its finger is down, whatever else has begun.
class HTGreedyTestRecognizer : public PWGestureRecognizer {
protected:
    void touchesBegan(const PWTouchSet&, const std::shared_ptr<PWEvent>&) override { setState(State::Began); }
    void touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&) override { setState(State::Ended); }
};

} // namespace

// The settings reach the behaviour in full, and its boundaries enclose the target raised by its
// own height and one point below it.
TEST_F(HTNotificationCenterBounceAnimatorTest, SettingsReachTheBehaviour)
{
    throwSheet({0, 3200});
    auto behavior = animator_->_behavior();
    ASSERT_NE(behavior, nullptr);
    EXPECT_FLOAT_EQ(behavior->gravity(), 6.0F);
    EXPECT_FLOAT_EQ(behavior->elasticity(), 0.35F);
    EXPECT_FLOAT_EQ(behavior->friction(), 0.2F);
    EXPECT_FLOAT_EQ(behavior->resistance(), 5.5F);
    EXPECT_FLOAT_EQ(behavior->velocity(), 600);
    EXPECT_FLOAT_EQ(behavior->minVelocityToAssist(), 1450);
    EXPECT_FLOAT_EQ(behavior->maxVelocityToAssist(), 2610);
    EXPECT_FLOAT_EQ(behavior->maxVelocityAssistance(), 1050);
    const FNEdgeInsets insets = behavior->boundaryInsets();
    EXPECT_DOUBLE_EQ(insets.top, -568);
    EXPECT_DOUBLE_EQ(insets.bottom, -1);
    EXPECT_DOUBLE_EQ(insets.left, 0);
    EXPECT_DOUBLE_EQ(insets.right, 0);
    EXPECT_TRUE(animator_->_animator()->isRunning());
}

// Thrown down (a request's 3,200 points a second, or a finger's slow drop), the sheet falls onto
// the boundary one point below the target, bounces and rests there; only its centre moves, every
// move reaches the stepper as a whole frame, and the completion runs once with true.
TEST_F(HTNotificationCenterBounceAnimatorTest, ThrownSheetRestsOnePointBelowTheTargetOnce)
{
    for (const FNPoint velocity : {FNPoint{0, 3200}, FNPoint{0, 200}, FNPoint{0, 0}}) {
        SCOPED_TRACE(velocity.y);
        frames_.clear();
        completions_.clear();
        throwSheet(velocity);
        runSeconds(5);
        ASSERT_FALSE(frames_.empty());
        for (const FNRect& frame : frames_) {
            EXPECT_DOUBLE_EQ(frame.origin.x, 0);
            EXPECT_DOUBLE_EQ(frame.size.width, 320);
            EXPECT_DOUBLE_EQ(frame.size.height, 568);
            EXPECT_LE(frame.maxY(), kTarget.maxY() + 1);
        }
        EXPECT_DOUBLE_EQ(frames_.back().origin.y, 1);
        EXPECT_EQ(completions_, std::vector<bool>{true});
        EXPECT_FALSE(animator_->_animator()->isRunning());
        EXPECT_EQ(animator_->_behavior(), nullptr) << "the rested behaviour is dropped";
        EXPECT_TRUE(animator_->_animator()->behaviors().empty());
    }
}

// A fast throw rebounds off the lower boundary before it rests: the frames go down, up, down.
TEST_F(HTNotificationCenterBounceAnimatorTest, FastThrowRebounds)
{
    throwSheet({0, 3200});
    runSeconds(5);
    bool wentUp = false;
    for (std::size_t i = 1; i < frames_.size(); ++i)
        wentUp = wentUp || frames_[i].origin.y < frames_[i - 1].origin.y;
    EXPECT_TRUE(wentUp);
}

// Stopping takes the behaviour away: the sheet stays where it was and no completion runs.
TEST_F(HTNotificationCenterBounceAnimatorTest, StopLeavesTheSheetWithoutCompletion)
{
    throwSheet({0, 3200});
    advance(0.05);
    runUntilIdle();
    const std::size_t moves = frames_.size();
    animator_->stop();
    runSeconds(1);
    EXPECT_EQ(frames_.size(), moves);
    EXPECT_TRUE(completions_.empty());
    EXPECT_FALSE(animator_->_animator()->isRunning());
}

// The item moves by its centre only: a frame set reaches the stepper, its transform stays the
// identity whatever it is given.
TEST(HTNotificationCenterBouncingItemTest, MovesByItsCentreAndIgnoresTransforms)
{
    std::vector<FNRect> frames;
    auto item = std::make_shared<_HTNotificationCenterBouncingItem>(FNRect::make(10, -100, 320, 568),
                                                                    [&](const FNRect& frame) { frames.push_back(frame); });
    EXPECT_EQ(item->center(), (FNPoint{170, 184}));
    EXPECT_EQ(item->bounds(), FNRect::make(0, 0, 320, 568));
    EXPECT_TRUE(frames.empty()) << "creation moves nothing";
    item->setCenter({170, 300});
    item->setFrame(FNRect::make(0, 0, 100, 50));
    EXPECT_EQ(frames, (std::vector<FNRect>{FNRect::make(10, 16, 320, 568), FNRect::make(-110, -259, 320, 568)}))
        << "the centre reaches the stepper before the new size is taken";
    EXPECT_EQ(item->frame(), FNRect::make(0, 0, 100, 50));
    item->setTransform(FNAffineTransform{2, 0, 0, 2, 5, 5});
    EXPECT_TRUE(item->transform().isIdentity());
}

// An enabled touch eater begins with the first finger, even after another recogniser on the same
// view began (which fails an ordinary one), and ends or cancels with the finger.
TEST_F(HTNotificationCenterBounceAnimatorTest, TouchEaterCannotBePrevented)
{
    auto window = std::make_shared<PWWindow>();
    window->setFrame(FNRect::make(0, 0, 320, 568));
    window->setWindowLevel(100000);
    window->setHidden(false);
    auto view = std::make_shared<PWView>(FNRect::make(0, 0, 320, 568));
    window->addSubview(view);
    auto greedy = std::make_shared<HTGreedyTestRecognizer>();
    auto ordinary = std::make_shared<HTGreedyTestRecognizer>();
    auto eater = std::make_shared<HTNotificationCenterTouchEater>();
    view->addGestureRecognizer(greedy);
    view->addGestureRecognizer(ordinary);
    view->addGestureRecognizer(eater);
    PWTouchInjector injector;
    const int finger = injector.touchDownAtPoint({100, 100});
    runUntilIdle();
    EXPECT_EQ(greedy->state(), PWGestureRecognizerState::Began);
    EXPECT_EQ(ordinary->state(), PWGestureRecognizerState::Failed) << "an ordinary recogniser is prevented";
    EXPECT_EQ(eater->state(), PWGestureRecognizerState::Began);
    std::vector<PWGestureRecognizerState> heard;
    eater->addTargetAction(view, [&](const auto& recognizer) { heard.push_back(recognizer->state()); });
    injector.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(heard, std::vector<PWGestureRecognizerState>{PWGestureRecognizerState::Ended});
    heard.clear();
    const int second = injector.touchDownAtPoint({100, 100});
    injector.cancelTouch(second);
    runUntilIdle();
    EXPECT_EQ(heard, (std::vector<PWGestureRecognizerState>{PWGestureRecognizerState::Began, PWGestureRecognizerState::Cancelled}));
}
