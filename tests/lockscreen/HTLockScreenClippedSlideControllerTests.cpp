#include "support/HTShellTestCase.h"

#include "lockscreen/HTLockScreenClippedSlideController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A lock-screen controller whose lock-screen view fills the booted tablet's screen in a window of
// its own, and an application view to uncover under it.
class HTLockScreenClippedSlideControllerTest : public HTShellTestCase {
protected:
    HTLockScreenClippedSlideControllerTest() : HTShellTestCase("demo-tablet") {}

    void SetUp() override
    {
        boot();
        runTransitions();
        bounds_ = PWScreen::mainScreen()->bounds();
        controller_ = HTLockScreenViewController::make();
        controller_->setDisplay(controller_->alertDisplayViewWithSize(bounds_.size));
        window_->setFrame(bounds_);
        window_->addSubview(controller_->view());
        window_->setHidden(false);
        slide_ = std::make_shared<HTLockScreenClippedSlideController>(controller_);
        slide_->setViewToClip(app_);
    }

    double height() const { return bounds_.size.height; }
    std::shared_ptr<HTLockScreenView> lockScreen() const { return controller_->lockScreenView(); }

    // The reasons of the settings assertions held now.
    static std::vector<std::string> hidingReasons()
    {
        std::vector<std::string> reasons;
        for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
            if (assertion->statusBarHidden() && assertion->level() == 6)
                reasons.push_back(assertion->reason());
        return reasons;
    }

    // Whether the shell's status bar keeps its alpha when asked for another.
    static bool alphaFrozen()
    {
        auto manager = HTAppStatusBarManager::sharedInstance();
        const double before = manager->statusBarAlpha();
        manager->setStatusBarAlpha(before == 0.5 ? 0.25 : 0.5);
        const bool frozen = manager->statusBarAlpha() == before;
        manager->setStatusBarAlpha(before);
        return frozen;
    }

    FNRect bounds_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<HTLockScreenViewController> controller_;
    std::shared_ptr<HTLockScreenClippedSlideController> slide_;
    std::shared_ptr<PWView> app_ = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
};

} // namespace

// Uncovering: at every moment of the slide the clipping window is the strip the lock screen's
// foreground has left at the bottom, and the clipped view stays where it will end on screen.
TEST_F(HTLockScreenClippedSlideControllerTest, UncoversFromTheBottomInStepWithTheForeground)
{
    slide_->setShouldSlideLockScreenView(true);
    bool done = false;
    slide_->performTransitionDurationDelayCompletion(0, 0.4, 0, [&done] { done = true; });
    const auto& clip = slide_->clippingView();
    ASSERT_EQ(app_->superview(), clip);
    for (double step : {0.1, 0.1, 0.1}) {
        advance(step);
        const double slid = lockScreen()->foregroundView()->presentationTransform().ty;
        const FNRect shown = clip->presentationFrame();
        SCOPED_TRACE(slid);
        EXPECT_LT(slid, 0);
        EXPECT_GT(slid, -height());
        EXPECT_NEAR(shown.origin.y, height() + slid, 1e-6);
        EXPECT_NEAR(shown.size.height, -slid, 1e-6);
        // The clipped view's top stays at the top of the screen.
        EXPECT_NEAR(shown.origin.y + app_->presentationFrame().origin.y, 0, 1e-6);
        EXPECT_FALSE(done);
    }
    advance(0.1);
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(lockScreen()->foregroundTranslationY(), -height());
    // The slide cleaned up after itself: no clipping view, no clipped view, nothing held.
    EXPECT_EQ(clip->superview(), nullptr);
    EXPECT_EQ(app_->superview(), nullptr);
    EXPECT_FALSE(alphaFrozen());
}

