#include "animations/HTAnimationTestCase.h"

#include "animations/HTDosidoAnimator.h"
#include "animations/HTReducedMotionDosidoAnimator.h"
#include "animations/HTSlideOverDosidoAnimator.h"
#include "animations/HTSwitchAppDosidoAnimator.h"
#include "animations/HTZPositionDosidoAnimator.h"
#include "compositing/LYKeyframeAnimation.h"
#include "compositing/LYLayer.h"
#include "animations/HTZOrderAnimatableView.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWView.h"

#include "toolkit/PWApplication.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>

namespace {

// A phone-sized parent view with two full-screen pictures to swap.
class HTDosidoAnimatorTest : public HTAnimationTestCase {
protected:
    template <typename T> std::shared_ptr<T> make(std::uint32_t direction, float spacing = 0, int orientation = 1)
    {
        auto animator = std::make_shared<T>(parent_, orientation);
        animator->setDirection(direction);
        animator->setSpacingBetweenViews(spacing);
        animator->setFromView(from_);
        animator->setToView(to_);
        return animator;
    }
    void animate(const std::shared_ptr<HTDosidoAnimator>& animator)
    {
        animator->animateDosidoWithFactoryCompletion(GWUIAnimationFactory::factoryWithDuration(0.5), [this](bool finished) {
            completions_.push_back(finished);
        });
    }
    void settle()
    {
        advance(1.0);
        runUntilIdle();
    }

    std::shared_ptr<PWView> parent_ = std::make_shared<PWView>(FNRect::make(0, 0, 375, 667));
    std::shared_ptr<PWView> from_ = std::make_shared<PWView>(FNRect::make(0, 0, 375, 667));
    std::shared_ptr<PWView> to_ = std::make_shared<PWView>(FNRect::make(0, 0, 375, 667));
    std::vector<bool> completions_;
};

} // namespace

// The base layout and slide by direction: where each picture waits, where the content starts and
// how far it slides.
TEST_F(HTDosidoAnimatorTest, BaseLayoutAndSlideByDirection)
{
    struct Row {
        std::uint32_t direction;
        float spacing;
        double fromX;
        double toX;
        double contentX;
        double slide;
    };
    const Row rows[] = {
        {HTDosidoDirectionRight, 0, 375, 0, -375, 375},
        {HTDosidoDirectionLeft, 0, 0, 375, 0, -375},
        {HTDosidoDirectionLeft, 20, 0, 395, 0, -395},
        {HTDosidoDirectionUnknown, 20, 0, 0, 0, 395},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.direction);
        auto animator = make<HTDosidoAnimator>(row.direction, row.spacing);
        animate(animator);
        EXPECT_DOUBLE_EQ(from_->frame().origin.x, row.fromX);
        EXPECT_DOUBLE_EQ(to_->frame().origin.x, row.toX);
        // The content's frame includes the slide's translation.
        const auto& content = animator->_transformedContentView();
        EXPECT_DOUBLE_EQ(content->transform().tx, row.slide);
        EXPECT_DOUBLE_EQ(content->frame().origin.x - content->transform().tx, row.contentX);
        animator->cancelDosido();
        from_->setFrame(FNRect::make(0, 0, 375, 667));
        to_->setFrame(FNRect::make(0, 0, 375, 667));
    }
}

// The completion is reported once, at the end of the factory's time; a successful animator keeps
// its views for its owner until cancelled, and cancelling never runs a completion.
TEST_F(HTDosidoAnimatorTest, CompletionOnceAndCleanupByOutcome)
{
    auto animator = make<HTDosidoAnimator>(HTDosidoDirectionLeft);
    animate(animator);
    advance(0.4);
    runUntilIdle();
    EXPECT_TRUE(completions_.empty());
    settle();
    EXPECT_EQ(completions_, std::vector<bool>{true});
    EXPECT_EQ(animator->animationContainerView()->superview(), parent_);
    animator->cancelDosido();
    EXPECT_FALSE(animator->animationContainerView()->superview());
    EXPECT_THROW(animate(animator), FNInternalInconsistencyException);

    auto cancelled = make<HTDosidoAnimator>(HTDosidoDirectionLeft);
    animate(cancelled);
    cancelled->cancelDosido();
    settle();
    EXPECT_EQ(completions_.size(), 1u);

    // Never started: destroying it takes its container out of the parent.
    auto container = make<HTDosidoAnimator>(HTDosidoDirectionLeft)->animationContainerView();
    EXPECT_FALSE(container->superview());
}

