#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWMarkupReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PWAttributedString pwReadMarkup(const std::string& markup)
{
    return PWMarkupReader::attributedStringWithHTML(markup, PWFont::systemFontOfSize(13), PWColor::blackColor());
}

} // namespace

// The text a page shows: white space collapsed, paragraphs set apart by an empty line, breaks
// and list items on lines of their own, entities read, what a page never shows left out, and
// input that is not well formed read as far as it goes.
TEST(PWMarkupReader, TextAsAPageShowsIt)
{
    const struct {
        const char* markup;
        const char* text;
    } cases[] = {
        {"plain   words\n across\tlines", "plain words across lines"},
        {"<p>One.</p>\n<p>Two.</p>", "One.\n\nTwo."},
        {"<html><head><title>Terms</title><style>p{color:red}</style></head><body><p>Body</p></body></html>", "Body"},
        {"first<br>second<br/>third", "first\nsecond\nthird"},
        {"<h1>Licence</h1><p>Read <b>this</b> <i>now</i>.</p>", "Licence\n\nRead this now."},
        {"<ul><li>one</li><li> two </li></ul>", "\u2022 one\n\u2022 two"},
        {"<ol><li>first<li>second</ol><p>after</p>", "1. first\n2. second\n\nafter"},
        {"<ul><li>outer<ul><li>inner</li></ul></li></ul>", "\u2022 outer\n    \u2022 inner"},
        {"Fish &amp; chips &lt;3 &#169; &#x2014; &nbsp;end", "Fish & chips <3 \u00A9 \u2014 \u00A0end"},
        {"&unknown; &#0; &#xD800; & alone", "&unknown; \uFFFD \uFFFD & alone"},
        {"<!-- hidden --><!DOCTYPE html>shown<script>var a = '</p>';</script>", "shown"},
        {"a < b and <p unclosed", "a < b and"},
        {"<div title=\"x > y\">quoted</div>", "quoted"},
        {"<SCRIPT>x</SCRIPT><P>Upper</P>", "Upper"},
        {"<pre>  kept\n  as is</pre>", "  kept\n  as is"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(pwReadMarkup(c.markup).string(), c.text);
    }
}

// Each stretch is set as its markup says: bold, italic, larger bold headings, links in the tint;
// everything else in the font and colour given.
TEST(PWMarkupReader, StretchesTakeTheirStyle)
{
    const auto text = pwReadMarkup("<h1>Title</h1>Plain <b>bold <i>both</i></b> <a href=\"x\">link</a>");
    ASSERT_EQ(text.string(), "Title\n\nPlain bold both link");
    const auto fontAt = [&](std::size_t index) { return text.attributesAtIndex(index).font->gxFont(); };
    EXPECT_TRUE(fontAt(0).isBold());
    EXPECT_DOUBLE_EQ(fontAt(0).pointSize, 13 * 1.4);
    EXPECT_FALSE(fontAt(7).isBold());
    EXPECT_DOUBLE_EQ(fontAt(7).pointSize, 13);
    EXPECT_TRUE(text.attributesAtIndex(7).color->isEqual(PWColor::blackColor().get()));
    EXPECT_TRUE(fontAt(13).isBold());
    EXPECT_FALSE(fontAt(13).italic);
    EXPECT_TRUE(fontAt(18).isBold());
    EXPECT_TRUE(fontAt(18).italic);
    EXPECT_FALSE(fontAt(23).isBold());
    EXPECT_TRUE(text.attributesAtIndex(23).color->isEqual(PWColor::systemBlueColor().get()));
    // A stretch of one style is one run.
    EXPECT_EQ(text.runs().size(), 5u);
}
