#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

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

// A bounded log file is set aside as "<path>.1" when the next line would take it past its bound,
// so a program that logs for ever keeps at most two files of the bound.
TEST(FNLogFile, RotatesAtItsBound)
{
    FNTemporaryDevice device;
    const std::string path = device.root() + "/program.log";
    FNLogSetFile(path, 1000);
    for (int line = 0; line < 200; ++line)
        FNLog("line %d of a program that does not stop talking", line);
    FNLogSetFile("");
    const std::string current = device.read("/program.log");
    const std::string previous = device.read("/program.log.1");
    EXPECT_LE(current.size(), 1000u);
    EXPECT_GT(previous.size(), 900u);
    EXPECT_LE(previous.size(), 1000u);
    EXPECT_NE(current.find("line 199 of"), std::string::npos);
    EXPECT_EQ(previous.find("line 199 of"), std::string::npos);
    EXPECT_EQ(current.find("line 0 of"), std::string::npos);
}
