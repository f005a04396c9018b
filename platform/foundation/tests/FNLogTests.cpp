#include "foundation/FNLog.h"
#include "foundation/FNObject.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// The log keeps its most recent messages, oldest first and whole, in a buffer of its own: once it
// is full each new message pushes out the oldest, and a message that wraps past the buffer's end
// reads back as it was written.
TEST(FNLogKept, KeepsTheMostRecentMessagesWhole)
{
    FNLogCapture quiet;
    const std::string padding(97, 'x'); // lengths that do not divide the buffer
    constexpr int kWritten = 30000;
    for (int index = 0; index < kWritten; ++index)
        FNLogWrite(FNLogLevel::Error, "kept " + std::to_string(index) + " " + padding.substr(0, std::size_t(index % 97)));
    const auto messages = FNLogQueryAllMessages();
    ASSERT_GT(messages.size(), 1000u);
    ASSERT_LT(messages.size(), std::size_t(kWritten));
    const int first = kWritten - int(messages.size());
    for (std::size_t offset = 0; offset < messages.size(); ++offset) {
        const int index = first + int(offset);
        ASSERT_EQ(messages[offset].message, "kept " + std::to_string(index) + " " + padding.substr(0, std::size_t(index % 97)));
        ASSERT_EQ(messages[offset].level, FNLogLevel::Error);
        ASSERT_FALSE(messages[offset].sender.empty());
    }
}

namespace {

// An object that counts how often a line asks for its description.
class DescribedObject : public FNObject {
public:
    std::string description() const override
    {
        ++described;
        return "described";
    }
    mutable int described = 0;
};

} // namespace

// A line below the minimum level is dropped without being formatted: its objects are never asked
// for their descriptions; a line at the minimum is formatted and kept.
TEST(FNLogLevels, DroppedLinesAreNotFormatted)
{
    FNLogCapture log;
    struct Case {
        FNLogLevel minimum;
        int describedByDefault;
        int describedByError;
    };
    const Case cases[] = {
        {FNLogLevel::Default, 1, 1},
        {FNLogLevel::Error, 0, 1},
        {FNLogLevel::Fault, 0, 0},
    };
    for (const Case& c : cases) {
        FNLogSetMinimumLevel(c.minimum);
        auto byDefault = std::make_shared<DescribedObject>();
        auto byError = std::make_shared<DescribedObject>();
        FNLog("a default line about %@", byDefault);
        FNLogError("an error line about %@", byError);
        EXPECT_EQ(byDefault->described, c.describedByDefault) << int(c.minimum);
        EXPECT_EQ(byError->described, c.describedByError) << int(c.minimum);
    }
    FNLogSetMinimumLevel(FNLogLevel::Debug);
    EXPECT_EQ(log.countContaining("a default line about described"), 1u);
    EXPECT_EQ(log.countContaining("an error line about described"), 2u);
}
