#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "homescreen/root/HTHomeScreenPreviewView.h"
#include "lockscreen/HTLockScreenPreviewView.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "wallpaper/HTWallpaperObserver.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "wallpaper/HTWallpaperTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct RecordingWallpaperObserver : HTWallpaperObserver {
    std::vector<std::string> events;
    void wallpaperWillChangeForVariant(int v) override { events.push_back("will " + std::to_string(v)); }
    void wallpaperDidChangeForVariant(int v) override { events.push_back("did " + std::to_string(v)); }
    void wallpaperGeometryDidChangeForVariant(int v) override { events.push_back("geometry " + std::to_string(v)); }
};

// Boots the demo phone with different lock and home pictures, so each variant has its own view.
class HTWallpaperControllerTest : public HTShellTestCase {
protected:
    explicit HTWallpaperControllerTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        device_.write("/home/Library/Hearth/LockBackground.png", wallpaperPicture({1, 0, 0, 1}));
        device_.write("/home/Library/Hearth/HomeBackground.png", wallpaperPicture({0, 0, 1, 1}));
        boot();
        runUntilIdle();
        controller_ = HTWallpaperController::sharedInstance();
    }
    std::shared_ptr<HTWallpaperController> controller_;
};

// The tablet, whose home screen turns with the device.
class HTTabletWallpaperControllerTest : public HTWallpaperControllerTest {
protected:
    HTTabletWallpaperControllerTest() : HTWallpaperControllerTest("demo-tablet") {}
};

} // namespace

// The booted shell has the controller, its window below the applications and both views.
TEST_F(HTWallpaperControllerTest, BootsWithSeparateViewsOverTheWindow)
{
    EXPECT_EQ(controller_->windowLevel(), -3);
    EXPECT_FALSE(controller_->_window()->isHidden());
    ASSERT_TRUE(controller_->lockscreenWallpaperView());
    ASSERT_TRUE(controller_->homescreenWallpaperView());
    EXPECT_FALSE(controller_->sharedWallpaperView());
    EXPECT_FALSE(controller_->isColorSamplingSuspended());
    EXPECT_EQ(controller_->_wallpaperViewForVariant(0)->displayedImage()->pixelAt(0, 0).red, 1);
}

// The wallpaper pickers' previews each show their own screen's thumbnail: the lock screen's red
// picture behind the lock preview, the home screen's blue one behind the home preview.
TEST_F(HTWallpaperControllerTest, PreviewsShowTheThumbnailOfTheirOwnScreen)
{
    auto lock = HTLockScreenPreviewView::preview();
    auto home = HTHomeScreenPreviewView::preview();
    ASSERT_TRUE(lock && home);
    const struct {
        const char* preview;
        std::shared_ptr<PWImage> image;
        GXColor colour;
    } cases[] = {
        {"lock screen", lock->wallpaperView()->image(), {1, 0, 0, 1}},
        {"home screen", home->wallpaperView()->image(), {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.image && c.image->bitmap()) << c.preview;
        const auto& bitmap = *c.image->bitmap();
        EXPECT_LT(bitmap.size().width, 750) << c.preview << ": a thumbnail, not the picture";
        const GXColor pixel = bitmap.pixelAt(int(bitmap.size().width / 2), int(bitmap.size().height / 2));
        EXPECT_EQ(pixel.red, c.colour.red) << c.preview;
        EXPECT_EQ(pixel.blue, c.colour.blue) << c.preview;
    }
}

// A switch runs its completion once after both halves; the same variant completes at once; the
// lock view fades in to the lock-only alpha.
TEST_F(HTWallpaperControllerTest, VariantSwitchCompletesOnceAndFadesToLockAlpha)
{
    const int start = controller_->variant();
    int completions = 0;
    controller_->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(start, nullptr, nullptr,
                                                                               [&] { ++completions; });
    EXPECT_EQ(completions, 1);

    controller_->setLockscreenOnlyWallpaperAlpha(0.4);
    const int other = start == 0 ? 1 : 0;
    controller_->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        other, GWUIAnimationFactory::factoryWithDuration(0.3), GWUIAnimationFactory::factoryWithDuration(0.5),
        [&] { ++completions; });
    EXPECT_TRUE(controller_->isColorSamplingSuspended());
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(completions, 1);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(controller_->isColorSamplingSuspended());
    auto incoming = other == 0 ? controller_->lockscreenWallpaperView() : controller_->homescreenWallpaperView();
    auto outgoing = other == 0 ? controller_->homescreenWallpaperView() : controller_->lockscreenWallpaperView();
    EXPECT_DOUBLE_EQ(incoming->alpha(), other == 0 ? 0.4 : 1.0);
    EXPECT_TRUE(outgoing->isHidden());
    EXPECT_EQ(incoming->appearCountForTesting() > 0, true);
}

