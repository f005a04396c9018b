#include "core/HTStringAdditions.h"
#include "core/HTStringMetrics.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "foundation/FNClock.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Range = HTLineFragment::Range;

std::shared_ptr<PWFont> metricsFont()
{
    return PWFont::systemFontOfSize(12);
}

double widthOf(const std::string& text)
{
    return GXTextLayout(text, {metricsFont()->gxFont()}).sizeForWidth(0).width;
}

std::shared_ptr<PWLabel> labelWith(const std::string& text, double width, int lines)
{
    auto label = std::make_shared<PWLabel>();
    label->setFont(metricsFont());
    label->setText(text);
    label->setNumberOfLines(lines);
    label->setFrame(FNRect::make(0, 0, width, metricsFont()->lineHeight() * 4));
    return label;
}

std::vector<Range> rangesOf(const HTStringMetrics& metrics)
{
    std::vector<Range> ranges;
    for (const auto& fragment : metrics)
        ranges.push_back(fragment->range());
    return ranges;
}

} // namespace

// Script tests of icon labels: Latin-like scripts (accents, digits, Greek, Cyrillic, Hebrew) are
// not "non-Latin"; Han is. Arabic and Hebrew only when the whole text is; emoji past ASCII.
TEST(HTStringAdditions, ScriptTable)
{
    const struct {
        const char* text;
        bool nonLatin, arabic, hebrew, emoji;
    } cases[] = {
        {"", false, false, false, false},
        {"Réglages 2024", false, false, false, false},
        {"Καιρός", false, false, false, false},
        {"\u65e5\u672c", true, false, false, false},
        {"\u0645\u0631\u062d\u0628\u0627", true, true, false, false},
        {"\u05e9\u05dc\u05d5\u05dd", false, false, true, false},
        {"Mail \U0001F600", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ht_containsNonLatinLikeCharacters(c.text), c.nonLatin);
        EXPECT_EQ(ht_isEntirelyArabicCharacters(c.text), c.arabic);
        EXPECT_EQ(ht_isEntirelyHebrewCharacters(c.text), c.hebrew);
        EXPECT_EQ(ht_containsEmoji(c.text), c.emoji);
    }
}

// Words go onto lines as they fit, the first line perhaps narrower; a first word too wide for a
// line that is not the last breaks by characters; the last allowed line ends before a word that
// does not fit; no lines, no fragments.
TEST(HTStringMetrics, LineBreakingTable)
{
    const double two = widthOf("Hello World") + 2;
    const double word = std::max(widthOf("Hello"), widthOf("World")) + 2;
    const struct {
        const char* name;
        std::string text;
        double width;
        int lines;
        double firstLineWidth;
        std::vector<Range> ranges;
    } cases[] = {
        {"one line", "Hello World", two, 2, two, {{0, 11}}},
        {"two lines", "Hello World", word, 2, 1000, {{0, 5}, {6, 5}}},
        {"spaces skipped", "  Hello   World", word, 2, 1000, {{2, 5}, {10, 5}}},
        {"a word too wide for the last line", "Hello Wwwwwwwwwwwwww", word, 2, 1000, {{0, 5}, {6, 0}}},
        {"narrow first line", "Hello World", two, 2, widthOf("Hello") + 1, {{0, 5}, {6, 5}}},
        {"zero lines", "Hello World", two, 0, two, {}},
        {"empty", "", two, 2, two, {}},
        {"first line of no width", "Hello", two, 2, 0, {{0, 0}, {0, 5}}},
        {"last line drops the word", "Hello World", word, 1, 1000, {{0, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto metrics = PWLabel_ht_stringMetricsForFirstLineWidth(*labelWith(c.text, c.width, c.lines), float(c.firstLineWidth));
        EXPECT_EQ(rangesOf(*metrics), c.ranges);
        EXPECT_EQ(metrics->fragmentCount(), c.ranges.size());
    }
}

// A word wider than its line breaks after as many characters as are narrower than the line; a
// line exactly as wide as the characters keeps the last of them.
TEST(HTStringMetrics, WordsBreakByCharacters)
{
    const std::string word = "Abcdefghijklmnop";
    for (std::size_t fit = 3; fit <= 9; fit += 3) {
        SCOPED_TRACE(fit);
        const double exact = widthOf(word.substr(0, fit));
        for (const auto& [slack, expected] : {std::pair{0.0, fit}, {0.5, fit}}) {
            auto label = labelWith(word, 1000, 3);
            auto metrics = PWLabel_ht_stringMetricsForFirstLineWidth(*label, float(exact + slack));
            ASSERT_GE(metrics->fragmentCount(), 2u);
            EXPECT_EQ(metrics->fragments()[0]->range(), (Range{0, std::uint32_t(expected)})) << "slack " << slack;
            EXPECT_EQ(metrics->fragments()[1]->range(), (Range{std::uint32_t(expected), std::uint32_t(word.size() - expected)}));
        }
    }
    auto one = PWLabel_ht_stringMetricsForFirstLineWidth(*labelWith(word, 1000, 2), 0.5f);
    EXPECT_EQ(one->fragments()[0]->range(), (Range{0, 0})) << "not even one character fits";
}

// Drawn by the lines: the first beside a badge, the last taking the rest of the text.
TEST(HTStringMetrics, DrawnLines)
{
    FNVirtualClockScope clock;
    auto label = labelWith("Calendar of the whole family and friends", widthOf("Calendar of the") + 2, 2);
    label->setTextColor(PWColor::blackColor());
    auto metrics = PWLabel_ht_stringMetricsForFirstLineWidth(*label, float(widthOf("Calendar") + 2));
    ASSERT_EQ(metrics->fragmentCount(), 2u);
    EXPECT_EQ(metrics->fragments()[0]->range(), (Range{0, 8}));
    EXPECT_NE(metrics->description().find("2 fragment(s)"), std::string::npos);
    GXContext context({label->frame().size.width, label->frame().size.height}, 2);
    context.fillRect(FNRect::make(0, 0, label->frame().size.width, label->frame().size.height), {1, 1, 1, 1});
    PWLabel_ht_drawWithMetrics(*label, *metrics, context);
    HTWriteTestImage(context.image(), "string-metrics-lines");
}
