#include "foundation/FNLog.h"

#include <gtest/gtest.h>

// Outside text is quoted whole when short, else as a prefix that never splits a character, with
// its length.
TEST(FNLogQuoted, QuotesABoundedPrefix)
{
    struct Case {
        std::string text;
        std::size_t limit;
        std::string quoted;
    };
    const Case cases[] = {
        {"short", 10, "short"},
        {"exactly10!", 10, "exactly10!"},
        {"a longer name", 4, "a lo... (13 bytes)"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9... (6 bytes)"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 2, "... (6 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FNLogQuoted(c.text, c.limit), c.quoted) << c.text;
}

// No message makes a line longer than the bound, whatever it quotes.
TEST(FNLogQuoted, NoLineIsUnbounded)
{
    FNLogCapture log;
    const std::string huge(5 * 1024 * 1024, 'x');
    FNLog("Unexpected element <%@> in the file", huge);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_LE(log.lines().front().size(), kFNLogMaximumLineLength + 32);
    EXPECT_TRUE(log.lines().front().ends_with("bytes)"));
}
