#include "compositing/GXContext.h"
#include "foundation/FNAssert.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWImage.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "wallpaper/HTWallpaperTestSupport.h"
#include "wallpaper/_HTAccessibilityTintView.h"
#include "wallpaper/_HTFakeBlurView.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"

#include <gtest/gtest.h>

namespace {

// The demo phone with a white lock picture and a black home picture.
class HTWallpaperEffectViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        device_.write("/home/Library/Hearth/LockBackground.png", wallpaperPicture({1, 1, 1, 1}));
        device_.write("/home/Library/Hearth/HomeBackground.png", wallpaperPicture({0, 0, 0, 1}));
        boot();
        runUntilIdle();
    }
    std::shared_ptr<HTWallpaperEffectView> view(int start, int end, float fraction)
    {
        auto effect = HTWallpaperEffectView::withWallpaperVariant(1);
        effect->setTransitionState({start, end, fraction});
        return effect;
    }
};

struct PrepareCase {
    HTWallpaperStyleTransitionState current;
    HTWallpaperStyleTransitionState target;
    bool accepted;
    HTWallpaperStyleTransitionState rewritten;
    HTWallpaperStyleTransitionState shownAfter;
};

} // namespace

// Every row of the animation preparation table: accepted or not, and how the target and the view
// are re-expressed.
TEST_F(HTWallpaperEffectViewTest, PrepareToAnimateTable)
{
    const PrepareCase cases[] = {
        {{3, 8, 0.3f}, {3, 8, 0.9f}, true, {3, 8, 0.9f}, {3, 8, 0.3f}},
        {{3, 8, 0.3f}, {8, 3, 0.25f}, true, {3, 8, 0.75f}, {3, 8, 0.3f}},
        {{3, 8, 0.3f}, {3, 4, 0.5f}, false, {3, 4, 0.5f}, {3, 8, 0.3f}},
        {{3, 8, 0.3f}, {3, 3, 0}, true, {3, 8, 0}, {3, 8, 0.3f}},
        {{3, 8, 0.3f}, {8, 8, 0}, true, {3, 8, 1}, {3, 8, 0.3f}},
        {{3, 8, 1}, {3, 3, 0}, false, {3, 3, 0}, {3, 8, 1}},
        {{3, 8, 0.3f}, {4, 4, 0}, false, {4, 4, 0}, {3, 8, 0.3f}},
        {{3, 3, 0}, {3, 8, 0.6f}, true, {3, 8, 0.6f}, {3, 8, 0}},
        {{3, 3, 0}, {8, 3, 0.6f}, true, {8, 3, 0.6f}, {8, 3, 1}},
        {{3, 3, 0}, {4, 8, 0.6f}, false, {4, 8, 0.6f}, {3, 3, 0}},
        {{3, 3, 0}, {8, 8, 0}, true, {3, 8, 1}, {3, 8, 0}},
    };
    for (const PrepareCase& c : cases) {
        auto effect = view(c.current.startStyle, c.current.endStyle, c.current.transitionFraction);
        HTWallpaperStyleTransitionState target = c.target;
        EXPECT_EQ(effect->prepareToAnimateToTransitionState(&target), c.accepted)
            << HTStringFromWallpaperStyleTransitionState(c.current) << " to " << HTStringFromWallpaperStyleTransitionState(c.target);
        EXPECT_EQ(target, c.rewritten) << HTStringFromWallpaperStyleTransitionState(target);
        EXPECT_EQ(effect->transitionState(), c.shownAfter);
    }
}

