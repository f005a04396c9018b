#include "compositing/GXTextLayout.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

struct PWAttributedStringRunShape {
    std::size_t location, length;
    double pointSize; // 0: no font of its own
    bool operator==(const PWAttributedStringRunShape&) const = default;
};

std::vector<PWAttributedStringRunShape> pwAttributedStringShape(const PWAttributedString& text)
{
    std::vector<PWAttributedStringRunShape> shape;
    for (const auto& run : text.runs())
        shape.push_back({run.location, run.length, run.attributes.font ? run.attributes.font->pointSize() : 0});
    return shape;
}

} // namespace

// Ranges count UTF-16 code units (a character beyond the basic plane takes two), setting replaces
// what was there, adding keeps the rest, and a range past the end is clipped to the text.
TEST(PWAttributedString, RunsSplitAndMergeByUTF16Ranges)
{
    PWAttributedString text("J\xC3\xBCne \xF0\x9F\x98\x80 15th", {.color = PWColor::blackColor()});
    EXPECT_EQ(text.length(), 12u); // "Jüne 😀 15th": the emoji is two units
    text.setAttributes({.font = PWFont::systemFontOfSize(21)}, 10, 5);
    EXPECT_EQ(pwAttributedStringShape(text), (std::vector<PWAttributedStringRunShape>{{0, 10, 0}, {10, 2, 21}}));
    EXPECT_FALSE(text.attributesAtIndex(11).color) << "setting replaces every attribute";
    text.addAttributes({.font = PWFont::systemFontOfSize(30)}, 5, 2);
    EXPECT_EQ(pwAttributedStringShape(text), (std::vector<PWAttributedStringRunShape>{{0, 5, 0}, {5, 2, 30}, {7, 3, 0}, {10, 2, 21}}));
    EXPECT_TRUE(text.attributesAtIndex(5).color) << "adding keeps the colour";

    // The engine gets byte ranges: "15th"'s "th" begins after the emoji's four bytes.
    const GXTextAttributes attributes = text.textAttributes(*PWFont::systemFontOfSize(17), {1, 1, 1, 1}, 0, GXLineBreak::Clip);
    ASSERT_EQ(attributes.runs.size(), 4u);
    EXPECT_EQ(attributes.runs[1].start, 6u);
    EXPECT_EQ(attributes.runs[1].length, 4u);
    EXPECT_EQ(attributes.runs[3].start, text.string().size() - 2);
    EXPECT_EQ(attributes.runs[3].length, 2u);
}

// A raised smaller suffix keeps the line's first baseline where the body font puts it; line
// spacing opens room between lines and a line-height cap closes it.
TEST(PWAttributedString, MeasuresBaselinesAndLineRoom)
{
    auto font = PWFont::lightSystemFontOfSize(36);
    PWAttributedString plain("Monday,\nJune 15th");
    PWStringDrawingContext plainContext;
    const FNRect plainBox = plain.boundingRectWithSize({320, 1000}, *font, &plainContext);
    EXPECT_EQ(plainContext.numberOfLineFragments, 2);
    EXPECT_NEAR(plainContext.firstBaselineOffset, font->gxFont().ascender(), 0.5);
    EXPECT_NEAR(plainContext.lastBaselineOffset - plainContext.firstBaselineOffset, font->lineHeight(), 0.5);

    PWAttributedString spaced = plain;
    spaced.addAttributes({.paragraphStyle = PWParagraphStyle{.lineSpacing = 5}}, 0, spaced.length());
    EXPECT_NEAR(spaced.boundingRectWithSize({320, 1000}, *font, nullptr).size.height, plainBox.size.height + 5, 1);

    PWAttributedString capped = plain;
    capped.addAttributes({.paragraphStyle = PWParagraphStyle{.maximumLineHeight = 40}}, 0, capped.length());
    PWStringDrawingContext cappedContext;
    capped.boundingRectWithSize({320, 1000}, *font, &cappedContext);
    EXPECT_NEAR(cappedContext.lastBaselineOffset - cappedContext.firstBaselineOffset, 40, 0.5);

    PWAttributedString raised = plain;
    raised.setAttributes({.font = PWFont::lightSystemFontOfSize(21), .baselineOffset = 11}, 15, 2);
    PWStringDrawingContext raisedContext;
    raised.boundingRectWithSize({320, 1000}, *font, &raisedContext);
    EXPECT_NEAR(raisedContext.firstBaselineOffset, plainContext.firstBaselineOffset, 0.5);
    EXPECT_LT(raised.boundingRectWithSize({0, 1000}, *font, nullptr).size.width, plain.boundingRectWithSize({0, 1000}, *font, nullptr).size.width);
}

// Each paragraph takes the style of its first character: a cap on the second line alone, or a
// minimum on the first alone, sets only that line's height; a cap above the font's height changes
// nothing.
TEST(PWAttributedString, EachParagraphKeepsItsOwnStyle)
{
    auto font = PWFont::lightSystemFontOfSize(36);
    const double natural = font->lineHeight();
    ASSERT_GT(natural, 40);
    const auto height = [&](const PWAttributedString& text) { return text.boundingRectWithSize({320, 1000}, *font, nullptr).size.height; };
    const PWAttributedString plain("Monday,\nJune 15th");
    EXPECT_NEAR(height(plain), std::ceil(2 * natural), 1);

    PWAttributedString second = plain;
    // Set from inside the second paragraph on: its first character is what counts.
    second.addAttributes({.paragraphStyle = PWParagraphStyle{.maximumLineHeight = 30}}, 8, 9);
    EXPECT_NEAR(height(second), std::ceil(natural + 30), 1);
    PWAttributedString late = plain;
    late.addAttributes({.paragraphStyle = PWParagraphStyle{.maximumLineHeight = 30}}, 10, 7);
    EXPECT_NEAR(height(late), height(plain), 0.5) << "a style from the middle of a paragraph is not its own";

    PWAttributedString first = plain;
    first.addAttributes({.paragraphStyle = PWParagraphStyle{.minimumLineHeight = 50}}, 0, 8);
    EXPECT_NEAR(height(first), std::ceil(50 + natural), 1);

    PWAttributedString loose = plain;
    loose.addAttributes({.paragraphStyle = PWParagraphStyle{.maximumLineHeight = natural + 20}}, 0, loose.length());
    EXPECT_NEAR(height(loose), height(plain), 0.5);
}

// A label sets styled text over its own font; plain text afterwards drops the styles.
TEST(PWAttributedString, LabelMeasuresStyledTextAndPlainTextDropsIt)
{
    auto label = std::make_shared<PWLabel>();
    label->setFont(PWFont::systemFontOfSize(36));
    label->setNumberOfLines(0);
    label->setText("June 15th");
    const double plainWidth = label->sizeThatFits({0, 0}).width;
    PWAttributedString text("June 15th");
    text.setAttributes({.font = PWFont::systemFontOfSize(12)}, 7, 2);
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "June 15th");
    EXPECT_LT(label->sizeThatFits({0, 0}).width, plainWidth);
    label->setText("June 15th");
    EXPECT_FALSE(label->attributedText());
    EXPECT_EQ(label->sizeThatFits({0, 0}).width, plainWidth);
}
