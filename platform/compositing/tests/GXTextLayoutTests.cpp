#include "compositing/GXContext.h"
#include "compositing/GXTextEngine.h"
#include "compositing/GXTextLayout.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The columns of an image that hold any ink.
std::pair<int, int> inkColumns(const GXImage& image)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.pixelWidth(); ++x)
        for (int y = 0; y < image.pixelHeight(); ++y)
            if (image.pixelAt(x, y).alpha > 0.2) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

std::shared_ptr<GXImage> drawn(const std::string& text, const GXTextAttributes& attributes, FNSize size, double scale)
{
    GXContext context(size, scale);
    GXTextLayout(text, attributes).drawInRect(context, {{0, 0}, size});
    auto image = context.image();
    image->writePNGToHostPath(TSBinaryDirectory() + "/gx-text-" + std::to_string(int(size.width)) + "-" +
                              std::to_string(static_cast<int>(attributes.lineBreak)) + ".png");
    return image;
}

} // namespace

// The project's font configuration finds the one face, and its line height is the face's.
TEST(GXTextLayout, FixedFaceIsFound)
{
    EXPECT_TRUE(GXTextEngine::sharedEngine()->hasFace());
    EXPECT_NEAR(GXFont::systemFont(12).lineHeight(), 13.97, 0.1);
    EXPECT_NEAR(GXFont::systemFont(24).lineHeight(), 2 * GXFont::systemFont(12).lineHeight(), 0.05);
    // The face's ascent is about three quarters of its line.
    EXPECT_NEAR(GXFont::systemFont(12).ascender(), 11.1, 0.2);
    EXPECT_LT(GXFont::systemFont(12).ascender(), GXFont::systemFont(12).lineHeight());
}

// The cap height is where the capitals' ink ends above the baseline: the face's 0.729 of the
// size, in proportion at every size and for each cut, below the ascent.
TEST(GXTextLayout, CapHeightIsTheCapitalsInk)
{
    for (const GXFont& font : {GXFont::systemFont(100), GXFont::boldSystemFont(100), GXFont::systemFont(100, GXFontWeight::Thin)}) {
        SCOPED_TRACE(font.name());
        EXPECT_NEAR(font.capHeight(), 72.9, 0.6);
        EXPECT_LT(font.capHeight(), font.ascender());
    }
    EXPECT_NEAR(GXFont::systemFont(40).capHeight(), 0.4 * GXFont::systemFont(100).capHeight(), 0.05);
}

// Measurements are in points and do not depend on the scale drawn at; bold is wider; negative
// kerning tightens, whitespace taking its own.
TEST(GXTextLayout, MeasuresInPoints)
{
    const GXTextAttributes plain{GXFont::systemFont(12)};
    const FNSize size = GXTextLayout("Calendar", plain).sizeForWidth(0);
    EXPECT_GT(size.width, 40);
    EXPECT_LT(size.width, 60);
    EXPECT_GT(GXTextLayout("Calendar", {GXFont::boldSystemFont(12)}).sizeForWidth(0).width, size.width);
    GXTextAttributes tight = plain;
    tight.kerning = -1;
    // Kerning goes between characters: seven gaps in eight letters.
    EXPECT_NEAR(GXTextLayout("Calendar", tight).sizeForWidth(0).width, size.width - 7, 0.1);
    GXTextAttributes spaced = plain;
    spaced.whitespaceKerning = 3;
    EXPECT_NEAR(GXTextLayout("a b c", spaced).sizeForWidth(0).width,
                GXTextLayout("a b c", plain).sizeForWidth(0).width + 6, 0.1);
    EXPECT_EQ(GXTextLayout("", plain).sizeForWidth(0).width, 0);
}

// Each weight is set in the face's nearest cut: thin, ultra-light and light in the extra-light one
// (thinner strokes, less ink than the book cut), medium in the book one, bold in the bold one.
// The cuts share their advances, so widths measure the same.
TEST(GXTextLayout, WeightsTakeTheNearestCut)
{
    auto inkOf = [](GXFontWeight weight) {
        GXContext context({120, 30}, 2);
        GXTextLayout("Hearth", {GXFont::systemFont(20, weight), {0, 0, 0, 1}}).drawInRect(context, {{0, 0}, {120, 30}});
        auto image = context.image();
        double ink = 0;
        for (int x = 0; x < image->pixelWidth(); ++x)
            for (int y = 0; y < image->pixelHeight(); ++y)
                ink += image->pixelAt(x, y).alpha;
        return ink;
    };
    const double regular = inkOf(GXFontWeight::Regular);
    for (GXFontWeight light : {GXFontWeight::Thin, GXFontWeight::UltraLight, GXFontWeight::Light}) {
        EXPECT_LT(inkOf(light), regular * 0.7) << static_cast<int>(light);
        EXPECT_DOUBLE_EQ(inkOf(light), inkOf(GXFontWeight::Light));
    }
    EXPECT_DOUBLE_EQ(inkOf(GXFontWeight::Medium), regular);
    EXPECT_GT(inkOf(GXFontWeight::Bold), regular * 1.3);
    EXPECT_EQ(GXFont::systemFont(20, GXFontWeight::Light).name(), "DejaVuSans-ExtraLight");
    EXPECT_DOUBLE_EQ(GXTextLayout("Calendar", {GXFont::systemFont(12, GXFontWeight::Light)}).sizeForWidth(0).width,
                     GXTextLayout("Calendar", {GXFont::systemFont(12)}).sizeForWidth(0).width);
}

