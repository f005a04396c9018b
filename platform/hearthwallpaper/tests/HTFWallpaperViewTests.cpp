#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthwallpaper/HTFStaticWallpaperView.h"
#include "hearthwallpaper/HTFTintedBackdropImage.h"
#include "hearthwallpaper/HTFWallpaperBackdropParameters.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Top half white, bottom half black.
std::shared_ptr<HTFWallpaperConfiguration> split()
{
    GXContext context({20, 40}, 1, true);
    context.fillRect(FNRect::make(0, 0, 20, 20), {1, 1, 1, 1});
    return std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, context.image(), nullptr);
}

} // namespace

// Variants map to their bits and back.
TEST(HTFWallpaperCommon, LocationsOfVariants)
{
    EXPECT_EQ(HTFWallpaperLocationForVariant(0), 1);
    EXPECT_EQ(HTFWallpaperLocationForVariant(1), 2);
    EXPECT_EQ(HTFWallpaperLocationForVariant(5), 0);
    std::vector<int> seen;
    HTFWallpaperEnumerateVariantsForLocations(3, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

// Colours and contrast come from the picture, in the view's coordinates.
TEST(HTFWallpaperView, ColoursAndContrastFromPicture)
{
    auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 10, 20), split(), 0, 1);
    double white = 0;
    ASSERT_TRUE(view->averageColorInRectWithSmudgeRadius(FNRect::make(0, 0, 10, 10), 0)->getRedGreenBlueAlpha(&white, nullptr, nullptr, nullptr));
    EXPECT_NEAR(white, 1, 0.01);
    EXPECT_NEAR(view->contrastInRect(FNRect::make(0, 0, 10, 10)), 0, 0.01);
    EXPECT_NEAR(view->contrast(), 0.5, 0.01);
    float within = -1, between = -1;
    view->contrastInRectContrastWithinBoxesContrastBetweenBoxes(view->bounds(), &within, &between);
    EXPECT_NEAR(within, 0, 0.01);
    EXPECT_NEAR(between, 0.5, 0.01);
    EXPECT_EQ(view->legibilitySettings()->style(), 2);
}

// Blurred pictures are kept only while blur generation is on; no-blur styles give none.
TEST(HTFWallpaperView, BlurredPicturesCachedWhileGenerating)
{
    auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 20, 40), split(), 1, 1);
    auto parameters = HTFWallpaperBackdropParametersMake(2030, 0, 0);
    view->imageForBackdropParametersIncludeTint(parameters, true);
    view->imageForBackdropParametersIncludeTint(parameters, true);
    EXPECT_EQ(view->blurRenderCountForTesting(), 2u);
    view->setGeneratesBlurredImages(true);
    auto dark = view->imageForBackdropParametersIncludeTint(parameters, true);
    EXPECT_EQ(view->imageForBackdropParametersIncludeTint(parameters, true), dark);
    EXPECT_EQ(view->blurRenderCountForTesting(), 3u);
    // The dark tint darkens the white half.
    EXPECT_LT(dark->bitmap()->pixelAt(10, 2).red, 0.5);
    EXPECT_FALSE(view->imageForBackdropParametersIncludeTint(HTFWallpaperBackdropParametersMake(-2, 0, 0), true));
    EXPECT_TRUE(view->blurredImage());
}

// A blurred picture is shared while held; once let go it is made again, pixel for pixel the same.
TEST(HTFWallpaperView, BlurredPictureLetGoIsMadeAgainTheSame)
{
    auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 20, 40), split(), 1, 1);
    view->setGeneratesBlurredImages(true);
    const auto parameters = HTFWallpaperBackdropParametersMake(2020, 0, 0);
    auto first = view->imageForBackdropParametersIncludeTint(parameters, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(view->imageForBackdropParametersIncludeTint(parameters, true), first);
    EXPECT_EQ(view->blurRenderCountForTesting(), 1u);
    std::vector<GXColor> pixels;
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 20; x += 3)
            pixels.push_back(first->bitmap()->pixelAt(x, y));
    const std::weak_ptr<PWImage> weak = first;
    first.reset();
    EXPECT_TRUE(weak.expired());
    auto again = view->imageForBackdropParametersIncludeTint(parameters, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(view->blurRenderCountForTesting(), 2u);
    std::size_t index = 0;
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 20; x += 3) {
            const GXColor pixel = again->bitmap()->pixelAt(x, y), before = pixels[index++];
            EXPECT_EQ(pixel.red, before.red);
            EXPECT_EQ(pixel.green, before.green);
            EXPECT_EQ(pixel.blue, before.blue);
            EXPECT_EQ(pixel.alpha, before.alpha);
        }
}

