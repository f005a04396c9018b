#include "animations/HTIconAnimatorTestCase.h"

#include "animations/HTFolderIconFadeAnimator.h"
#include "animations/HTIconAnimationContext.h"
#include "animations/HTIconAnimator.h"
#include "animations/HTIconAnimatorDelegate.h"
#include "animations/HTIconFadeAnimator.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "support/HTDemoDevice.h"
#include "settings/HTIconAnimationSettings.h"
#include "settings/HTReducedMotionFadeSettings.h"

#include <gtest/gtest.h>

namespace {

// An animator whose significant animations end when the test says, recording the hooks.
class HTRecordingIconAnimator : public HTIconAnimator {
public:
    using HTIconAnimator::HTIconAnimator;

    std::vector<std::string> hooks;
    unsigned animations = 1;
    std::vector<Completion> shared;

protected:
    void _prepareAnimation() override
    {
        hooks.push_back("prepare");
        HTIconAnimator::_prepareAnimation();
    }
    void _setAnimationFraction(float fraction) override { hooks.push_back("fraction " + std::to_string(fraction).substr(0, 4)); }
    unsigned _numberOfSignificantAnimations() override { return animations; }
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion completion) override
    {
        hooks.push_back("animate " + std::to_string(fraction).substr(0, 4) + " after " + std::to_string(delay).substr(0, 4));
        for (unsigned i = 0; i < animations; ++i)
            shared.push_back(completion);
    }
    void _cleanupAnimation() override
    {
        hooks.push_back("cleanup");
        HTIconAnimator::_cleanupAnimation();
    }
};

class HTRecordingAnimatorDelegate : public HTIconAnimatorDelegate {
public:
    void iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>&) override { ++invalidations; }
    int invalidations = 0;
};

class HTIconAnimatorTest : public HTIconAnimatorTestCase {
protected:
    std::shared_ptr<HTRecordingIconAnimator> recorder()
    {
        auto animator = std::make_shared<HTRecordingIconAnimator>(controller_);
        animator->setSettings(HTIconAnimationSettings::withDefaultValues<HTIconAnimationSettings>());
        return animator;
    }
    std::vector<std::string> results;
    HTIconAnimator::Completion record(const std::string& name)
    {
        return [this, name](bool finished) { results.push_back(name + (finished ? ":YES" : ":NO")); };
    }
};

// Without a significant animation the request completes with YES, on the next turn of the main
// queue and never from inside the call.
TEST_F(HTIconAnimatorTest, NoSignificantAnimationCompletesAsynchronously)
{
    auto animator = std::make_shared<HTIconAnimator>(controller_);
    animator->setSettings(HTIconAnimationSettings::withDefaultValues<HTIconAnimationSettings>());
    animator->prepare();
    animator->animateToFractionAfterDelayWithCompletion(1, 0, record("a"));
    EXPECT_TRUE(results.empty());
    runUntilIdle();
    EXPECT_EQ(results, std::vector<std::string>{"a:YES"});
}

// Each request's completion runs once, after its last counted animation, with NO when any of
// them was cut short; overlapping requests keep their own completions.
TEST_F(HTIconAnimatorTest, SharedCompletionPerRequest)
{
    auto animator = recorder();
    animator->animations = 3;
    animator->prepare();
    animator->animateToFractionAfterDelayWithCompletion(1, 0, record("first"));
    animator->animateToFractionAfterDelayWithCompletion(0, 0, record("second"));
    ASSERT_EQ(animator->shared.size(), 6u);
    animator->shared[0](true);
    animator->shared[1](false);
    animator->shared[3](true);
    EXPECT_TRUE(results.empty());
    animator->shared[2](true);
    animator->shared[4](true);
    animator->shared[5](true);
    EXPECT_EQ(results, (std::vector<std::string>{"first:NO", "second:YES"}));
    animator->shared[5](true); // a stray extra call reports nothing more
    EXPECT_EQ(results.size(), 2u);
}

// While the window rotates, preparation waits, the fraction is only stored and requests pend;
// when it ends they run as one request with the last fraction and delay, completions in order.
TEST_F(HTIconAnimatorTest, RotationDefersAndMergesRequests)
{
    window_->_setRotating(true);
    auto animator = recorder();
    animator->prepare();
    animator->setFraction(0.3f);
    animator->animateToFractionAfterDelayWithCompletion(0.5f, 0.1, record("a"));
    animator->animateToFractionAfterDelayWithCompletion(0.7f, 0.2, nullptr);
    animator->animateToFractionAfterDelayWithCompletion(1, 0.3, record("c"));
    EXPECT_TRUE(animator->hooks.empty());
    window_->_setRotating(false);
    EXPECT_TRUE(animator->hooks.empty());
    runUntilIdle();
    EXPECT_EQ(animator->hooks, (std::vector<std::string>{"prepare", "fraction 0.30", "animate 1.00 after 0.30"}));
    ASSERT_EQ(animator->shared.size(), 1u);
    animator->shared[0](true);
    EXPECT_EQ(results, (std::vector<std::string>{"a:YES", "c:YES"}));
}