// A tail-truncated line fits its width and its ink stops inside it; a clipping one keeps its
// width and is cut at the box when drawn; middle truncation keeps both ends.
TEST(GXTextLayout, TruncatesOrClipsWideLines)
{
    const std::string text = "A rather long application name";
    GXTextAttributes attributes{GXFont::systemFont(12), {1, 1, 1, 1}};
    attributes.lineBreak = GXLineBreak::TruncateTail;
    const FNSize truncated = GXTextLayout(text, attributes).sizeForWidth(60);
    EXPECT_LE(truncated.width, 60);
    EXPECT_GT(truncated.width, 40);
    auto image = drawn(text, attributes, {100, 16}, 2);
    auto [first, last] = inkColumns(*image);
    EXPECT_LT(first, 4);
    EXPECT_LT(last, 2 * 100);
    // Three dots close the line: ink at its very end, after a gap that letters would not leave.
    auto shortImage = drawn(text, attributes, {60, 16}, 2);
    EXPECT_LE(inkColumns(*shortImage).second, 120);

    attributes.lineBreak = GXLineBreak::Clip;
    EXPECT_GT(GXTextLayout(text, attributes).sizeForWidth(60).width, 150);
    auto clipped = drawn(text, attributes, {60, 16}, 2);
    EXPECT_GE(inkColumns(*clipped).second, 116);

    attributes.lineBreak = GXLineBreak::TruncateMiddle;
    GXTextLayout middle("1234567890123", attributes);
    EXPECT_LE(middle.sizeForWidth(40).width, 40);
}

// The same text drawn at 1x and 2x covers the same points.
TEST(GXTextLayout, DrawsAlikeAtEveryScale)
{
    GXTextAttributes attributes{GXFont::systemFont(12), {0, 0, 0, 1}};
    auto one = drawn("Mail", attributes, {40, 16}, 1);
    auto two = drawn("Mail", attributes, {40, 16}, 2);
    auto [first1, last1] = inkColumns(*one);
    auto [first2, last2] = inkColumns(*two);
    EXPECT_NEAR(first2 / 2.0, first1, 1);
    EXPECT_NEAR(last2 / 2.0, last1, 1);
    EXPECT_GT(last1, 20);
}

// Italic text leans: the ink of an upright bar starts further right at its top than at its foot,
// in either weight; it measures about as wide as upright text.
TEST(GXTextLayout, ItalicLeans)
{
    auto leanOf = [](GXFont font) {
        GXContext context({20, 20}, 2);
        GXTextLayout("l", {font, {0, 0, 0, 1}}).drawInRect(context, {{4, 0}, {16, 20}});
        auto image = context.image();
        auto firstInk = [&](int y) {
            for (int x = 0; x < image->pixelWidth(); ++x)
                if (image->pixelAt(x, y).alpha > 0.5)
                    return x;
            return -1;
        };
        // Rows near the top and the foot of the bar (its baseline is 26 pixels down here).
        return firstInk(9) - firstInk(23);
    };
    EXPECT_EQ(leanOf(GXFont::systemFont(14)), 0);
    EXPECT_GE(leanOf(GXFont::systemFont(14).withItalic(true)), 3);
    EXPECT_GE(leanOf(GXFont::boldSystemFont(14).withItalic(true)), 3);
    EXPECT_NEAR(GXTextLayout("Calendar", {GXFont::systemFont(12).withItalic(true)}).sizeForWidth(0).width,
                GXTextLayout("Calendar", {GXFont::systemFont(12)}).sizeForWidth(0).width, 2);
}

