#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestImages.h"

#include "lockscreen/HTBounceBehavior.h"
#include "lockscreen/HTLockScreenBounceAnimator.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTBounceSettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Hears what the animator reports to its owner's arbiter and answers yes.
struct RecordingPresentingDelegate : HTPresentingDelegate {
    int willHandle = 0;
    int finished = 0;
    bool presentingControllerGestureRecognizerShouldReceiveTouch(HTCoordinatedPresenting*,
                                                                 const std::shared_ptr<PWGestureRecognizer>&,
                                                                 const std::shared_ptr<PWTouch>&) override
    {
        return true;
    }
    bool presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting*,
                                                          const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return true;
    }
    void presentingControllerWillHandleGesture(HTCoordinatedPresenting*, const std::shared_ptr<PWGestureRecognizer>&) override
    {
        ++willHandle;
    }
    void presentingControllerDidFinishPresentation(HTCoordinatedPresenting*) override { ++finished; }
};

// A bounce animator on a screen-filling view of its own window, with the lock screen's
// horizontal settings and blocks that record what they get.
class HTLockScreenBounceAnimatorTest : public HTShellTestCase {
protected:
    explicit HTLockScreenBounceAnimatorTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    void SetUp() override
    {
        boot();
        runTransitions();
        const FNRect bounds = PWScreen::mainScreen()->bounds();
        window_->setFrame(bounds);
        window_->setWindowLevel(100000);
        view_ = std::make_shared<PWView>(bounds);
        window_->addSubview(view_);
        window_->setHidden(false);
        animator_ = HTLockScreenBounceAnimator::withView(view_);
        animator_->setSettings(settings());
        animator_->setPresentingDelegate(delegate_);
        animator_->setPrepareBlock([this](const auto&) { ++prepared_; });
        animator_->setTranslateBlock([this](float t) { translations_.push_back(t); });
        animator_->setCanceledBlock([this] { ++cancelled_; });
        animator_->setCompletedBlock([this] { ++completed_; });
    }

    static std::shared_ptr<HTBounceSettings> settings()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->horizontalBounceSettings();
    }
    void tap(FNPoint point = {100, 300})
    {
        injector_.tapAtPoint(point);
        runUntilIdle();
    }
    float highest() const
    {
        return translations_.empty() ? 0 : *std::max_element(translations_.begin(), translations_.end());
    }
    // Runs the simulation for the seconds, a step at a time.
    void run(double seconds)
    {
        for (double t = 0; t < seconds; t += PWDynamicAnimator::kStepInterval)
            advance(PWDynamicAnimator::kStepInterval);
        runUntilIdle();
    }

    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWView> view_;
    std::shared_ptr<HTLockScreenBounceAnimator> animator_;
    std::shared_ptr<RecordingPresentingDelegate> delegate_ = std::make_shared<RecordingPresentingDelegate>();
    PWTouchInjector injector_;
    std::vector<float> translations_;
    int prepared_ = 0;
    int cancelled_ = 0;
    int completed_ = 0;
};

class HTLockScreenBounceAnimatorTabletTest : public HTLockScreenBounceAnimatorTest {
protected:
    HTLockScreenBounceAnimatorTabletTest() : HTLockScreenBounceAnimatorTest("demo-tablet") {}
};

} // namespace

// A tap pushes the item up at 600 points a second against gravity 4: it rises 45 points, of
// which the owner sees half (multiplier 0.5), falls back, rebounds lower and settles at 0; the
// bounce ends through the canceled block and keeps its simulation.
TEST_F(HTLockScreenBounceAnimatorTest, ATapBouncesHalfTheHeightAndSettles)
{
    EXPECT_FLOAT_EQ(animator_->item()->multiplier(), 0.5f);
    tap();
    EXPECT_TRUE(animator_->isAnimating());
    EXPECT_EQ(delegate_->willHandle, 1);
    const auto behavior = animator_->behavior();
    run(0.15);
    EXPECT_GT(translations_.back(), 0);
    run(2);
    EXPECT_FALSE(animator_->isAnimating());
    EXPECT_NEAR(highest(), 22.5, 1.5);
    EXPECT_FLOAT_EQ(translations_.back(), 0);
    // It came down and went up again before settling.
    const auto firstLanding = std::find(translations_.begin(), translations_.end(), 0.0f);
    ASSERT_NE(firstLanding, translations_.end());
    EXPECT_GT(*std::max_element(firstLanding, translations_.end()), 0);
    EXPECT_LT(*std::max_element(firstLanding, translations_.end()), highest());
    EXPECT_EQ(prepared_, 1);
    EXPECT_EQ(cancelled_, 1);
    EXPECT_EQ(completed_, 0);
    EXPECT_EQ(animator_->behavior(), behavior);
    EXPECT_EQ(delegate_->finished, 0);
}

// A second tap in flight (at the top of the rise) pushes again: the flight lasts longer, the
// prepare block runs once.
TEST_F(HTLockScreenBounceAnimatorTest, ASecondTapPushesAgain)
{
    tap();
    run(0.15);
    const std::size_t steps = translations_.size();
    const float before = translations_.back();
    tap();
    run(0.05);
    EXPECT_GT(translations_.back(), before);
    run(3);
    EXPECT_EQ(prepared_, 1);
    EXPECT_EQ(cancelled_, 1);
    EXPECT_GT(translations_.size(), steps);
}