// Invalidating during the rotation drops the pended requests with NO, and nothing runs when the
// rotation ends.
TEST_F(HTIconAnimatorTest, InvalidationDuringRotationDropsRequests)
{
    window_->_setRotating(true);
    auto animator = recorder();
    auto delegate = std::make_shared<HTRecordingAnimatorDelegate>();
    animator->setDelegate(delegate);
    animator->animateToFractionAfterDelayWithCompletion(1, 0, record("a"));
    animator->setInvalidated(true);
    EXPECT_EQ(results, std::vector<std::string>{"a:NO"});
    EXPECT_EQ(delegate->invalidations, 1);
    window_->_setRotating(false);
    runUntilIdle();
    EXPECT_EQ(animator->hooks, (std::vector<std::string>{"fraction 0.00", "cleanup"}));
}

// Invalidation cleans up once, tells the delegate once, and later requests fail asynchronously
// without animating; setting it back only clears the flag.
TEST_F(HTIconAnimatorTest, InvalidationOnce)
{
    auto animator = recorder();
    auto delegate = std::make_shared<HTRecordingAnimatorDelegate>();
    animator->setDelegate(delegate);
    animator->prepare();
    animator->setInvalidated(true);
    animator->setInvalidated(true);
    EXPECT_EQ(delegate->invalidations, 1);
    EXPECT_EQ(animator->hooks, (std::vector<std::string>{"prepare", "fraction 0.00", "cleanup"}));
    EXPECT_EQ(controller_->contentView()->animationsEndedForTesting(), 1u);
    animator->animateToFractionAfterDelayWithCompletion(1, 0, record("late"));
    animator->prepare();
    animator->setFraction(0.5f);
    EXPECT_TRUE(results.empty());
    runUntilIdle();
    EXPECT_EQ(results, std::vector<std::string>{"late:NO"});
    EXPECT_EQ(animator->hooks.size(), 3u);
    animator->setInvalidated(false);
    EXPECT_FALSE(animator->invalidated());
    EXPECT_EQ(delegate->invalidations, 1);
}

// An invalidated animator has the home screen lay its icons out again, once, on a later turn of
// the main queue; the layout never runs inside the call that invalidated it.
TEST_F(HTIconAnimatorTest, InvalidationRelaysOutTheHomeScreen)
{
    FNTemporaryDevice device(kDemoPhone);
    auto model = HTIconController::sharedInstance()->model();
    int layouts = 0;
    auto observer = std::make_shared<FNObject>();
    FNNotificationCenter::defaultCenter()->addObserverForName(observer, HTIconModelDidLayoutIconStateNotification, model,
                                                              nullptr, [&layouts](const auto&) { ++layouts; });
    auto animator = recorder();
    animator->prepare();
    animator->setInvalidated(true);
    EXPECT_EQ(layouts, 0);
    runUntilIdle();
    EXPECT_EQ(layouts, 1);
    animator->setInvalidated(true);
    animator.reset();
    runUntilIdle();
    EXPECT_EQ(layouts, 1);
    FNNotificationCenter::defaultCenter()->removeObserver(observer.get());
}

// A request made with an identifier ends with NO when its animator drops its requests.
TEST_F(HTIconAnimatorTest, IdentifiedRequestEndsWithItsAnimator)
{
    auto animator = recorder();
    auto context = HTIconAnimationContext::withNotificationIdentifier(animator->instanceIdentifier());
    context->setCompletion(record("identified"));
    auto other = HTIconAnimationContext::withNotificationIdentifier("<HTIconAnimator:0x0>");
    other->setCompletion(record("other"));
    animator->setInvalidated(true);
    EXPECT_EQ(results, std::vector<std::string>{"identified:NO"});
    EXPECT_NE(animator->instanceIdentifier().find("HTRecordingIconAnimator"), std::string::npos);
}

// The search page left of the first page holds no icons: preparing moves to page 0.
TEST_F(HTIconAnimatorTest, PrepareLeavesTheSearchPage)
{
    controller_->setCurrentPageIndexAnimated(-1, false);
    auto animator = recorder();
    animator->prepare();
    EXPECT_EQ(controller_->currentPageIndex(), 0);
    EXPECT_EQ(controller_->contentView()->animationsBegunForTesting(), 1u);
}

