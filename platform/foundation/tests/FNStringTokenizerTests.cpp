#include "foundation/FNStringTokenizer.h"

#include <gtest/gtest.h>

// Line-break segments take a word with what follows it; words skip spaces and punctuation;
// ranges are bytes of the UTF-8 text; text that is not UTF-8 gives nothing.
TEST(FNStringTokenizer, CountsSegmentsAndWords)
{
    struct Case {
        std::string text;
        std::size_t lineSegments, words;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"Reply", 1, 1},
        {"Mark as Read", 3, 3},
        {"Snooze, later!", 2, 2},
        {"Réponse rapide", 2, 2},
        {"well-known", 2, 2},
        {"\xff\xfe broken", 0, 0},
    };
    const auto locale = FNLocale::localeWithLocaleIdentifier("en_US");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FNStringTokenizer(c.text, FNStringTokenizer::Unit::LineBreak, locale).numberOfTokens(), c.lineSegments);
        EXPECT_EQ(FNStringTokenizer(c.text, FNStringTokenizer::Unit::Word, locale).numberOfTokens(), c.words);
    }
    const FNStringTokenizer words("Réponse rapide", FNStringTokenizer::Unit::Word, locale);
    EXPECT_EQ(words.tokenRanges(), (std::vector<FNStringTokenizer::Range>{{0, 8}, {9, 6}}));
}