// Tight leading sets lines a tenth of the point size closer, half of it taken above the line:
// each wrapped line is that much lower, the baseline sits where the font says, the width is the
// same; a cap on the line height still wins.
TEST(GXTextLayout, TightLeadingSetsLinesCloser)
{
    const GXFont loose = GXFont::systemFont(13);
    const GXFont tight = loose.withTightLeading(true);
    EXPECT_NEAR(tight.lineHeight(), loose.lineHeight() - 1.3, 1e-6);
    EXPECT_NEAR(tight.ascender(), loose.ascender() - 0.65, 1e-6);
    EXPECT_NE(tight, loose);
    const std::string text = "Three short lines of dense text set in a narrow column";
    auto attributes = [&](const GXFont& font) {
        GXTextAttributes made{font, {0, 0, 0, 1}};
        made.maximumNumberOfLines = 0;
        return made;
    };
    const GXTextLayout looseLayout(text, attributes(loose));
    const GXTextLayout tightLayout(text, attributes(tight));
    const int lines = looseLayout.lineCountForWidth(90);
    ASSERT_GE(lines, 3);
    EXPECT_EQ(tightLayout.lineCountForWidth(90), lines);
    EXPECT_NEAR(tightLayout.sizeForWidth(90).height, lines * tight.lineHeight(), 0.01);
    EXPECT_NEAR(looseLayout.sizeForWidth(90).height - tightLayout.sizeForWidth(90).height, lines * 1.3, 0.01);
    EXPECT_NEAR(tightLayout.firstBaselineForWidth(90), tight.ascender(), 0.01);
    EXPECT_NEAR(tightLayout.lastBaselineForWidth(90) - tightLayout.firstBaselineForWidth(90), (lines - 1) * tight.lineHeight(), 0.01);
    EXPECT_NEAR(GXTextLayout("Mail", {tight}).sizeForWidth(0).width, GXTextLayout("Mail", {loose}).sizeForWidth(0).width, 0.01);
    GXTextAttributes capped = attributes(tight);
    capped.maximumLineHeight = 12;
    EXPECT_NEAR(GXTextLayout(text, capped).sizeForWidth(90).height, lines * 12, 0.01);
}