namespace {

// Bands and blocks of colour, so that a blur mixes neighbouring rows.
std::shared_ptr<HTFWallpaperConfiguration> patchwork()
{
    GXContext context({60, 100}, 2, true);
    for (int band = 0; band < 10; ++band)
        context.fillRect(FNRect::make(0, band * 10, 60, 10), {band * 0.1, 1 - band * 0.07, (band % 3) * 0.4, 1});
    context.fillRect(FNRect::make(20, 35, 15, 30), {0.9, 0.2, 0.6, 1});
    return std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, context.image(), nullptr);
}

bool sameBytes(const GXImage& a, const GXImage& b, int firstRow, int endRow)
{
    cairo_surface_flush(a._surface());
    cairo_surface_flush(b._surface());
    const int stride = cairo_image_surface_get_stride(a._surface());
    return stride == cairo_image_surface_get_stride(b._surface()) &&
           std::memcmp(cairo_image_surface_get_data(a._surface()) + firstRow * stride,
                       cairo_image_surface_get_data(b._surface()) + firstRow * stride,
                       std::size_t((endRow - firstRow) * stride)) == 0;
}

} // namespace

// The tinted backdrop shares the untinted one's blur and paints only the rows around what is
// shown; those rows, and any draw of the shown part, scaled or not, are the whole tinted
// picture's, byte for byte.
TEST(HTFWallpaperView, TintedBackdropPaintsShownRowsAsTheWholePicture)
{
    auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 60, 100), patchwork(), 1, 1);
    view->setGeneratesBlurredImages(true);
    const auto parameters = HTFWallpaperBackdropParametersMake(2020, 1, 0);
    auto whole = view->imageForBackdropParametersIncludeTint(parameters, true)->bitmap();
    auto tinted = view->tintedBackdropForParameters(parameters);
    ASSERT_TRUE(tinted);
    const GXImage& image = *tinted->image();
    ASSERT_EQ(image.pixelWidth(), whole->pixelWidth());
    ASSERT_EQ(image.pixelHeight(), 200);
    EXPECT_EQ(tinted->paintedRowCount(), 0);

    // Rows 80 to 100, with the margin 64 to 116.
    const FNRect shown = FNRect::make(0.25, 0.4, 0.3, 0.1);
    tinted->paintRowsInUnitRect(shown);
    const int margin = HTFTintedBackdropImage::kPaintedMarginRows;
    EXPECT_EQ(tinted->paintedRowCount(), 20 + 2 * margin);
    EXPECT_TRUE(sameBytes(image, *whole, 80 - margin, 100 + margin));
    EXPECT_EQ(image.pixelAt(30, 20).alpha, 0);
    EXPECT_FALSE(sameBytes(image, *whole, 0, 80 - margin));

    // The blur is let go on the main queue's next turn and made again for a later band.
    EXPECT_TRUE(tinted->holdsBlur());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(tinted->holdsBlur());

    // Painting again, or past the edges, paints each row once.
    tinted->paintRowsInUnitRect(shown);
    EXPECT_FALSE(tinted->holdsBlur());
    EXPECT_EQ(tinted->paintedRowCount(), 20 + 2 * margin);
    tinted->paintRowsInUnitRect(FNRect::make(-1, 0.9, 3, 5));
    EXPECT_EQ(tinted->paintedRowCount(), 20 + 2 * margin + 20 + margin);
    EXPECT_TRUE(sameBytes(image, *whole, 180 - margin, 200));
    EXPECT_TRUE(tinted->holdsBlur());

    for (double side : {60.0, 24.0, 9.0, 3.0, 1.5}) {
        GXContext fromWhole({side, side}, 2, false), fromPainted({side, side}, 2, false);
        fromWhole.drawImagePart(*whole, shown, FNRect::make(0, 0, side, side));
        fromPainted.drawImagePart(image, shown, FNRect::make(0, 0, side, side));
        EXPECT_TRUE(sameBytes(*fromWhole.target(), *fromPainted.target(), 0, fromWhole.target()->pixelHeight()))
            << "drawn " << side << " points wide";
    }

    EXPECT_FALSE(view->tintedBackdropForParameters(HTFWallpaperBackdropParametersMake(-2, 0, 0)));
}

