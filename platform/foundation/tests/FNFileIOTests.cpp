/*
 * Exercises whole-file reads and writes on a temporary device tree, reaching the same files by
 * device path and, through hostPath, by host path. Each test writes or plants files, makes the
 * calls, then checks both what came back and what is left on disk. Failures arrive as text in the
 * caller's string, so the tests look for a fragment of the reason rather than a whole message.
 */
#include "foundation/FNFileIO.h"

#include "foundation/FNDurableWriteBatch.h"

#include "FNTemporaryDeviceTest.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

FNData bytes(std::string_view text)
{
    return FNData(text.begin(), text.end());
}

class FNFileIOTest : public FNTemporaryDeviceTest {
protected:
    // Gives bare names in the order the directory iteration yields them, which is unspecified, so
    // a caller that expects more than one name has to sort them first. Names starting with a dot
    // are included, so a leftover hidden temporary file would show up too.
    std::vector<std::string> namesIn(const std::string& devicePath) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(hostPath(devicePath)))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

} // namespace

// A write replaces the whole file and leaves no temporary file behind.
TEST_F(FNFileIOTest, WriteReplacesTheWholeFile)
{
    std::string error;
    ASSERT_TRUE(FNDataWriteToFile(bytes("a much longer first version"), "/home/Library/state.plist", &error)) << error;
    // This text is shorter than the first one: written over it in place without truncation, it
    // would leave the old tail behind and the read below would differ.
    ASSERT_TRUE(FNDataWriteToFile(bytes("second"), "/home/Library/state.plist", &error)) << error;
    EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/state.plist", &error), bytes("second")) << error;
    EXPECT_EQ(namesIn("/home/Library"), std::vector<std::string>{"state.plist"});
    EXPECT_EQ(FNDataWithContentsOfFileAtHostPath(hostPath("/home/Library/state.plist")), bytes("second"));

    ASSERT_TRUE(FNDataWriteToFileAtHostPath(FNData{}, hostPath("/home/Library/empty"), &error)) << error;
    // An empty file reads as data of length zero, which is distinct from the nullopt of a failed
    // read.
    EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/empty"), FNData{});
}

// Writes in a batch, nested or not, replace their files whole at once as any write does (only their
// syncs wait for the batch), and fail as any write does; a write after the batch is its own.
TEST_F(FNFileIOTest, BatchedWritesReplaceWholeFiles)
{
    std::string error;
    {
        FNDurableWriteBatch batch;
        ASSERT_TRUE(FNDataWriteToFile(bytes("first"), "/home/Library/one.plist", &error)) << error;
        {
            FNDurableWriteBatch inner;
            ASSERT_TRUE(FNDataWriteToFile(bytes("second"), "/home/Library/two.plist", &error)) << error;
        }
        // The inner batch has ended and the outer one is still open; the next read, made before
        // the outer one ends, must already give this text.
        ASSERT_TRUE(FNDataWriteToFile(bytes("again"), "/home/Library/one.plist", &error)) << error;
        EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/one.plist"), bytes("again"));
        EXPECT_FALSE(FNDataWriteToFile(bytes("lost"), "/home/Library/Missing/three.plist", &error));
        EXPECT_NE(error.find("three.plist"), std::string::npos) << error;
    }
    EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/two.plist"), bytes("second"));
    ASSERT_TRUE(FNDataWriteToFile(bytes("after"), "/home/Library/two.plist", &error)) << error;
    EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/two.plist"), bytes("after"));
    const std::vector<std::string> expected{"one.plist", "two.plist"};
    std::vector<std::string> names = namesIn("/home/Library");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

// A symbolic link planted at the target is replaced by the file; what it pointed at is untouched.
TEST_F(FNFileIOTest, SymbolicLinkAtTargetIsReplacedNotFollowed)
{
    writeHostFile("/victim", "precious");
    // The link holds an absolute host path, so a write that opened its target by name would go
    // through to /victim.
    std::filesystem::create_symlink(hostPath("/victim"), hostPath("/home/Library/state.plist"));
    std::string error;
    ASSERT_TRUE(FNDataWriteToFile(bytes("new"), "/home/Library/state.plist", &error)) << error;
    EXPECT_EQ(readHostFile(hostPath("/victim")), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(hostPath("/home/Library/state.plist")));
    EXPECT_EQ(readHostFile(hostPath("/home/Library/state.plist")), "new");
}

// Writes that cannot happen fail with a reason and create nothing.
TEST_F(FNFileIOTest, WriteFailuresAreReported)
{
    std::filesystem::create_directories(hostPath("/home/Library/folder"));
    struct Case {
        const char* devicePath;
        const char* reason;
    };
    // The folder case fails at the last step: a regular file cannot be renamed over a directory.
    // The listing after the loop holds just that folder, so the data written before the rename is
    // gone as well.
    const Case cases[] = {
        {"/home/Missing/state.plist", "directory"},
        {"relative/state.plist", "not a path on the device"},
        {"/../outside", "not a path on the device"},
        {"/home/Library/folder", "rename"},
    };
    for (const Case& c : cases) {
        // A fresh string per case keeps an earlier reason from matching.
        std::string error;
        EXPECT_FALSE(FNDataWriteToFile(bytes("x"), c.devicePath, &error)) << c.devicePath;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.devicePath << ": " << error;
    }
    EXPECT_EQ(namesIn("/home/Library"), std::vector<std::string>{"folder"});
    EXPECT_FALSE(std::filesystem::exists(hostPath("/home/Missing")));
}

// Reads refuse what is missing, not a regular file (a FIFO must not block) or too large.
TEST_F(FNFileIOTest, ReadFailuresAreReported)
{
    writeHostFile("/home/Library/big", std::string(100, 'x'));
    // A plain blocking open of a FIFO for reading waits for a writer, and none comes here, so such
    // a read would hang the test.
    ASSERT_EQ(mkfifo(hostPath("/home/Library/fifo").c_str(), 0600), 0);
    struct Case {
        const char* devicePath;
        std::size_t maxBytes;
        const char* reason;
    };
    const Case cases[] = {
        {"/home/Library/none", kFNDataDefaultMaxBytes, "No such file"},
        {"/home/Library", kFNDataDefaultMaxBytes, "not a regular file"},
        {"/home/Library/fifo", kFNDataDefaultMaxBytes, "not a regular file"},
        {"/home/Library/big", 99, "more than the 99 allowed"},
        {"/../etc/passwd", kFNDataDefaultMaxBytes, "not a path on the device"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(FNDataWithContentsOfFile(c.devicePath, &error, c.maxBytes), std::nullopt) << c.devicePath;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.devicePath << ": " << error;
    }
    // The limit is inclusive: the same 100 bytes are refused at 99 and read at 100.
    EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/big", nullptr, 100)->size(), 100u);
}