// The open inner folder fades with the animation when asked: it counts as one animation.
TEST_F(HTIconAnimatorTest, InnerFolderFade)
{
    auto folder = HTFolder::create<HTFolder>(3, 9);
    auto inner = HTFolderController::controllerForFolder(folder, context_);
    controller_->setInnerFolderController(inner);
    auto animator = std::make_shared<HTIconAnimator>(controller_);
    animator->setSettings(HTIconAnimationSettings::withDefaultValues<HTIconAnimationSettings>());
    animator->setAnimatesInnerFolderViews(true);
    animator->prepare();
    EXPECT_EQ(inner->contentView()->alpha(), 0);
    animator->animateToFractionAfterDelayWithCompletion(0.25f, 0, record("inner"));
    EXPECT_DOUBLE_EQ(inner->contentView()->alpha(), 0.75);
    runUntilIdle();
    EXPECT_TRUE(results.empty());
    runAnimations();
    EXPECT_EQ(results, std::vector<std::string>{"inner:YES"});
}

class HTIconFadeAnimatorTest : public HTIconAnimatorTest {
protected:
    template <typename T, typename... Args> std::shared_ptr<T> fader(Args&&... args)
    {
        auto animator = std::make_shared<T>(controller_, std::forward<Args>(args)...);
        animator->setSettings(HTIconAnimationSettings::withDefaultValues<HTReducedMotionFadeSettings>());
        return animator;
    }
};

// The content fades out as the crossfade view fades in; a view in no window is shown in the
// fallback container and taken out at clean-up, fully opaque whatever fraction was reached.
TEST_F(HTIconFadeAnimatorTest, FadeTable)
{
    auto view = std::make_shared<PWView>(FNRect::make(0, 0, 320, 568));
    view->setHidden(true);
    auto animator = fader<HTIconFadeAnimator>(view);
    EXPECT_EQ(view->superview(), fallback_);
    animator->prepare();
    EXPECT_FALSE(view->isHidden());
    for (float f : {0.0f, 0.25f, 0.6f, 1.0f}) {
        animator->setFraction(f);
        EXPECT_FLOAT_EQ(float(view->alpha()), f);
        EXPECT_FLOAT_EQ(float(controller_->contentView()->alpha()), 1 - f);
    }
    animator->animateToFractionAfterDelayWithCompletion(0.5f, 0, record("fade"));
    runAnimations();
    EXPECT_EQ(results, std::vector<std::string>{"fade:YES"});
    animator->cleanup();
    EXPECT_FALSE(view->superview());
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_EQ(controller_->contentView()->alpha(), 1);
}

// A crossfade view already in a window stays where it is; a fade without one touches only the
// folder's content; no view at all is a programming error.
TEST_F(HTIconFadeAnimatorTest, AttachmentAndContentOnly)
{
    auto shown = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    window_->addSubview(shown);
    fader<HTIconFadeAnimator>(shown)->cleanup();
    EXPECT_EQ(shown->superview(), window_);

    auto plain = std::make_shared<HTIconFadeAnimator>(controller_);
    plain->setSettings(HTIconAnimationSettings::withDefaultValues<HTReducedMotionFadeSettings>());
    plain->prepare();
    plain->setFraction(1);
    EXPECT_EQ(controller_->contentView()->alpha(), 0);
    plain->cleanup();
    EXPECT_EQ(controller_->contentView()->alpha(), 1);

    EXPECT_THROW(fader<HTIconFadeAnimator>(std::shared_ptr<PWView>()), FNInternalInconsistencyException);
}

// The folder fade fades the opening folder's view in and tells its controller too.
TEST_F(HTIconFadeAnimatorTest, FolderFadeTellsTheInnerController)
{
    auto inner = HTFolderController::controllerForFolder(HTFolder::create<HTFolder>(3, 9), context_);
    auto animator = fader<HTFolderIconFadeAnimator>(inner);
    EXPECT_EQ(animator->crossfadeView(), inner->contentView());
    animator->prepare();
    animator->setFraction(0.4f);
    EXPECT_FLOAT_EQ(float(inner->contentView()->alpha()), 0.4f);
    animator->cleanup();
    EXPECT_EQ(inner->contentView()->animationsBegunForTesting(), 1u);
    EXPECT_EQ(inner->contentView()->animationsEndedForTesting(), 1u);
    EXPECT_EQ(controller_->contentView()->animationsEndedForTesting(), 1u);
}

} // namespace
