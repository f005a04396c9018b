#include "animations/HTIconAnimatorTestCase.h"

#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "animations/HTIconImageCrossfadeView.h"
#include "animations/HTScaleIconZoomAnimator.h"
#include "animations/_HTAnimatableCorneredView.h"
#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "settings/HTCrossfadeAppLaunchSettings.h"
#include "settings/HTScaleZoomSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include "toolkit/PWApplication.h"

namespace {

class HTScaleIconZoomAnimatorTest : public HTIconAnimatorTestCase {
protected:
    ~HTScaleIconZoomAnimatorTest() override { PWApplication::setUserInterfaceLayoutDirection(0); }

    std::shared_ptr<HTScaleIconZoomAnimator> scale(const std::string& target)
    {
        auto animator = std::make_shared<HTScaleIconZoomAnimator>(controller_, icon(target));
        animator->setSettings(HTScaleZoomSettings::withDefaultValues<HTScaleZoomSettings>());
        return animator;
    }
    FNSize imageSize() const { return HTIconView::defaultIconImageSize(); }
    // Where the target's image centre shows, in the folder view.
    FNPoint shownImageCenter(const std::shared_ptr<HTIconView>& view) const
    {
        return view->convertPointToView(view->iconImageCenter(), controller_->contentView().get());
    }
};

// A page icon zoomed into the whole screen: uniform scale min(sx, sy) about the fixed point, the
// image centre on the screen's centre at fraction 1, the icons beside it pushed away by the free
// width's shares.
TEST_F(HTScaleIconZoomAnimatorTest, PageIconIntoTheScreen)
{
    auto animator = scale("P5"); // row 2, column 2
    animator->prepare();
    const double sx = 320 / imageSize().width, sy = 568 / imageSize().height;
    EXPECT_FLOAT_EQ(animator->zoomScale(), float(std::min(sx, sy)));
    EXPECT_FLOAT_EQ(animator->zoomScaleDimension().y, animator->zoomScaleDimension().x);
    auto target = animator->targetIconView();
    const auto scaling = controller_->contentView()->scalingView();
    EXPECT_TRUE(controller_->contentView()->isScalingViewBorrowed());
    for (float f : {0.0f, 0.5f, 1.0f}) {
        animator->setFraction(f);
        EXPECT_NEAR(scaling->transform().a, 1 - f * (1 - animator->zoomScale()), 1e-6);
    }
    const FNPoint center = shownImageCenter(target);
    EXPECT_NEAR(center.x, 160, 1e-3);
    EXPECT_NEAR(center.y, 284, 1e-3);

    // Scootch: the zoomed image is as wide as the screen, so nothing moves sideways; the free
    // height splits by the image centre's place.
    const double a = animator->zoomScale();
    const double zoomedHeight = imageSize().height * a;
    const double share = (284 - zoomedHeight / 2) / (568 - zoomedHeight);
    const double free = 568 / a - imageSize().height;
    EXPECT_FLOAT_EQ(animator->iconScootch().left, 0);
    EXPECT_NEAR(animator->iconScootch().top, free * share, 1e-3);
    EXPECT_NEAR(animator->iconScootch().bottom, free * (1 - share), 1e-3);
    struct Case {
        const char* icon;
        double x, y;
    } cases[] = {{"P1", 0, -1}, {"P5", 0, 0}, {"P9", 0, 1}, {"P4", 0, 0}, {"P20", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        auto view = animator->iconViewForIcon(icon(c.icon));
        EXPECT_NEAR(view->transform().ty, c.y < 0 ? -animator->iconScootch().top : c.y * animator->iconScootch().bottom, 1e-3);
    }
    animator->cleanup();
    EXPECT_FALSE(controller_->contentView()->isScalingViewBorrowed());
    EXPECT_TRUE(scaling->transform().isIdentity());
    EXPECT_EQ(scaling->frame(), FNRect::make(0, 0, 320, 568));
    EXPECT_TRUE(target->transform().isIdentity());
}

// Sideways scootch into a narrow frame, in both layout directions: the icons on the physical
// left of the target move left by E × m, those on its right move right by E × (1 - m).
TEST_F(HTScaleIconZoomAnimatorTest, SidewaysScootchInBothDirections)
{
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        PWApplication::setUserInterfaceLayoutDirection(direction);
        auto crossfade = std::make_shared<PWView>(FNRect::make(100, 100, 120, 200));
        auto animator = std::make_shared<HTCrossfadeIconZoomAnimator>(controller_, crossfade, icon("P5"));
        animator->setSettings(HTScaleZoomSettings::withDefaultValues<HTCrossfadeAppLaunchSettings>());
        animator->prepare();
        const auto scootch = animator->iconScootch();
        const double physicalLeft = direction == 1 ? -scootch.left : scootch.left;
        const double physicalRight = direction == 1 ? -scootch.right : scootch.right;
        ASSERT_GT(physicalLeft, 0);
        ASSERT_GT(physicalRight, 0);
        animator->setFraction(1);
        auto smaller = animator->iconViewForIcon(icon("P4")); // column 1
        auto larger = animator->iconViewForIcon(icon("P6"));  // column 3
        // Column 1 is on the left in left-to-right, on the right in right-to-left.
        EXPECT_NEAR(smaller->transform().tx, direction == 1 ? physicalRight : -physicalLeft, 1e-3);
        EXPECT_NEAR(larger->transform().tx, direction == 1 ? -physicalLeft : physicalRight, 1e-3);
        animator->cleanup();
    }
}

// The target's view is kept from preparation to clean-up: none before, the mapped view of the
// target while prepared, none after, and the current one when prepared again.
TEST_F(HTScaleIconZoomAnimatorTest, TargetViewKeptOnlyWhilePrepared)
{
    for (const char* target : {"P5", "D1"}) {
        SCOPED_TRACE(target);
        auto animator = scale(target);
        EXPECT_EQ(animator->targetIconView(), nullptr);
        for (int round = 0; round < 2; ++round) {
            animator->prepare();
            ASSERT_NE(animator->targetIconView(), nullptr);
            EXPECT_EQ(animator->targetIconView(), animator->iconViewForIcon(icon(target)));
            animator->setFraction(1);
            animator->cleanup();
            EXPECT_EQ(animator->targetIconView(), nullptr);
            EXPECT_EQ(animator->iconViewForIcon(icon(target)), nullptr);
        }
    }
}

// A dock icon in portrait: every page icon moves up by the top scootch, the dock icons apart, and
// the dock stretches by f × the stretch.
TEST_F(HTScaleIconZoomAnimatorTest, DockIconStretchesTheDock)
{
    auto animator = scale("D1");
    animator->prepare();
    const double sx = 320 / imageSize().width, sy = 568 / imageSize().height;
    ASSERT_LT(sx, sy);
    EXPECT_NEAR(animator->dockStretch(), sy * imageSize().height / sx - controller_->dockListView()->topIconInset(), 1e-3);
    EXPECT_EQ(animator->mainListCenterCoordinate().row, 7);
    EXPECT_EQ(animator->mainListCenterCoordinate().col, HTIconCoordinate::kNotFound);
    EXPECT_EQ(animator->dockListCenterCoordinate().col, 2);
    auto root = std::dynamic_pointer_cast<HTRootFolderView>(controller_->contentView());
    for (float f : {0.25f, 1.0f}) {
        animator->setFraction(f);
        EXPECT_NEAR(root->dockVerticalStretch(), f * animator->dockStretch(), 1e-3);
        EXPECT_NEAR(animator->iconViewForIcon(icon("P23"))->transform().ty, -f * animator->iconScootch().top, 1e-3);
        EXPECT_NEAR(animator->iconViewForIcon(icon("P23"))->transform().tx, 0, 1e-9);
        EXPECT_NEAR(animator->iconViewForIcon(icon("D0"))->transform().tx, -f * animator->iconScootch().left, 1e-3);
        EXPECT_NEAR(animator->iconViewForIcon(icon("D3"))->transform().tx, f * animator->iconScootch().right, 1e-3);
        EXPECT_FLOAT_EQ(float(root->pageControl()->alpha()), 1 - f);
    }
    animator->cleanup();
    EXPECT_EQ(root->dockVerticalStretch(), 0);
}

class HTCrossfadeIconZoomAnimatorTest : public HTScaleIconZoomAnimatorTest {
protected:
    std::shared_ptr<HTCrossfadeIconZoomAnimator> crossfade(const std::string& target, const FNRect& frame)
    {
        appView_ = std::make_shared<PWView>(frame);
        auto animator = std::make_shared<HTCrossfadeIconZoomAnimator>(controller_, appView_, icon(target));
        animator->setSettings(HTScaleZoomSettings::withDefaultValues<HTCrossfadeAppLaunchSettings>());
        animator->setMasksCorners(true);
        return animator;
    }
    std::shared_ptr<PWView> appView_;
};

// Into the application's full-screen frame: the icon's image crossfades and morphs with the
// fraction, its centre lands on the frame's centre, and the crossfade anchor is 0.5 on the axis
// where the zoomed image is exactly as wide as the frame.
TEST_F(HTCrossfadeIconZoomAnimatorTest, CrossfadeIntoTheApplication)
{
    auto animator = crossfade("P5", FNRect::make(0, 0, 320, 568));
    animator->prepare();
    auto target = animator->targetIconView();
    auto imageCrossfade = target->imageCrossfadeView();
    ASSERT_TRUE(imageCrossfade);
    EXPECT_EQ(imageCrossfade->crossfadeView(), appView_);
    EXPECT_DOUBLE_EQ(imageCrossfade->stretchAnchorPoint().x, 0.5);
    EXPECT_TRUE(imageCrossfade->masksCorners());
    for (float f : {0.0f, 0.4f, 1.0f}) {
        animator->setFraction(f);
        EXPECT_FLOAT_EQ(float(appView_->alpha()), f);
        EXPECT_NEAR(imageCrossfade->containerView()->transform().d, 1 - f * (1 - imageCrossfade->containerScaleY()), 1e-6);
    }
    // The image keeps its centre unless the zoomed image would leave the frame: a row-2 icon's
    // zoomed image is pushed down to the frame's top edge.
    const FNPoint center = shownImageCenter(target);
    const double halfZoomed = animator->zoomScale() * imageSize().height / 2;
    EXPECT_NEAR(center.x, 160, 1e-3);
    EXPECT_NEAR(center.y, halfZoomed, 1e-3);
    EXPECT_NEAR(animator->zoomedIconCenter().y, halfZoomed, 1e-3);
    animator->cleanupZoom();
    EXPECT_EQ(target->iconImageAlpha(), 0);
    animator->cleanup();
    EXPECT_EQ(target->iconImageAlpha(), 1);
    EXPECT_FALSE(target->imageCrossfadeView());
}

// An icon near the edge of a small frame: the zoomed icon centre is clamped so the zoomed image
// stays inside the frame, and the anchor follows it.
TEST_F(HTCrossfadeIconZoomAnimatorTest, CentreClampedIntoTheFrame)
{
    auto animator = crossfade("P0", FNRect::make(100, 200, 200, 300));
    animator->prepare();
    const double a = animator->zoomScale();
    const FNSize size = imageSize();
    const FNPoint center = animator->zoomedIconCenter();
    EXPECT_NEAR(center.x, 100 + a * size.width / 2, 1e-6);
    EXPECT_NEAR(center.y, 200 + a * size.height / 2, 1e-6);
    const FNPoint anchor = animator->targetIconView()->imageCrossfadeView()->stretchAnchorPoint();
    EXPECT_DOUBLE_EQ(anchor.x, 0.5); // as wide as the frame
    EXPECT_NEAR(anchor.y, (center.y - a * size.height / 2) / (300 - a * size.height), 1e-6);
    animator->cleanup();
}

// The owners' preconditions: a view, with a size, for an icon that has a view here.
TEST_F(HTCrossfadeIconZoomAnimatorTest, Preconditions)
{
    auto settings = HTScaleZoomSettings::withDefaultValues<HTCrossfadeAppLaunchSettings>();
    EXPECT_THROW(std::make_shared<HTCrossfadeIconZoomAnimator>(controller_, nullptr, icon("P0")),
                 FNInternalInconsistencyException);
    EXPECT_THROW(std::make_shared<HTCrossfadeIconZoomAnimator>(controller_, std::make_shared<PWView>(), icon("P0")),
                 FNInternalInconsistencyException);
    auto stranger = std::make_shared<HTCrossfadeIconZoomAnimator>(
        controller_, std::make_shared<PWView>(FNRect::make(0, 0, 10, 10)), icon("elsewhere"));
    stranger->setSettings(settings);
    EXPECT_THROW(stranger->prepare(), FNInternalInconsistencyException);
}

// The page holding the target becomes current, and removing the target ends the zoom.
TEST_F(HTCrossfadeIconZoomAnimatorTest, TargetPageAndCriticalTarget)
{
    auto animator = crossfade("Q1", FNRect::make(0, 0, 320, 568));
    EXPECT_EQ(controller_->currentPageIndex(), 1);
    animator->prepare();
    int completions = 0;
    animator->animateToFractionAfterDelayWithCompletion(1, 0, [&](bool) { ++completions; });
    auto target = animator->targetIconView();
    root_->listAtIndex(1)->removeIcon(icon("Q1"));
    EXPECT_TRUE(animator->invalidated());
    EXPECT_FALSE(target->imageCrossfadeView());
    EXPECT_FALSE(controller_->contentView()->isScalingViewBorrowed());
    runAnimations();
    EXPECT_EQ(completions, 1);
}

} // namespace
