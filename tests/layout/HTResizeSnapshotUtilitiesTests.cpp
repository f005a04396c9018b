#include "workspace/HTUnlockedShellTestCase.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "layout/HTLowQualityDarkBlurEffect.h"
#include "layout/PWScreen+HTSnapshotExtensions.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWVisualEffectView.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWBackdropView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The demo tablet booted and at rest.
class HTResizeSnapshotUtilitiesTest : public HTSplitScreenTestCase {
protected:
    static double brightness(const GXColor& color) { return std::max({color.red, color.green, color.blue}); }
};

// Red and white bars 4 points wide, with an effect view over the right half.
std::shared_ptr<PWView> stripesUnderEffect(const std::shared_ptr<PWVisualEffect>& effect)
{
    auto root = std::make_shared<PWView>(FNRect::make(0, 0, 200, 100));
    root->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    for (int x = 0; x < 200; x += 8) {
        auto bar = std::make_shared<PWView>(FNRect::make(x, 0, 4, 100));
        bar->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
        root->addSubview(bar);
    }
    auto effectView = PWVisualEffectView::make(effect);
    effectView->setFrame(FNRect::make(100, 0, 100, 100));
    root->addSubview(effectView);
    return root;
}

} // namespace

// The cheap dark blur is the dark style at the lowest graphics quality: a small blur under a heavy
// darkening. Over red and white bars the covered half is dark and the bars run together; the
// uncovered half keeps them (PNG, beside the full-quality dark blur).
TEST_F(HTResizeSnapshotUtilitiesTest, LowQualityDarkBlur)
{
    const auto settings = HTLowQualityDarkBlurEffect::effect()->effectSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->style(), 2030);
    EXPECT_EQ(settings->blurRadius(), 4);
    EXPECT_EQ(settings->darkeningTintAlpha(), 0.7);
    const auto full = PWBlurEffect::effectWithStyle(2)->effectSettings();
    EXPECT_EQ(full->style(), 2030);
    EXPECT_GT(full->blurRadius(), settings->blurRadius());

    auto cheap = stripesUnderEffect(HTLowQualityDarkBlurEffect::effect());
    const auto image = HTRenderViewToTestImage(cheap, "low-quality-dark-blur", 2);
    ASSERT_TRUE(image);
    const auto at = [&](double x, double y) { return image->pixelAt(int(x * 2), int(y * 2)); };
    EXPECT_NEAR(at(2, 50).green, 0, 0.05) << "a red bar outside";
    EXPECT_NEAR(at(6, 50).green, 1, 0.05) << "a white bar outside";
    const GXColor onRed = at(150 + 2, 50), onWhite = at(150 + 6, 50);
    EXPECT_LT(brightness(onRed), 0.45);
    EXPECT_LT(brightness(onWhite), 0.45);
    EXPECT_LT(std::fabs(onRed.green - onWhite.green), 0.1) << "blurred together";
    EXPECT_GT(onRed.red, onRed.green) << "still reddish";

    auto dark = stripesUnderEffect(PWBlurEffect::effectWithStyle(2));
    const auto fullImage = HTRenderViewToTestImage(dark, "full-quality-dark-blur", 2);
    ASSERT_TRUE(fullImage);
    EXPECT_GT(brightness(fullImage->pixelAt(2 * 152, 100)), brightness(onRed)) << "the full blur darkens less";
}

// The screen's snapshot framed for portrait: in landscape the plain snapshot lies landscape, the
// portrait-framed one stands portrait, and the interface's orientation is landscape again after.
TEST_F(HTResizeSnapshotUtilitiesTest, SnapshotFramedForPortrait)
{
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    settle();
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 3);
    const auto screen = PWScreen::mainScreen();
    const FNSize portrait = screen->bounds().size;

    const auto landscape = PWScreenSnapshotView(screen, false);
    ASSERT_TRUE(landscape);
    EXPECT_NEAR(landscape->frame().size.width, portrait.height, 1e-6);
    EXPECT_NEAR(landscape->frame().size.height, portrait.width, 1e-6);

    const auto framed = PWScreen_ht_snapshotViewImmediatelyFramedForPortrait(screen);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->frame().size, portrait);
    EXPECT_EQ(framed->transform(), FNAffineTransform::identity());
    ASSERT_TRUE(framed->layer()->contents());
    EXPECT_EQ(framed->layer()->contents()->pngData(), PWScreenRenderImageOfScreen(screen)->pngData())
        << "the screen's own picture";
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
    // Shown in a landscape frame, the turned picture stands upright (PNG).
    auto frame = std::make_shared<PWView>(FNRect{{0, 0}, landscape->frame().size});
    landscape->setCenter({frame->bounds().midX(), frame->bounds().midY()});
    frame->addSubview(landscape);
    HTRenderViewToTestImage(frame, "screen-snapshot-landscape", 0.25);
}
