#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The first and last columns holding ink in a band of rows.
std::pair<int, int> inkColumnsInRows(const GXImage& image, int top, int bottom)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.pixelWidth(); ++x)
        for (int y = top; y < bottom; ++y)
            if (image.pixelAt(x, y).alpha > 0.3) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

struct AlignmentCase {
    const char* name;
    PWLabel::Alignment alignment;
};

void PrintTo(const AlignmentCase& c, std::ostream* os)
{
    *os << c.name;
}

class PWLabelAlignmentTest : public testing::TestWithParam<AlignmentCase> {};

} // namespace

// Each line of a wrapped label lies as the label's alignment says, not only the block: the short
// second line sits at the left, the middle or the right of the label.
TEST_P(PWLabelAlignmentTest, EveryLineFollowsTheAlignment)
{
    auto label = std::make_shared<PWLabel>();
    label->setFont(PWFont::systemFontOfSize(16));
    label->setNumberOfLines(0);
    label->setText("A rather long first line\nshort");
    label->setTextAlignment(GetParam().alignment);
    label->setFrame(FNRect::make(0, 0, 240, 60));
    auto image = PWViewRenderImage(label, 1);
    ASSERT_TRUE(image);
    image->writePNGToHostPath(TSBinaryDirectory() + "/label-alignment-" + GetParam().name + ".png");
    const double line = label->font()->lineHeight();
    auto [firstTop, lastTop] = inkColumnsInRows(*image, 0, int(line));
    auto [firstShort, lastShort] = inkColumnsInRows(*image, int(line) + 1, int(2 * line));
    ASSERT_GE(firstShort, 0);
    ASSERT_LT(lastShort - firstShort, (lastTop - firstTop) / 2);
    switch (GetParam().alignment) {
    case PWLabel::Alignment::Left:
        EXPECT_NEAR(firstShort, firstTop, 2);
        break;
    case PWLabel::Alignment::Center:
        EXPECT_NEAR((firstShort + lastShort) / 2.0, (firstTop + lastTop) / 2.0, 2);
        EXPECT_NEAR((firstShort + lastShort) / 2.0, 120, 3);
        break;
    case PWLabel::Alignment::Right:
        EXPECT_NEAR(lastShort, lastTop, 2);
        EXPECT_GT(lastShort, 230);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, PWLabelAlignmentTest,
                         testing::Values(AlignmentCase{"Left", PWLabel::Alignment::Left},
                                         AlignmentCase{"Center", PWLabel::Alignment::Center},
                                         AlignmentCase{"Right", PWLabel::Alignment::Right}),
                         [](const testing::TestParamInfo<AlignmentCase>& info) { return std::string(info.param.name); });

// A disabled label draws its text, plain or styled, at half its colour's alpha; enabled again, at
// the full colour. The view's own alpha stays as it was.
TEST(PWLabelEnabled, DisabledTextDrawsAtHalfItsAlpha)
{
    for (const bool styled : {false, true}) {
        SCOPED_TRACE(styled ? "styled" : "plain");
        auto label = std::make_shared<PWLabel>();
        label->setFont(PWFont::systemFontOfSize(40));
        label->setTextColor(PWColor::colorWithWhiteAlpha(0, 1));
        if (styled)
            label->setAttributedText(PWAttributedString("\u2588\u2588", PWTextAttributes{.color = PWColor::colorWithWhiteAlpha(0, 1)}));
        else
            label->setText("\u2588\u2588");
        label->setFrame(FNRect::make(0, 0, 120, 60));
        auto darkest = [&] {
            auto image = PWViewRenderImage(label, 1);
            double alpha = 0;
            for (int x = 0; x < image->pixelWidth(); ++x)
                for (int y = 0; y < image->pixelHeight(); ++y)
                    alpha = std::max(alpha, image->pixelAt(x, y).alpha);
            return alpha;
        };
        EXPECT_TRUE(label->isEnabled());
        EXPECT_GT(darkest(), 0.95);
        label->setEnabled(false);
        EXPECT_NEAR(darkest(), 0.5, 0.02);
        EXPECT_DOUBLE_EQ(label->alpha(), 1);
        label->setEnabled(true);
        EXPECT_GT(darkest(), 0.95);
    }
}

// A text attachment sets its picture inline: the line makes room for the bounds' width, the
// picture stands on the baseline raised by the bounds' origin, and the words go on after it.
TEST(PWLabelAttachmentTest, APictureSitsInTheLine)
{
    GXContext square(FNSize{12, 12}, 1, false);
    square.fill({1, 0, 0, 1});
    auto attachment = std::make_shared<PWTextAttachment>(PWImage::imageWithBitmap(square.takeImage()), FNRect::make(0, -2, 12, 12));
    const auto font = PWFont::systemFontOfSize(16);
    PWAttributedString text("Add ", {.font = font});
    const double before = text.boundingRectWithSize({1000, 100}, *font, nullptr).size.width;
    text.appendAttributedString(PWAttributedString::attributedStringWithAttachment(attachment));
    text.appendAttributedString(PWAttributedString(" widgets", {.font = font}));
    EXPECT_EQ(text.string(), std::string("Add ") + PWAttributedString::kAttachmentCharacter + " widgets");
    EXPECT_EQ(text.length(), 13u);
    ASSERT_TRUE(text.attributesAtIndex(4).attachment);
    EXPECT_FALSE(text.attributesAtIndex(5).attachment);

    auto label = std::make_shared<PWLabel>();
    label->setFont(font);
    label->setTextColor(PWColor::blackColor());
    label->setAttributedText(text);
    label->setFrame(FNRect::make(0, 0, 200, std::ceil(font->lineHeight())));
    PWStringDrawingContext metrics;
    text.boundingRectWithSize({1000, 100}, *font, &metrics);
    auto image = PWViewRenderImage(label, 1);
    ASSERT_TRUE(image);
    image->writePNGToHostPath(TSBinaryDirectory() + "/label-attachment.png");
    const int baseline = int(std::lround(metrics.firstBaselineOffset));
    const int middle = int(std::ceil(before)) + 6;
    // The square runs from 10 above the baseline to 2 below it.
    EXPECT_NEAR(image->pixelAt(middle, baseline - 8).red, 1, 0.05);
    EXPECT_NEAR(image->pixelAt(middle, baseline + 1).red, 1, 0.05);
    EXPECT_NEAR(image->pixelAt(middle, baseline - 12).alpha, 0, 0.05);
    EXPECT_NEAR(image->pixelAt(middle, baseline + 4).alpha, 0, 0.05);
    // The words after it start past its width.
    auto [firstInk, lastInk] = inkColumnsInRows(*image, 0, int(font->lineHeight()));
    EXPECT_GT(lastInk, int(before) + 12 + 20);
    (void)firstInk;
}

// Each paragraph of styled text lies and breaks as its own style says, over the label's: in a
// left-aligned label of any number of lines, a centred paragraph, a right-aligned one that
// truncates (one line, its tail cut), and a plain one that wraps at the left.
TEST(PWLabelParagraphTest, ParagraphsTakeTheirOwnAlignmentAndLineBreaking)
{
    const auto font = PWFont::systemFontOfSize(16);
    PWTextAttributes centred{font};
    centred.paragraphStyle = PWParagraphStyle{};
    centred.paragraphStyle->alignment = PWTextAlignmentCenter;
    PWTextAttributes truncated{font};
    truncated.paragraphStyle = PWParagraphStyle{};
    truncated.paragraphStyle->alignment = PWTextAlignmentRight;
    truncated.paragraphStyle->lineBreakMode = PWLineBreakByTruncatingTail;
    PWAttributedString text("mid\n", centred);
    text.appendAttributedString(PWAttributedString("a right paragraph far too long for one line of the label\n", truncated));
    text.appendAttributedString(PWAttributedString("and a plain paragraph that wraps over more than one line", PWTextAttributes{font}));
    auto label = std::make_shared<PWLabel>();
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setAttributedText(text);
    label->setFrame(FNRect::make(0, 0, 240, 200));
    const double line = font->lineHeight();
    // One line each for the first two, at least two for the wrapping third.
    EXPECT_GE(label->numberOfDrawnLines(), 4);
    const FNSize fits = label->sizeThatFits({240, 0});
    EXPECT_GE(fits.height, 4 * line - 1);
    EXPECT_LE(fits.height, 5 * line + 1);
    auto image = PWViewRenderImage(label, 1);
    ASSERT_TRUE(image);
    image->writePNGToHostPath(TSBinaryDirectory() + "/label-paragraph-styles.png");
    const auto first = inkColumnsInRows(*image, 0, int(line));
    const auto second = inkColumnsInRows(*image, int(line), int(2 * line));
    const auto third = inkColumnsInRows(*image, int(2 * line), int(3 * line));
    // Centred: as much room on each side.
    EXPECT_NEAR(first.first, 240 - 1 - first.second, 3);
    EXPECT_GT(first.first, 80);
    // Truncated at the right: the line fills the width to its right edge.
    EXPECT_GE(second.second, 230);
    EXPECT_LT(second.first, 20);
    // The plain paragraph starts at the left, under the label's own alignment.
    EXPECT_LT(third.first, 4);
}

// Paragraphs come apart at each break (line feed, carriage return with or without its line feed,
// paragraph separator), each keeping its break; a part of the text keeps its runs.
TEST(PWAttributedStringParagraphs, RangesAndSubstrings)
{
    PWAttributedString text("ab\ncd\r\nef\rg\u2029h");
    const std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, 3}, {3, 4}, {7, 3}, {10, 2}, {12, 1}};
    EXPECT_EQ(text.paragraphRanges(), ranges);
    EXPECT_EQ(PWAttributedString("").paragraphRanges(), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}}));
    PWAttributedString styled("one two");
    PWTextAttributes bold{PWFont::boldSystemFontOfSize(12)};
    styled.setAttributes(bold, 4, 3);
    const PWAttributedString part = styled.attributedSubstringFromRange(2, 4);
    EXPECT_EQ(part.string(), "e tw");
    EXPECT_FALSE(part.attributesAtIndex(0).font);
    EXPECT_EQ(part.attributesAtIndex(3).font, bold.font);
}