// Covering again starts fully uncovered without an animated jump; without the foreground flag
// only the clipping window moves.
TEST_F(HTLockScreenClippedSlideControllerTest, CoveringStartsUncoveredAndMayLeaveTheForeground)
{
    slide_->performTransitionDurationDelayCompletion(1, 0.4, 0, nullptr);
    const auto& clip = slide_->clippingView();
    EXPECT_EQ(clip->presentationFrame(), FNRect::make(0, 0, bounds_.size.width, height()));
    EXPECT_EQ(app_->frame(), FNRect::make(0, -height(), bounds_.size.width, height()));
    advance(0.2);
    EXPECT_NEAR(clip->presentationFrame().size.height, height() / 2, height() / 4);
    EXPECT_DOUBLE_EQ(lockScreen()->foregroundTranslationY(), 0);
    EXPECT_TRUE(lockScreen()->foregroundView()->transform().isIdentity());
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(clip->superview(), nullptr);
}

// Manual cleanup keeps the fake status bar, the assertions and the clipped view after the slide
// until asked; asking cleans up even before the slide ended.
TEST_F(HTLockScreenClippedSlideControllerTest, ManualCleanupHoldsEverythingUntilAsked)
{
    slide_->setCleanupManually(true);
    slide_->setWantsFakeStatusBar(true);
    slide_->setHidesHearthStatusBarInitially(true);
    slide_->setShouldSlideLockScreenView(true);
    slide_->performTransitionDurationDelayCompletion(0, 0.3, 0, nullptr);
    EXPECT_TRUE(alphaFrozen());
    EXPECT_EQ(hidingReasons(),
              (std::vector<std::string>{"HTLockScreenClippedSlideController: showing fake status bar"}));
    const auto& bar = slide_->fakeStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->superview(), nullptr);
    EXPECT_EQ(bar->superview()->superview(), lockScreen()->foregroundView());
    EXPECT_EQ(lockScreen()->foregroundView()->subviews().back(), bar->superview());
    EXPECT_EQ(bar->frame(), FNRect::make(0, 0, bounds_.size.width, PWStatusBar::kHeight));
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(alphaFrozen());
    EXPECT_EQ(app_->superview(), slide_->clippingView());
    slide_->cleanupIfNecessary();
    EXPECT_FALSE(alphaFrozen());
    EXPECT_TRUE(hidingReasons().empty());
    EXPECT_EQ(bar->superview()->superview(), nullptr);
    EXPECT_EQ(app_->superview(), nullptr);

    // Asked in the middle of another slide.
    auto second = std::make_shared<HTLockScreenClippedSlideController>(controller_);
    second->setCleanupManually(true);
    second->setHidesHearthStatusBarInitially(true);
    second->performTransitionDurationDelayCompletion(0, 0.3, 0, nullptr);
    EXPECT_EQ(hidingReasons(), (std::vector<std::string>{"HTLockScreenClippedSlideController"}));
    second->cleanupIfNecessary();
    EXPECT_TRUE(hidingReasons().empty());
    EXPECT_EQ(second->clippingView()->superview(), nullptr);
}

// Without an animator nothing moves and nothing is held; an animator gets a stepper that places
// the slide where it is told and a completion that ends it.
TEST_F(HTLockScreenClippedSlideControllerTest, TheAnimatorDrivesTheSlide)
{
    slide_->setShouldSlideLockScreenView(true);
    slide_->performTransitionWithAnimator(0, nullptr);
    EXPECT_EQ(app_->superview(), nullptr);
    EXPECT_FALSE(alphaFrozen());
    EXPECT_DOUBLE_EQ(lockScreen()->foregroundTranslationY(), 0);

    std::function<void()> finish;
    slide_->performTransitionWithAnimator(0, [&](const auto& stepper, const auto& completion) {
        stepper(-100);
        finish = completion;
    });
    EXPECT_TRUE(alphaFrozen());
    EXPECT_DOUBLE_EQ(lockScreen()->foregroundTranslationY(), -100);
    EXPECT_EQ(slide_->clippingView()->frame(), FNRect::make(0, height() - 100, bounds_.size.width, 100));
    EXPECT_EQ(app_->frame(), FNRect::make(0, 100 - height(), bounds_.size.width, height()));
    // Layout keeps the slid foreground where it was moved.
    lockScreen()->setNeedsLayout();
    lockScreen()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(lockScreen()->foregroundView()->frame().origin.y, -100);
    finish();
    EXPECT_FALSE(alphaFrozen());
    EXPECT_EQ(slide_->clippingView()->superview(), nullptr);
}