// A line is as high as its fonts make it, within its paragraph's bounds: a cap above that height
// and a minimum below it change nothing, a cap below and a minimum above set it. Each paragraph
// keeps its own bounds and room after its lines, and a larger font in one line raises only that
// line up to the cap.
TEST(GXTextLayout, LineHeightsStayWithinTheirParagraphsBounds)
{
    const GXFont font = GXFont::systemFont(13);
    const double natural = font.lineHeight();
    const std::string text = "one\ntwo\nthree";
    auto height = [&](double minimum, double maximum) {
        GXTextAttributes attributes{font, {0, 0, 0, 1}};
        attributes.maximumNumberOfLines = 0;
        attributes.minimumLineHeight = minimum;
        attributes.maximumLineHeight = maximum;
        return GXTextLayout(text, attributes).sizeForWidth(0).height;
    };
    const struct {
        double minimum, maximum, lineHeight;
    } rows[] = {
        {0, 0, natural}, {0, natural + 10, natural}, {natural - 5, 0, natural},
        {0, natural - 4, natural - 4}, {natural + 6, 0, natural + 6}, {12, 12, 12},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(height(row.minimum, row.maximum), 3 * row.lineHeight, 0.01) << row.minimum << " " << row.maximum;

    // Paragraphs of their own: the first capped, the second spaced, the third as it is.
    GXTextAttributes paragraphs{font, {0, 0, 0, 1}};
    paragraphs.maximumNumberOfLines = 0;
    paragraphs.paragraphs = {{0, 4, 0, 0, natural - 4}, {4, 4, 3, 0, 0}, {8, 5, 0, 0, 0}};
    EXPECT_NEAR(GXTextLayout(text, paragraphs).sizeForWidth(0).height, 3 * natural - 4 + 3, 0.01);

    // A larger font in the middle line raises it to the cap, the others stay lower.
    GXTextAttributes mixed{font, {0, 0, 0, 1}};
    mixed.maximumNumberOfLines = 0;
    mixed.maximumLineHeight = natural + 5;
    mixed.runs = {GXTextRun{4, 3, GXFont::systemFont(30)}};
    // (Its small line break sits on the same baseline, so the line reaches a little past the cap.)
    const double mixedHeight = GXTextLayout(text, mixed).sizeForWidth(0).height;
    EXPECT_GT(mixedHeight, 3 * natural + 4.99);
    EXPECT_LT(mixedHeight, 3 * natural + 6);
    mixed.maximumLineHeight = 0;
    EXPECT_GT(GXTextLayout(text, mixed).sizeForWidth(0).height, 3 * natural + 15) << "unbounded, the large line is higher";
}

// A name with damaged UTF-8 keeps its good characters and still draws.
TEST(GXTextLayout, DamagedUTF8KeepsItsGoodCharacters)
{
    const GXTextAttributes attributes{GXFont::systemFont(12), {0, 0, 0, 1}};
    GXTextLayout damaged(std::string("Mail\xff\xfe"), attributes);
    EXPECT_EQ(damaged.text().substr(0, 4), "Mail");
    EXPECT_GT(damaged.sizeForWidth(0).width, GXTextLayout("Mail", attributes).sizeForWidth(0).width);
    GXContext context({60, 16}, 1);
    damaged.drawInRect(context, FNRect::make(0, 0, 60, 16));
    EXPECT_GT(context.image()->averageColor()->alpha, 0);
}

// A text measured again in the same font and width is answered from the kept measurements,
// without a new layout; any change to what it is measured with measures afresh, and every
// answer is what a layout of its own gives (a styled stretch of no length is never kept).
TEST(GXTextLayout, MeasurementsAreKeptPerTextFontAndWidth)
{
    const auto measuredAlone = [](const std::string& text, GXTextAttributes attributes, double width) {
        attributes.runs.push_back({0, 0, attributes.font});
        return GXTextLayout(text, attributes).sizeForWidth(width);
    };
    GXTextAttributes base{GXFont::systemFont(20, GXFontWeight::Light)};
    base.lineBreak = GXLineBreak::TruncateTail;
    const std::string text = "slide to unlock (kept measurement)";
    const FNSize first = GXTextLayout(text, base).sizeForWidth(0);
    EXPECT_EQ(first, measuredAlone(text, base, 0));

    const std::size_t built = GXTextLayout::layoutsBuilt();
    GXTextAttributes recoloured = base;
    recoloured.color = {1, 1, 1, 0.5};
    EXPECT_EQ(GXTextLayout(text, recoloured).sizeForWidth(0), first);
    EXPECT_EQ(GXTextLayout::layoutsBuilt(), built) << "the same text, font and width is not laid out again";

    struct Change {
        const char* what;
        std::string text;
        GXTextAttributes attributes;
        double width;
    };
    GXTextAttributes larger = base, bold = base, kerned = base, middle = base, wrapped = base;
    larger.font.pointSize = 24;
    bold.font.weight = GXFontWeight::Bold;
    kerned.kerning = -1;
    middle.lineBreak = GXLineBreak::TruncateMiddle;
    wrapped.maximumNumberOfLines = 0;
    const Change changes[] = {
        {"text", text + "!", base, 0},        {"point size", text, larger, 0}, {"weight", text, bold, 0},
        {"kerning", text, kerned, 0},         {"narrower", text, base, 120},   {"cut in the middle", text, middle, 120},
        {"wrapped narrower", text, wrapped, 120},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::size_t before = GXTextLayout::layoutsBuilt();
        const FNSize size = GXTextLayout(change.text, change.attributes).sizeForWidth(change.width);
        EXPECT_EQ(GXTextLayout::layoutsBuilt(), before + 1);
        EXPECT_EQ(size, measuredAlone(change.text, change.attributes, change.width));
        EXPECT_NE(size, first);
    }
    // The one layout of a drawn text serves its measurement and its drawing.
    const std::size_t before = GXTextLayout::layoutsBuilt();
    GXTextLayout drawnLayout("drawn once, measured once", base);
    const FNSize size = drawnLayout.sizeForWidth(0);
    GXContext context(size, 1);
    drawnLayout.drawInRect(context, {{0, 0}, size});
    EXPECT_EQ(GXTextLayout::layoutsBuilt(), before + 1);
    EXPECT_GT(context.image()->averageColor()->alpha, 0);
}

// A label let go by something a thread destroys after its kept measurements (at the thread's or
// the program's exit) is still measured, afresh.
TEST(GXTextLayout, TextIsMeasuredAfterTheThreadsKeptMeasurementsAreGone)
{
    struct MeasuresAtExit {
        FNSize* out;
        ~MeasuresAtExit() { *out = GXTextLayout("measured at exit", GXTextAttributes{GXFont::systemFont(17)}).sizeForWidth(0); }
    };
    FNSize atExit{};
    FNSize whileRunning{};
    std::thread([&] {
        thread_local MeasuresAtExit holder{&atExit};
        (void)holder;
        whileRunning = GXTextLayout("measured at exit", GXTextAttributes{GXFont::systemFont(17)}).sizeForWidth(0);
    }).join();
    EXPECT_GT(whileRunning.width, 0);
    EXPECT_EQ(atExit, whileRunning);
}