// A backdrop is blurred and tinted only in the rows a draw samples: a dock-high band at the
// bottom leaves the rows above unpainted, and the whole reads as the picture blurred and tinted
// at once.
TEST(HTFWallpaperView, BackdropPaintsOnlyTheRowsDrawn)
{
    auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 60, 100), patchwork(), 1, 1);
    for (bool tinted : {true, false}) {
        const auto parameters = HTFWallpaperBackdropParametersMake(2020, 1, 0);
        auto backdrop = view->imageForBackdropParametersIncludeTint(parameters, tinted)->bitmap();
        ASSERT_TRUE(backdrop);
        GXContext band({60, 10}, 2, false);
        band.drawImagePart(*backdrop, FNRect::make(0, 0.9, 1, 0.1), FNRect::make(0, 0, 60, 10));
        EXPECT_TRUE(backdrop->paintsRowsWhenRead()) << tinted;

        const HTFBackdropOutputSettings settings = HTFBackdropOutputSettingsForWallpaperBackdropParameters(parameters);
        GXContext expected(view->displayedImage()->blurredImage(settings.blurRadius, settings.saturationDeltaFactor));
        if (tinted) {
            expected.fill({settings.grayscaleTintLevel, settings.grayscaleTintLevel, settings.grayscaleTintLevel,
                           settings.grayscaleTintAlpha});
            if (settings.colorTint)
                expected.fill({settings.colorTint->red, settings.colorTint->green, settings.colorTint->blue,
                               settings.colorTintAlpha});
        }
        EXPECT_TRUE(sameBytes(*backdrop, *expected.target(), 0, backdrop->pixelHeight())) << tinted;
        EXPECT_FALSE(backdrop->paintsRowsWhenRead()) << tinted;
    }
}

namespace {

// The picture blurred and tinted whole, as a backdrop's painted rows must read.
std::shared_ptr<GXImage> wholeBackdrop(const GXImage& picture, const HTFBackdropOutputSettings& settings)
{
    GXContext whole(picture.blurredImage(settings.blurRadius, settings.saturationDeltaFactor));
    whole.fill({settings.grayscaleTintLevel, settings.grayscaleTintLevel, settings.grayscaleTintLevel,
                settings.grayscaleTintAlpha});
    if (settings.colorTint)
        whole.fill({settings.colorTint->red, settings.colorTint->green, settings.colorTint->blue, settings.colorTintAlpha});
    return whole.takeImage();
}

// The path of the kept shrunk blur for the settings.
std::string keptBlurPath(const HTFBackdropOutputSettings& settings)
{
    return FNFormat("/home/Library/Caches/com.varnel.hearth/Wallpaper/Blur-%.3f-%.3f.plist", settings.blurRadius,
                    settings.saturationDeltaFactor);
}

// Rewrites every byte of the kept shrunk blur's pixels (0xff: white), as a well-formed file that no
// longer matches.
void rewriteKeptBlur(FNTemporaryDevice& device, const std::string& kept, std::uint8_t byte)
{
    const std::string written = device.read(kept);
    auto held = FNPropertyListSerialization::propertyListWithData(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()), nullptr);
    ASSERT_TRUE(held && held->isDictionary());
    FNData pixels = *(*held)["pixels"].asData();
    std::fill(pixels.begin(), pixels.end(), byte);
    held->set("pixels", FNValue(pixels));
    const FNData altered = *FNPropertyListSerialization::dataWithPropertyList(*held, FNPropertyListFormat::Binary);
    device.write(kept, std::string(altered.begin(), altered.end()));
}

} // namespace