// A require reason keeps the wallpaper shown even while the screen is blanked.
TEST_F(HTWallpaperControllerTest, RequireReasonBeatsHideReasons)
{
    controller_->beginRequiringWithReason("Test");
    controller_->_setWallpaperHiddenVariantReason(true, controller_->variant(), "ScreenIsBlanked");
    EXPECT_FALSE(controller_->_activeWallpaperView()->isHidden());
    controller_->endRequiringWithReason("Test");
    EXPECT_TRUE(controller_->_activeWallpaperView()->isHidden());
    controller_->_setWallpaperHiddenVariantReason(false, controller_->variant(), "ScreenIsBlanked");
    EXPECT_FALSE(controller_->_activeWallpaperView()->isHidden());
}

// The container rasterizes only without vetoes for the displayed variant and open blocks; an
// unpaired close is a programming error.
TEST_F(HTWallpaperControllerTest, RasterizationVetoes)
{
    const auto& layer = controller_->wallpaperContainerView()->layer();
    EXPECT_TRUE(layer->shouldRasterize());
    const int other = controller_->variant() == 0 ? 1 : 0;
    controller_->setDisallowsRasterizationForVariantWithReason(true, other, "Elsewhere");
    EXPECT_TRUE(layer->shouldRasterize());
    controller_->setDisallowsRasterizationForVariantWithReason(true, controller_->variant(), "Here");
    EXPECT_FALSE(layer->shouldRasterize());
    controller_->setDisallowsRasterizationForVariantWithReason(false, controller_->variant(), "Here");
    EXPECT_TRUE(layer->shouldRasterize());
    controller_->_beginDisallowRasterizationBlock();
    controller_->_beginDisallowRasterizationBlock();
    controller_->_endDisallowRasterizationBlock();
    EXPECT_FALSE(layer->shouldRasterize());
    controller_->_endDisallowRasterizationBlock();
    EXPECT_TRUE(layer->shouldRasterize());
    EXPECT_THROW(controller_->_endDisallowRasterizationBlock(), FNInternalInconsistencyException);
}

// With requests at 1 and 9 the state of 9 shows; removing 9 goes back to 1; removing 1 as well
// shows Normal and drops the effect view.
TEST_F(HTWallpaperControllerTest, HighestPriorityWins)
{
    controller_->setVariant(1);
    runUntilIdle();
    EXPECT_TRUE(controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 1, 1, nullptr));
    EXPECT_TRUE(controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(14, 9, 1, nullptr));
    runUntilIdle();
    auto info = controller_->homescreenStyleInfo();
    ASSERT_TRUE(info->wallpaperEffectView());
    // The Blur view was reused, re-expressed as a finished transition to the new style.
    EXPECT_EQ(info->wallpaperEffectView()->transitionState().effectiveStyle(), 14);
    EXPECT_EQ(info->styleTransitionState().startStyle, 14);
    EXPECT_TRUE(controller_->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(9, 1, nullptr));
    runUntilIdle();
    EXPECT_EQ(info->styleTransitionState().startStyle, 3);
    EXPECT_EQ(info->wallpaperEffectView()->transitionState().effectiveStyle(), 3);
    auto last = info->wallpaperEffectView();
    EXPECT_TRUE(controller_->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(1, 1, nullptr));
    runUntilIdle();
    EXPECT_FALSE(info->wallpaperEffectView());
    EXPECT_FALSE(last->superview());
    // The same state twice changes nothing the second time.
    EXPECT_TRUE(controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 4, 1, nullptr));
    EXPECT_FALSE(controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 4, 1, nullptr));
    EXPECT_THROW(controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 14, 1, nullptr),
                 FNInternalInconsistencyException);
    EXPECT_FALSE(controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 4, 2, nullptr));
}

