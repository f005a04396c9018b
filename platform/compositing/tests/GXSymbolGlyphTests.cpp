// The drawn symbol glyphs: every named one draws a shape of its own inside its box, in the ink.
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXSymbolGlyph.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::string> kNames = {
    "ComposeNew", "Play",         "Pause",        "Add",      "Location",      "Search", "Share",
    "Prohibit",   "Contact",      "Home",         "MarkLocation", "Favorite",  "Love",   "Cloud",
    "Invitation", "Confirmation", "Mail",         "Message",  "Date",          "Time",   "CapturePhoto",
    "CaptureVideo", "Task",       "TaskCompleted", "Alarm",   "Bookmark",      "Shuffle", "Audio",
    "Update",     "Previous",     "Next",         "QuietSpeaker", "LoudSpeaker"};

// How much of the image the ink covers, 0 to 1.
double coverage(const GXImage& image)
{
    double covered = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            covered += image.pixelAt(x, y).alpha;
    return covered / (image.pixelWidth() * image.pixelHeight());
}

// Every word names its glyph and every glyph its own shape: some ink, not a filled box, clear at
// the corners, in the ink's colour; a sheet of them all is left in the build tree to look at.
TEST(GXSymbolGlyphTest, EveryNamedGlyphDrawsItsOwnShape)
{
    std::set<FNData> drawn;
    // Eleven to a row, 40 points apart.
    GXContext sheet({440, 40.0 * ((kNames.size() + 10) / 11)}, 3);
    sheet.fill({1, 1, 1, 1});
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const auto glyph = GXSymbolGlyphNamed(kNames[i]);
        ASSERT_TRUE(glyph) << kNames[i];
        const auto image = GXSymbolGlyphImage(*glyph, {30, 30}, 2, {0.2, 0.4, 0.8, 1});
        ASSERT_NE(image, nullptr) << kNames[i];
        const double covered = coverage(*image);
        EXPECT_GT(covered, 0.04) << kNames[i];
        EXPECT_LT(covered, 0.6) << kNames[i];
        const int right = image->pixelWidth() - 1, bottom = image->pixelHeight() - 1;
        for (const auto& [x, y] : std::array<std::pair<int, int>, 3>{{{0, 0}, {right, 0}, {0, bottom}}})
            EXPECT_EQ(image->pixelAt(x, y).alpha, 0) << kNames[i] << " at " << x << "," << y;
        // The densest pixel is the ink itself.
        GXColor densest{0, 0, 0, -1};
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x)
                if (image->pixelAt(x, y).alpha > densest.alpha)
                    densest = image->pixelAt(x, y);
        EXPECT_NEAR(densest.blue / densest.alpha, 0.8, 0.02) << kNames[i];
        EXPECT_TRUE(drawn.insert(image->pngData()).second) << kNames[i] << " looks like another glyph";
        GXDrawSymbolGlyph(sheet, *glyph, FNRect::make(40.0 * (i % 11) + 5, 40.0 * (i / 11) + 5, 30, 30), {0, 0, 0, 1});
    }
    std::filesystem::create_directories(TSBinaryDirectory() + "/test-images");
    EXPECT_TRUE(sheet.image()->writePNGToHostPath(TSBinaryDirectory() + "/test-images/symbol-glyphs.png"));

    EXPECT_FALSE(GXSymbolGlyphNamed("Rocket"));
    EXPECT_FALSE(GXSymbolGlyphNamed(""));
    EXPECT_FALSE(GXSymbolGlyphNamed("play")) << "names match exactly";
    EXPECT_EQ(GXSymbolGlyphImage(GXSymbolGlyph::Add, {0, 30}, 2, {0, 0, 0, 1}), nullptr);
}

// A box of another shape keeps the glyph's proportions, centred: a wide box leaves its sides clear.
TEST(GXSymbolGlyphTest, AnotherBoxKeepsTheProportions)
{
    const auto image = GXSymbolGlyphImage(GXSymbolGlyph::Pause, {78, 22}, 1, {0, 0, 0, 1});
    ASSERT_NE(image, nullptr);
    double sides = 0, middle = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 78; ++x)
            (x < 26 || x >= 52 ? sides : middle) += image->pixelAt(x, y).alpha;
    EXPECT_EQ(sides, 0);
    EXPECT_GT(middle, 100);
    EXPECT_EQ(GXSymbolGlyphDesignSize(GXSymbolGlyph::Pause), (FNSize{26, 22}));
    EXPECT_EQ(GXSymbolGlyphDesignSize(GXSymbolGlyph::Cloud), (FNSize{30, 30}));
}

} // namespace