// Stepped by the finger: wound back to the start it reports that the swap did not happen and
// tears down; finished forwards it reports success.
TEST_F(HTDosidoAnimatorTest, SteppedFinishesReportTheOutcome)
{
    for (const bool forward : {true, false}) {
        completions_.clear();
        auto animator = make<HTDosidoAnimator>(HTDosidoDirectionLeft);
        animator->setStepped(true);
        animate(animator);
        animator->setStepPercentage(0.4f);
        EXPECT_FLOAT_EQ(animator->stepPercentage(), 0.4f);
        settle();
        EXPECT_TRUE(completions_.empty());
        if (forward)
            animator->finishSteppingForwardToEnd();
        else
            animator->finishSteppingBackwardToStart();
        settle();
        EXPECT_EQ(completions_, std::vector<bool>{forward});
        EXPECT_EQ(animator->isCleanedUp(), !forward);
        animator->cancelDosido();
    }
}

// The slide-over: to the left the incoming picture covers the outgoing one, which shrinks and
// goes black (or fades when the incoming one is translucent); to the right the outgoing one
// leaves and the incoming one grows from 95 % while its veil lifts.
TEST_F(HTDosidoAnimatorTest, SlideOverByDirection)
{
    for (const bool transparent : {false, true}) {
        auto left = make<HTSlideOverDosidoAnimator>(HTDosidoDirectionLeft);
        left->setTransparent(transparent);
        animate(left);
        EXPECT_DOUBLE_EQ(left->toContainerView()->frame().origin.x, 0);
        EXPECT_DOUBLE_EQ(left->toDimmingView()->alpha(), 0);
        EXPECT_DOUBLE_EQ(left->_transformedContentView()->transform().a, 0.95);
        EXPECT_DOUBLE_EQ(left->fromContainerView()->alpha(), transparent ? 0.0 : 1.0);
        EXPECT_DOUBLE_EQ(left->fromDimmingView()->alpha(), transparent ? 0.0 : 1.0);
        left->cancelDosido();
        EXPECT_TRUE(from_->isHidden());
        from_->setHidden(false);
    }
    auto right = make<HTSlideOverDosidoAnimator>(HTDosidoDirectionRight);
    animate(right);
    EXPECT_DOUBLE_EQ(right->fromContainerView()->frame().origin.x, 375);
    EXPECT_DOUBLE_EQ(right->fromDimmingView()->alpha(), 0);
    EXPECT_DOUBLE_EQ(right->toContainerView()->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(right->toDimmingView()->alpha(), 0.2);
    EXPECT_TRUE(right->_transformedContentView()->transform().isIdentity());
    settle();
    EXPECT_EQ(completions_, std::vector<bool>{true});
}

// In a right-to-left interface the slide-over runs the other way: a swap to the left uncovers the
// incoming picture as the outgoing one leaves, and a swap to the right slides the incoming one over.
TEST_F(HTDosidoAnimatorTest, SlideOverExchangesItsDirectionsRightToLeft)
{
    PWApplication::setUserInterfaceLayoutDirection(1);
    for (const auto& [given, actual] : {std::pair{HTDosidoDirectionRight, HTDosidoDirectionLeft}, std::pair{HTDosidoDirectionUnknown, HTDosidoDirectionUnknown}}) {
        auto alone = std::make_shared<HTSlideOverDosidoAnimator>(parent_, 1);
        alone->setDirection(given);
        EXPECT_EQ(alone->_actualAnimationDirection(), std::uint32_t(actual));
    }
    auto left = make<HTSlideOverDosidoAnimator>(HTDosidoDirectionLeft);
    EXPECT_EQ(left->_actualAnimationDirection(), HTDosidoDirectionRight);
    animate(left);
    EXPECT_DOUBLE_EQ(left->fromContainerView()->frame().origin.x, 375) << "the outgoing picture slides off";
    EXPECT_TRUE(left->_transformedContentView()->transform().isIdentity());
    PWApplication::setUserInterfaceLayoutDirection(0);
    EXPECT_EQ(left->_actualAnimationDirection(), HTDosidoDirectionLeft);
    settle();
    EXPECT_EQ(completions_, std::vector<bool>{true});
}

// The slide's axis turns with the outgoing orientation: the container by the orientation's angle,
// the pictures back the other way.
TEST_F(HTDosidoAnimatorTest, SlideOverTurnsWithTheOutgoingOrientation)
{
    auto animator = make<HTSlideOverDosidoAnimator>(HTDosidoDirectionLeft, 0, 3);
    animate(animator);
    const auto container = animator->animationContainerView()->transform();
    const auto picture = animator->fromContainerView()->transform();
    EXPECT_NEAR(container.b, std::sin(std::numbers::pi / 2), 1e-9);
    EXPECT_NEAR(picture.b, std::sin(-std::numbers::pi / 2), 1e-9);
    animator->cancelDosido();
}

// Under reduced motion the two pictures cross-fade in place.
TEST_F(HTDosidoAnimatorTest, ReducedMotionCrossFades)
{
    auto animator = make<HTReducedMotionDosidoAnimator>(HTDosidoDirectionLeft);
    animate(animator);
    EXPECT_DOUBLE_EQ(from_->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(to_->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(from_->alpha(), 0);
    EXPECT_DOUBLE_EQ(to_->alpha(), 1.0);
    settle();
    EXPECT_EQ(completions_, std::vector<bool>{true});
}

// The swipe's swap: the base slide plus a recoil of the container to 98 % half-way, over the
// factory's duration.
TEST_F(HTDosidoAnimatorTest, SwitchAppRecoilsHalfWay)
{
    auto animator = make<HTSwitchAppDosidoAnimator>(HTDosidoDirectionLeft, 100);
    animator->setStepped(true);
    animate(animator);
    EXPECT_DOUBLE_EQ(animator->_transformedContentView()->transform().tx, -475);
    auto recoil = std::dynamic_pointer_cast<LYKeyframeAnimation>(animator->animationContainerView()->layer()->animationForKey("recoil"));
    ASSERT_TRUE(recoil);
    ASSERT_EQ(recoil->values().size(), 3u);
    EXPECT_DOUBLE_EQ(std::get<LYTransform3D>(recoil->values()[1]).m11, 0.98);
    EXPECT_EQ(recoil->keyTimes(), (std::vector<double>{0, 0.5, 1.0}));
    EXPECT_DOUBLE_EQ(recoil->duration(), 0.5);
    animator->cancelDosido();
}

// Stepped, the swipe's swap shows the finger's fraction: the content where the factory's pace puts
// it and the container's recoil on its key times alone, even when the factory is a spring (the
// swap's: mass 4, stiffness 1000, damping 500), so a quarter of the way shows scale 0.99 and half
// way 0.98.
TEST_F(HTDosidoAnimatorTest, SteppedSwitchAppShowsTheFingersFraction)
{
    const struct {
        std::shared_ptr<GWUIAnimationFactory> factory;
        bool linear;
    } cases[] = {{GWUIAnimationFactory::factoryWithDuration(0.5), true},
                 {GWUIAnimationFactory::factoryWithSettings(
                      GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(4, 1000, 500, 0, 0,
                                                                                                          nullptr)),
                  false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linear ? "linear" : "spring");
        auto animator = make<HTSwitchAppDosidoAnimator>(HTDosidoDirectionLeft, 100);
        animator->setStepped(true);
        animator->animateDosidoWithFactoryCompletion(c.factory, nullptr);
        const struct {
            float fraction;
            double scale;
        } rows[] = {{0.25f, 0.99}, {0.5f, 0.98}, {0.75f, 0.99}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.fraction);
            animator->setStepPercentage(row.fraction);
            advance(0.2);
            EXPECT_NEAR(animator->animationContainerView()->presentationTransform().a, row.scale, 1e-6);
            if (c.linear) {
                EXPECT_NEAR(animator->_transformedContentView()->presentationTransform().tx, -475 * row.fraction, 1e-3);
            }
        }
        animator->cancelDosido();
    }
}

// The z-position variant: container and pictures turned for the outgoing orientation (landscape
// right here), the pair sliding under a perspective of about 1/815 while it dips 100 points away
// and back on its curve (the deepest at half-way), filled back to its start; its cleanup takes the
// perspective and the dip away.
TEST_F(HTDosidoAnimatorTest, ZPositionDipsWhileItSlides)
{
    auto animator = make<HTZPositionDosidoAnimator>(HTDosidoDirectionLeft, 0, 3);
    animate(animator);
    EXPECT_NEAR(animator->animationContainerView()->transform().b, 1, 1e-9);
    EXPECT_NEAR(from_->transform().b, -1, 1e-9);
    EXPECT_NEAR(to_->transform().b, -1, 1e-9);
    auto container = animator->animationContainerView()->layer();
    auto content = animator->_transformedContentView()->layer();
    EXPECT_DOUBLE_EQ(container->sublayerTransform().m34, -0.0012266);
    auto dip = std::dynamic_pointer_cast<LYKeyframeAnimation>(content->animationForKey("zPosition-in-out"));
    ASSERT_TRUE(dip);
    EXPECT_EQ(dip->calculationMode(), kLYAnimationCubicPaced);
    EXPECT_DOUBLE_EQ(content->presentationValueForKeyPath(kLYLayerZPositionKeyPath), 0);
    // Half-way along the curve (0.25, 0.1) (0.252, 1.0) the time is well past the half of the path.
    advance(0.1);
    const double early = content->presentationValueForKeyPath(kLYLayerZPositionKeyPath);
    EXPECT_LT(early, -20);
    advance(0.4);
    runUntilIdle();
    EXPECT_EQ(completions_, std::vector<bool>{true});
    animator->cancelDosido();
    EXPECT_TRUE(container->sublayerTransform().isIdentity());
    EXPECT_TRUE(content->animationKeys().empty());
}