// On a device a wide blur's shrunk form is kept for the next start. A backdrop of the same picture
// grows what is kept (so a kept file that was altered shows); another picture is blurred anew and
// replaces it; a damaged file is set aside and the picture blurred anew. Every backdrop not read
// from an altered file reads as its picture blurred and tinted whole.
TEST(HTFWallpaperView, TintedBackdropKeepsItsShrunkBlurOnTheDevice)
{
    FNTemporaryDevice device;
    const auto parameters = HTFWallpaperBackdropParametersMake(2020, 1, 0);
    const HTFBackdropOutputSettings settings = HTFBackdropOutputSettingsForWallpaperBackdropParameters(parameters);
    const std::string kept = keptBlurPath(settings);
    const auto first = patchwork();
    GXContext changed(first->wallpaperImage());
    changed.fillRect(FNRect::make(5, 5, 10, 10), {0, 0, 1, 1});
    const auto second = std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, changed.takeImage(), nullptr);
    const auto backdrop = [&](const std::shared_ptr<HTFWallpaperConfiguration>& picture) {
        auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 60, 100), picture, 1, 1);
        auto tinted = view->tintedBackdropForParameters(parameters);
        tinted->paintRowsInUnitRect(FNRect::make(0, 0, 1, 1));
        return tinted->image();
    };
    const auto isWhole = [&](const std::shared_ptr<GXImage>& image, const std::shared_ptr<HTFWallpaperConfiguration>& picture) {
        return sameBytes(*image, *wholeBackdrop(*picture->wallpaperImage(), settings), 0, image->pixelHeight());
    };

    EXPECT_TRUE(isWhole(backdrop(first), first));
    ASSERT_TRUE(device.exists(kept));
    EXPECT_TRUE(isWhole(backdrop(first), first)) << "the kept blur did not grow back into the whole one";
    rewriteKeptBlur(device, kept, 0xff);
    EXPECT_FALSE(isWhole(backdrop(first), first)) << "the kept blur was not used";

    EXPECT_TRUE(isWhole(backdrop(second), second));
    EXPECT_TRUE(isWhole(backdrop(first), first)) << "the altered blur of the first picture was kept";

    device.write(kept, "not a property list");
    EXPECT_TRUE(isWhole(backdrop(second), second));
    EXPECT_TRUE(device.exists(kept + ".corrupt"));
    EXPECT_TRUE(isWhole(backdrop(second), second));
}

// The bands of one backdrop grow from the shrunk blur its first band found: a kept file changed
// between bands shows in none of them, and the whole reads as the picture blurred and tinted.
TEST(HTFWallpaperView, BackdropBandsShareTheShrunkBlurOfTheFirst)
{
    FNTemporaryDevice device;
    const auto parameters = HTFWallpaperBackdropParametersMake(2020, 1, 0);
    const HTFBackdropOutputSettings settings = HTFBackdropOutputSettingsForWallpaperBackdropParameters(parameters);
    const auto configuration = patchwork();
    auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 60, 100), configuration, 1, 1);
    // A first backdrop leaves the shrunk blur kept on the device.
    view->imageForBackdropParametersIncludeTint(parameters, true)->bitmap()->pixelDigest();
    ASSERT_TRUE(device.exists(keptBlurPath(settings)));

    auto backdrop = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 60, 100), configuration, 1, 1)
                        ->imageForBackdropParametersIncludeTint(parameters, true)
                        ->bitmap();
    ASSERT_TRUE(backdrop);
    GXContext band({60, 10}, 1, false);
    band.drawImagePart(*backdrop, FNRect::make(0, 0.9, 1, 0.1), FNRect::make(0, 0, 60, 10));
    ASSERT_TRUE(backdrop->paintsRowsWhenRead());
    rewriteKeptBlur(device, keptBlurPath(settings), 0xff);
    EXPECT_TRUE(sameBytes(*backdrop, *wholeBackdrop(*configuration->wallpaperImage(), settings), 0,
                          backdrop->pixelHeight()));
}

// A picture drawn into where it lies, after a backdrop of it was made, is blurred anew: the next
// backdrop reads as the changed picture blurred and tinted, not as what was kept of it before.
TEST(HTFWallpaperView, BackdropOfAPictureDrawnInPlaceBlursItAnew)
{
    FNTemporaryDevice device;
    const auto parameters = HTFWallpaperBackdropParametersMake(2020, 1, 0);
    const HTFBackdropOutputSettings settings = HTFBackdropOutputSettingsForWallpaperBackdropParameters(parameters);
    const auto configuration = patchwork();
    const auto picture = configuration->wallpaperImage();
    const auto backdrop = [&] {
        auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 60, 100), configuration, 1, 1);
        return view->imageForBackdropParametersIncludeTint(parameters, true)->bitmap();
    };
    const auto first = backdrop();
    EXPECT_TRUE(sameBytes(*first, *wholeBackdrop(*picture, settings), 0, first->pixelHeight()));
    {
        GXContext inPlace(picture, GXContext::InPlace{});
        inPlace.fillRect(FNRect::make(5, 5, 30, 30), {0, 0, 1, 1});
    }
    const auto second = backdrop();
    EXPECT_TRUE(sameBytes(*second, *wholeBackdrop(*picture, settings), 0, second->pixelHeight()));
    EXPECT_FALSE(sameBytes(*second, *first, 0, second->pixelHeight()));
}