// Taps on an excluded view or inside an excluded zone move nothing and end the arbiter's
// sequence.
TEST_F(HTLockScreenBounceAnimatorTest, ExcludedTapsEndTheHint)
{
    auto excluded = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
    view_->addSubview(excluded);
    animator_->addTapExcludedView(excluded);
    animator_->addTapExcludedZone(FNRect::make(0, 200, 375, 100));
    for (FNPoint point : {FNPoint{50, 50}, FNPoint{200, 250}}) {
        tap(point);
        run(0.5);
    }
    EXPECT_TRUE(translations_.empty());
    EXPECT_EQ(prepared_, 0);
    EXPECT_EQ(delegate_->finished, 2);
    tap({200, 500});
    EXPECT_TRUE(animator_->isAnimating());
}

// With no gravity the push carries the item out of the top of the frame: the bounce ends
// through the completed block and a new simulation takes the old one's place.
TEST_F(HTLockScreenBounceAnimatorTest, AnItemLeavingTheFrameCompletesAndRebuilds)
{
    auto own = std::make_shared<HTBounceSettings>();
    own->setGravity(0);
    own->setVelocity(3000);
    animator_->setSettings(own);
    const auto behavior = animator_->behavior();
    tap();
    run(1);
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(cancelled_, 0);
    EXPECT_FALSE(animator_->isAnimating());
    EXPECT_NE(animator_->behavior(), behavior);
    EXPECT_FLOAT_EQ(animator_->behavior()->velocity(), 3000);
    // A settings change reaches the new simulation.
    own->setVelocity(700);
    EXPECT_FLOAT_EQ(animator_->behavior()->velocity(), 700);
}

// Turning the bounce off removes the tap; on again installs a new one with the same settings.
TEST_F(HTLockScreenBounceAnimatorTest, TurningTheBounceOffAndOnMakesANewTap)
{
    const auto first = animator_->tapRecognizer();
    EXPECT_EQ(animator_->gestures(), (HTGestureSet{first}));
    animator_->setBounceEnabled(false);
    EXPECT_EQ(animator_->tapRecognizer(), nullptr);
    EXPECT_TRUE(view_->gestureRecognizers().empty());
    tap();
    EXPECT_FALSE(animator_->isAnimating());
    animator_->setBounceEnabled(true);
    ASSERT_NE(animator_->tapRecognizer(), nullptr);
    EXPECT_NE(animator_->tapRecognizer(), first);
    EXPECT_EQ(view_->gestureRecognizers().size(), 1u);
    tap();
    EXPECT_TRUE(animator_->isAnimating());
    // The cancel and re-enable questions act on its own tap only.
    animator_->cancelGestureRecognizer(animator_->tapRecognizer());
    EXPECT_FALSE(animator_->tapRecognizer()->isEnabled());
    animator_->reenableGestureRecognizer(animator_->tapRecognizer());
    EXPECT_TRUE(animator_->tapRecognizer()->isEnabled());
    animator_->cancelAnimation();
    EXPECT_FALSE(animator_->isAnimating());
}

// On a tablet the assistance thresholds scale by 1.5.
TEST_F(HTLockScreenBounceAnimatorTabletTest, TabletAssistanceScales)
{
    const auto& behavior = animator_->behavior();
    EXPECT_FLOAT_EQ(behavior->minVelocityToAssist(), 1450 / 1.5f);
    EXPECT_FLOAT_EQ(behavior->maxVelocityToAssist(), 2610 * 1.5f);
    EXPECT_FLOAT_EQ(behavior->maxVelocityAssistance(), 1050 * 1.5f);
    EXPECT_FLOAT_EQ(behavior->gravity(), 4);
    EXPECT_FLOAT_EQ(behavior->elasticity(), 0.4f);
}

namespace {

// The demo phone's own lock screen, a finger on its glass.
class HTLockScreenTapBounceShellTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        allowAutoLock();
        boot();
        runTransitions();
        // Locked by its button, then lit by home.
        HTPressLockButton();
        advance(1);
        runTransitions();
        HTClickHomeButton();
        advance(1);
        runTransitions();
    }
    PWTouchInjector injector_;
};

} // namespace

// A finger's tap on the lock screen's page nudges it sideways under gravity and collision: the
// page moves towards the passcode side, comes back onto its resting edge, rebounds less and rests
// where it was; the screen at the top of the nudge is kept as a picture.
TEST_F(HTLockScreenTapBounceShellTest, ATapNudgesThePageAndItRestsWhereItWas)
{
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto view = HTTestLockScreen()->lockScreenView();
    ASSERT_TRUE(view && view->bounceAnimator());
    view->layoutIfNeeded();
    const double rest = view->scrollView()->contentOffset().x;
    const FNRect screen = PWScreen::mainScreen()->bounds();
    // Over the clock, away from the list and the band that slides the page.
    injector_.tapAtPoint({screen.midX(), screen.size.height * 0.2});
    runUntilIdle();
    ASSERT_TRUE(view->bounceAnimator()->isAnimating());
    double furthest = 0;
    for (int step = 0; step < 9; ++step) {
        advance(PWDynamicAnimator::kStepInterval);
        furthest = std::max(furthest, std::fabs(view->scrollView()->contentOffset().x - rest));
    }
    // At the top of the nudge: 45 points of rise, of which the page shows half.
    EXPECT_NEAR(furthest, 22.5, 1);
    ASSERT_TRUE(HTRenderScreenToTestImage("lock-screen-tap-bounce", 1));
    for (int step = 0; step < 3 * 60 && view->bounceAnimator()->isAnimating(); ++step)
        advance(PWDynamicAnimator::kStepInterval);
    runUntilIdle();
    EXPECT_FALSE(view->bounceAnimator()->isAnimating());
    EXPECT_DOUBLE_EQ(view->scrollView()->contentOffset().x, rest);
}
