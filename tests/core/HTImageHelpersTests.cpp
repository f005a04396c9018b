#include "support/HTShellTestCase.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "core/HTImageHelpers.h"
#include "core/HTSharesurfFunctions.h"
#include "support/HTTestImages.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<PWImage> filledImage(FNSize size, double scale, GXColor topLeft, GXColor rest)
{
    GXContext context(size, scale);
    context.fill(rest);
    context.fillRect(FNRect::make(0, 0, 10, 10), topLeft);
    return PWImage::imageWithBitmap(context.image());
}

// The demo phone's files, not booted: the shell's bundle and main screen.
class HTImageHelpersTest : public HTShellTestCase {};

} // namespace

// Surfaces scale on the processor (and say so); a factor of 0 or less gives none.
TEST_F(HTImageHelpersTest, ScaledSurfaces)
{
    auto surface = TZBitmap::create(1000, 750);
    ASSERT_TRUE(surface);
    auto half = HTCreateScaledSharesurf(surface, 0.5f);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 500u);
    EXPECT_EQ(half->height(), 375u);
    EXPECT_TRUE(log_.contains("falling back to CPU scaling"));
    EXPECT_FALSE(HTCreateScaledSharesurf(surface, 0));
    EXPECT_FALSE(HTCreateScaledSharesurf(surface, -1));
    EXPECT_FALSE(HTCreateScaledSharesurf(nullptr, 0.5f));
}

// The square is the top-left of the shorter side; a square image is itself. Thumbnails fit the
// longer side into the size in the screen's pixels.
TEST_F(HTImageHelpersTest, SquaresAndThumbnails)
{
    const GXColor red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto wide = filledImage({300, 200}, 1, red, blue);
    auto square = PWImage_htg_squareImage(wide);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size(), (FNSize{200, 200}));
    EXPECT_EQ(square->bitmap()->pixelAt(2, 2), red);
    EXPECT_EQ(square->bitmap()->pixelAt(150, 150), blue);
    auto already = filledImage({200, 200}, 1, red, blue);
    EXPECT_EQ(PWImage_htg_squareImage(already), already);

    EXPECT_TRUE(PWImage_hts_hasAlpha(*wide));
    EXPECT_EQ(PWImage_pixelSize(*wide), (FNSize{300, 200}));
    EXPECT_EQ(PWImage_pixelSize(*PWImage::imageWithSizeScale({10, 10}, 2)), (FNSize{}));

    const double scale = PWScreen::mainScreen()->scale();
    auto thumbnail = PWImage_htg_thumbnailFitToSize(*wide, {60, 40});
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(PWImage_pixelSize(*thumbnail), (FNSize{60 * scale, 40 * scale}));
    EXPECT_EQ(thumbnail->scale(), scale);
    EXPECT_FALSE(PWImage_htg_thumbnailFitToSize(*PWImage::imageWithSizeScale({10, 10}, 2), {5, 5}));
}

TEST_F(HTImageHelpersTest, NamesAndResources)
{
    const struct {
        long orientation;
        const char* suffix;
    } suffixes[] = {{1, "-Portrait"}, {2, "-PortraitUpsideDown"}, {3, "-LandscapeRight"}, {4, "-LandscapeLeft"}, {0, ""}, {5, ""}};
    for (const auto& c : suffixes)
        EXPECT_EQ(HTInterfaceOrientationSuffix(c.orientation), c.suffix) << c.orientation;
    EXPECT_EQ(HTStringFromSize(320, 568), "{320.000000,568.000000}");

    auto locked = HTCreateResourceImageWithoutCaching("locked");
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->scale(), 2);
    EXPECT_FALSE(HTCreateResourceImageWithoutCaching("no-such-image"));
    EXPECT_TRUE(log_.contains("ERROR: Could not open image \"no-such-image@2x\" in the Hearth bundle."));
}

// A snapshot below a window shows the windows at or under its level, itself only when asked.
TEST_F(HTImageHelpersTest, SnapshotBelowAWindow)
{
    auto window = [](PWWindowLevel level, double red, double green, double blue) {
        auto made = std::make_shared<PWWindow>();
        made->setFrame(PWScreen::mainScreen()->bounds());
        made->setWindowLevel(level);
        made->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(red, green, blue, 1));
        made->setHidden(false);
        return made;
    };
    auto bottom = window(0, 1, 0, 0);
    auto middle = window(10, 0, 1, 0);
    middle->setFrame(FNRect::make(0, 0, 160, 284));
    auto top = window(20, 0, 0, 1);
    auto below = HTSnapshotImageOfWindowsBelowWindow(middle, false);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->size(), (FNSize{160, 284}));
    EXPECT_EQ(below->bitmap()->pixelAt(20, 20), (GXColor{1, 0, 0, 1}));
    auto with = HTSnapshotImageOfWindowsBelowWindow(middle, true);
    EXPECT_EQ(with->bitmap()->pixelAt(20, 20), (GXColor{0, 1, 0, 1}));
    HTWriteTestImage(below->bitmap(), "snapshot-below-window");
    HTWriteTestImage(with->bitmap(), "snapshot-with-window");
    auto screen = HTScreenSnapshotImage();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->bitmap()->pixelAt(20, 20), (GXColor{0, 0, 1, 1}));
}