// A view displays a configuration for its own variant, or for either when shared.
TEST(HTFWallpaperView, DisplaysConfigurationForVariant)
{
    auto configuration = split();
    auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 20, 40), configuration, 0, 1);
    EXPECT_TRUE(view->isDisplayingWallpaperWithConfigurationForVariant(configuration, 0));
    EXPECT_FALSE(view->isDisplayingWallpaperWithConfigurationForVariant(configuration, 1));
    view->setSharesContentsAcrossVariants(true);
    EXPECT_TRUE(view->isDisplayingWallpaperWithConfigurationForVariant(configuration, 1));
    EXPECT_FALSE(view->isDisplayingWallpaperWithConfigurationForVariant(split(), 0));
}

// The backdrop of an opaque picture says it is opaque before a row of it is painted (so that what
// it hides is not drawn), and every pixel it paints is; that of a see-through picture does not.
TEST(HTFWallpaperView, BackdropOfAnOpaquePictureIsOpaqueBeforeItIsPainted)
{
    GXContext seeThrough({60, 100}, 2, false);
    seeThrough.fillRect(FNRect::make(0, 0, 60, 50), {0.2, 0.4, 0.9, 1});
    const auto parameters = HTFWallpaperBackdropParametersMake(2020, 1, 0);
    const struct {
        const char* name;
        std::shared_ptr<HTFWallpaperConfiguration> picture;
        bool opaque;
    } cases[] = {
        {"opaque", patchwork(), true},
        {"see-through", std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, seeThrough.image(), nullptr), false},
    };
    for (const auto& c : cases) {
        for (bool tinted : {true, false}) {
            auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 60, 100), c.picture, 1, 1);
            auto backdrop = view->imageForBackdropParametersIncludeTint(parameters, tinted)->bitmap();
            ASSERT_TRUE(backdrop) << c.name;
            EXPECT_TRUE(backdrop->paintsRowsWhenRead()) << c.name;
            EXPECT_EQ(backdrop->isOpaque(), c.opaque) << c.name;
            double least = 1;
            for (int y = 0; y < backdrop->pixelHeight(); ++y)
                for (int x = 0; x < backdrop->pixelWidth(); ++x)
                    least = std::min(least, backdrop->pixelAt(x, y).alpha);
            EXPECT_EQ(least >= 1, c.opaque) << c.name;
            EXPECT_EQ(backdrop->isOpaque(), c.opaque) << c.name;
        }
    }
}

// A kept shrunk blur with see-through pixels was not made from an opaque picture: it is refused
// with a log line, and the backdrop reads as the picture blurred and tinted whole.
TEST(HTFWallpaperView, KeptSeeThroughBlurOfAnOpaquePictureIsRefused)
{
    FNTemporaryDevice device;
    const auto parameters = HTFWallpaperBackdropParametersMake(2020, 1, 0);
    const HTFBackdropOutputSettings settings = HTFBackdropOutputSettingsForWallpaperBackdropParameters(parameters);
    const auto configuration = patchwork();
    const auto backdrop = [&] {
        auto view = HTFWallpaperView::make<HTFStaticWallpaperView>(FNRect::make(0, 0, 60, 100), configuration, 1, 1);
        return view->imageForBackdropParametersIncludeTint(parameters, true)->bitmap();
    };
    backdrop()->pixelDigest();
    const std::string kept = keptBlurPath(settings);
    ASSERT_TRUE(device.exists(kept));
    rewriteKeptBlur(device, kept, 0);

    FNLogCapture log;
    const auto again = backdrop();
    EXPECT_TRUE(sameBytes(*again, *wholeBackdrop(*configuration->wallpaperImage(), settings), 0, again->pixelHeight()));
    EXPECT_TRUE(log.contains("Wallpaper blur cache holds see-through pixels for an opaque picture"));
    EXPECT_TRUE(again->isOpaque());
}