// Between two blurs the start stays opaque and the end fades in; from a blur to a plain style the
// one blur fades out.
TEST_F(HTWallpaperEffectViewTest, BlurAlphasFollowTheFraction)
{
    auto both = view(3, 8, 0.25f);
    ASSERT_TRUE(both->blurView() && both->transitionBlurView());
    EXPECT_DOUBLE_EQ(both->blurView()->blurView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(both->transitionBlurView()->blurView()->alpha(), 0.25);
    EXPECT_TRUE(both->currentTransitionStateIsOpaque());

    auto single = view(3, 0, 0.25f);
    ASSERT_TRUE(single->blurView());
    EXPECT_FALSE(single->transitionBlurView());
    EXPECT_DOUBLE_EQ(single->blurView()->blurView()->alpha(), 0.75);
    EXPECT_FALSE(single->currentTransitionStateIsOpaque());
    EXPECT_THROW(single->setStyle(1), FNInternalInconsistencyException);
    single->setWallpaperStyle(1);
    EXPECT_EQ(single->wallpaperStyle(), 2);
}

// A tinted blur the source can render needs no tint views; one masked on the blur only gets the
// plain base blur plus separate tints, in a masked container.
TEST_F(HTWallpaperEffectViewTest, TintViewsAndMasks)
{
    auto tinted = view(14, 14, 0);
    ASSERT_TRUE(tinted->blurView());
    EXPECT_EQ(tinted->blurView()->effectiveStyle(), 14);
    EXPECT_FALSE(tinted->grayscaleTintView());

    GXContext mask({10, 10}, 1);
    mask.fill({0, 0, 0, 1});
    tinted->setMaskImageMasksBlurMasksTint(PWImage::imageWithBitmap(mask.image()), true, false);
    EXPECT_EQ(tinted->blurView()->effectiveStyle(), 8);
    ASSERT_TRUE(tinted->grayscaleTintView());
    ASSERT_TRUE(tinted->blurMaskingContainer());
    EXPECT_FALSE(tinted->tintMaskingContainer());
    EXPECT_EQ(tinted->blurView()->blurView()->superview(), tinted->blurMaskingContainer());
    EXPECT_EQ(tinted->grayscaleTintView()->superview().get(), tinted.get());

    tinted->setMaskImageMasksBlurMasksTint(nullptr, true, true);
    EXPECT_FALSE(tinted->blurMaskingContainer());
    EXPECT_FALSE(tinted->maskImageView());
}

// The fake blur view falls back to the plain blur, then to the snapshot, reporting what it shows.
TEST_F(HTWallpaperEffectViewTest, FakeBlurFallbacks)
{
    auto source = HTWallpaperController::sharedInstance()->homescreenWallpaperView();
    int style = 14;
    EXPECT_TRUE(_HTFakeBlurView::_imageForStyleWithSource(&style, source));
    EXPECT_EQ(style, 14);
    auto plain = std::make_shared<HTFWallpaperView>(FNRect::make(0, 0, 10, 10), 1);
    style = 14;
    EXPECT_FALSE(_HTFakeBlurView::_imageForStyleWithSource(&style, plain));
    EXPECT_EQ(style, 0);
    style = 0;
    _HTFakeBlurView::_imageForStyleWithSource(&style, source);
    EXPECT_EQ(style, 0);
}

// The composition drawn into an image: the dark tinted blur of the white lock picture, and a mask
// that keeps only its top half.
TEST_F(HTWallpaperEffectViewTest, ImageInRectHasTheComposedPixels)
{
    auto image = HTWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
        FNRect::make(0, 0, 40, 40), 0, 14, 1, nullptr, false, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (FNSize{40, 40}));
    const GXColor dark = image->pixelAt(10, 10);
    EXPECT_LT(dark.red, 0.5);
    EXPECT_GT(dark.red, 0.1);
    EXPECT_DOUBLE_EQ(dark.alpha, 1);

    GXContext mask({40, 40}, 1);
    mask.fillRect(FNRect::make(0, 0, 40, 20), {0, 0, 0, 1});
    auto masked = HTWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
        FNRect::make(0, 0, 40, 40), 0, 14, 1, PWImage::imageWithBitmap(mask.image()), true, true);
    EXPECT_NEAR(masked->pixelAt(10, 10).red, dark.red, 0.02);
    EXPECT_EQ(masked->pixelAt(10, 70).alpha, 0);

    auto plainTint = HTWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
        FNRect::make(0, 0, 40, 40), 0, 19, 1, nullptr, false, false);
    EXPECT_GT(plainTint->pixelAt(5, 5).alpha, 0.5);
}

// With reduce transparency on, a blurred style gets a flat tint of the average colour that
// reports the plain blur; style 0 still gets a fake blur view; turning it on rebuilds the view.
TEST_F(HTWallpaperEffectViewTest, ReduceTransparencyUsesFlatTints)
{
    auto effect = view(8, 8, 0);
    ASSERT_TRUE(std::dynamic_pointer_cast<_HTFakeBlurView>(effect->blurView()));
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceTransparencyKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityReduceTransparencyStatusDidChangeNotification);
    auto tint = std::dynamic_pointer_cast<_HTAccessibilityTintView>(effect->blurView());
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->effectiveStyle(), 3);
    EXPECT_TRUE(tint->backgroundColor()->isEqual(HTWallpaperController::sharedInstance()->averageColorForVariant(1).get()));
    auto controller = HTWallpaperController::sharedInstance();
    EXPECT_TRUE(std::dynamic_pointer_cast<_HTFakeBlurView>(controller->_newFakeBlurViewForVariantStyle(1, 0)));
    FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceTransparencyKey);
}
