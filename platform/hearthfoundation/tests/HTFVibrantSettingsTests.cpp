#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "hearthfoundation/HTFVibrantSettings.h"
#include "hearthfoundation/_HTFVibrantSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A 60 x 20 background of 2-point stripes: black and the colour in turn.
std::shared_ptr<PWView> stripes(GXColor color)
{
    GXContext context({60, 20}, 1);
    context.fill({0, 0, 0, 1});
    for (int x = 0; x < 60; x += 4)
        context.fillRect(FNRect::make(x, 0, 2, 20), color);
    auto view = std::make_shared<PWImageView>(PWImage::imageWithBitmap(context.takeImage()));
    view->setFrame(FNRect::make(0, 0, 60, 20));
    return view;
}

// The tint view of the settings over the background, drawn; the pixels of its middle row.
std::shared_ptr<GXImage> drawnOver(const std::shared_ptr<_HTFVibrantSettings>& settings, GXColor background)
{
    auto root = stripes(background);
    root->addSubview(settings->tintViewWithFrame(root->bounds()));
    return PWViewRenderImage(root, 1);
}

double alphaOf(const std::shared_ptr<PWColor>& color)
{
    double r = 0, g = 0, b = 0, a = 0;
    color->getRedGreenBlueAlpha(&r, &g, &b, &a);
    return a;
}

double brightness(const GXColor& pixel)
{
    return (pixel.red + pixel.green + pixel.blue) / 3;
}

} // namespace

// What lies behind shows through blurred: over sharp stripes, neighbouring pixels in the middle
// of the view differ little, where the stripes alone jump from black to full colour.
TEST(HTFVibrantSettings, TheBackgroundShowsBlurred)
{
    auto settings = std::make_shared<_HTFVibrantSettings>(PWColor::colorWithWhiteAlpha(0.5, 0.6));
    const auto image = drawnOver(settings, {1, 1, 1, 1});
    double largestStep = 0;
    for (int x = 20; x < 40; ++x)
        largestStep = std::max(largestStep, std::fabs(brightness(image->pixelAt(x, 10)) - brightness(image->pixelAt(x + 1, 10))));
    EXPECT_LT(largestStep, 0.2);
    EXPECT_NEAR(image->pixelAt(30, 10).alpha, 1, 0.01);
}

// The tint blends with what lies behind rather than covering it: light content (style 2) comes
// out lighter than its background and keeps its hue, dark content (style 1) darker; a plain veil
// of the tint would make both backgrounds the same grey.
TEST(HTFVibrantSettings, TheTintBlendsWithTheBackground)
{
    const struct {
        long style;
        bool lighter;
    } cases[] = {{2, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto legibility = _PWLegibilitySettings::sharedInstanceForStyle(c.style);
        auto settings = HTFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
            PWColor::colorWithWhiteAlpha(0.5, 1), 0.5, legibility);
        EXPECT_EQ(settings->style(), c.style);
        const auto red = drawnOver(settings, {0.8, 0.2, 0.2, 1})->pixelAt(30, 10);
        const auto blue = drawnOver(settings, {0.2, 0.2, 0.8, 1})->pixelAt(30, 10);
        EXPECT_GT(red.red, red.blue + 0.05) << "red stays red";
        EXPECT_GT(blue.blue, blue.red + 0.05) << "blue stays blue";
        // The blurred stripes alone average to half the colour over black.
        const double background = (0.8 + 0.2 + 0.2) / 3 / 2;
        EXPECT_EQ(brightness(red) > background, c.lighter);
    }
}

// Settings made from one reference are equal; another colour, contrast or style is not.
TEST(HTFVibrantSettings, EqualityFollowsTheReference)
{
    const auto make = [](double white, double contrast, long style) {
        return HTFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
            PWColor::colorWithWhiteAlpha(white, 1), contrast, _PWLegibilitySettings::sharedInstanceForStyle(style));
    };
    auto base = make(0.3, 0.2, 2);
    EXPECT_TRUE(base->isEqual(make(0.3, 0.2, 2).get()));
    EXPECT_FALSE(base->isEqual(make(0.4, 0.2, 2).get()));
    EXPECT_FALSE(base->isEqual(make(0.3, 0.6, 2).get()));
    EXPECT_FALSE(base->isEqual(make(0.3, 0.2, 1).get()));
    EXPECT_GT(alphaOf(make(0.3, 0.9, 2)->tintColor()), alphaOf(base->tintColor())) << "a busier background tints more";
}

// A picture to look at: a vibrant bar, cut by a mask, over a striped red background.
TEST(HTFVibrantSettings, MaskedTintViewPicture)
{
    auto root = stripes({0.8, 0.2, 0.2, 1});
    auto settings = HTFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
        PWColor::colorWithRedGreenBlueAlpha(0.5, 0.2, 0.2, 1), 0.3, _PWLegibilitySettings::sharedInstanceForStyle(2));
    auto tint = settings->tintViewWithFrame(root->bounds());
    auto mask = std::make_shared<PWView>(FNRect::make(10, 6, 40, 8));
    mask->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    tint->setMaskView(mask);
    root->addSubview(tint);
    const auto image = PWViewRenderImage(root, 4);
    EXPECT_TRUE(image->writePNGToHostPath(testing::TempDir() + "vibrant-bar.png"));
    // Outside the bar the stripes show as they are.
    EXPECT_NEAR(image->pixelAt(2, 2).red, 0.8, 0.02);
}