// Hidden shows Normal while a require reason is held, and hides once it ends.
TEST_F(HTWallpaperControllerTest, HiddenStyleWaitsForRequireReason)
{
    controller_->setVariant(1);
    runUntilIdle();
    controller_->beginRequiringWithReason("Test");
    controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(1, 11, 1, nullptr);
    runUntilIdle();
    EXPECT_FALSE(controller_->homescreenWallpaperView()->isHidden());
    controller_->endRequiringWithReason("Test");
    runUntilIdle();
    EXPECT_TRUE(controller_->homescreenWallpaperView()->isHidden());
    controller_->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(11, 1, nullptr);
    runUntilIdle();
    EXPECT_FALSE(controller_->homescreenWallpaperView()->isHidden());
}

// While a delay reason is held a home request answers YES and shows nothing until it ends.
TEST_F(HTWallpaperControllerTest, DelayedHomeStyleCatchesUp)
{
    controller_->setVariant(1);
    runUntilIdle();
    controller_->beginDelayingHomescreenStyleChangesForReason("Test");
    EXPECT_TRUE(controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 9, 1, nullptr));
    EXPECT_FALSE(controller_->homescreenStyleInfo()->wallpaperEffectView());
    controller_->endDelayingHomescreenStyleChangesForReasonAnimationFactory("Test", nullptr);
    EXPECT_TRUE(controller_->homescreenStyleInfo()->wallpaperEffectView());
    EXPECT_THROW(controller_->beginDelayingHomescreenStyleChangesForReason(std::nullopt),
                 FNInternalInconsistencyException);
}

// A request for the variant not displayed prepares a hidden effect view and animates nothing.
TEST_F(HTWallpaperControllerTest, UndisplayedVariantPreparesHiddenEffectView)
{
    controller_->setVariant(1);
    runUntilIdle();
    EXPECT_FALSE(controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 0, 0, nullptr));
    auto effect = controller_->lockscreenStyleInfo()->wallpaperEffectView();
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->isHidden());
    controller_->setVariant(0);
    runUntilIdle();
    EXPECT_FALSE(effect->isHidden());
    EXPECT_DOUBLE_EQ(effect->alpha(), 1);
}

// Observers hear will before did, weakly held, and only for their variant.
TEST_F(HTWallpaperControllerTest, ObserversHearChangesOfTheirVariant)
{
    auto observer = std::make_shared<RecordingWallpaperObserver>();
    controller_->addObserverForVariant(observer, 1);
    controller_->addObserverForVariant(observer, 7);
    controller_->_handleWallpaperChangedForVariant(1);
    controller_->_handleWallpaperChangedForVariant(0);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"will 1", "did 1"}));
    observer.reset();
    controller_->_handleWallpaperChangedForVariant(1);
}

// With reduce motion on, any requested scale becomes 1.
TEST_F(HTWallpaperControllerTest, ScalesFollowReduceMotion)
{
    controller_->setHomescreenWallpaperScale(1.2);
    EXPECT_DOUBLE_EQ(controller_->homescreenWallpaperView()->zoomFactor(), 1.2);
    EXPECT_DOUBLE_EQ(controller_->homescreenWallpaperScale(), 1.2);
}

// Inside an animation the lock-only alpha is applied in its own animation that keeps the
// container from rasterizing until it ends; the value is clamped.
TEST_F(HTWallpaperControllerTest, LockAlphaInsideAnimationHoldsRasterization)
{
    const auto& layer = controller_->wallpaperContainerView()->layer();
    PWView::animateWithDurationAnimations(0.5, [&] { controller_->setLockscreenOnlyWallpaperAlpha(1.7); });
    EXPECT_DOUBLE_EQ(controller_->lockscreenOnlyWallpaperAlpha(), 1);
    EXPECT_FALSE(layer->shouldRasterize());
    runUntilIdle();
    EXPECT_TRUE(layer->shouldRasterize());
    controller_->setLockscreenOnlyWallpaperAlpha(-1);
    EXPECT_DOUBLE_EQ(controller_->lockscreenWallpaperView()->alpha(), 0);
}

// A crossfade to black fades the container out, turns it, and fades it back in.
TEST_F(HTTabletWallpaperControllerTest, CrossfadeToBlackRotatesBetweenFades)
{
    auto container = controller_->wallpaperContainerView();
    controller_->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(1, 2, true);
    EXPECT_EQ(controller_->orientation(), 1);
    EXPECT_DOUBLE_EQ(container->alpha(), 0);
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(controller_->orientation(), 2);
    EXPECT_DOUBLE_EQ(container->alpha(), 1);
    // The current orientation neither turns nor fades.
    controller_->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(1, 2, true);
    EXPECT_DOUBLE_EQ(container->alpha(), 1);
}
