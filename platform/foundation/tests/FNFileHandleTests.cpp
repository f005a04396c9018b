#include "foundation/FNFileHandle.h"
#include "foundation/FNWritesFailForTesting.h"
#include "foundation/tests/FNTemporaryDeviceTest.h"

#include <filesystem>

namespace {

class FNFileHandleTest : public FNTemporaryDeviceTest {
protected:
    static FNData bytes(const std::string& text) { return FNData(text.begin(), text.end()); }
};

} // namespace

// Opening never creates: a missing file, a directory and a path off the device give no handle.
TEST_F(FNFileHandleTest, OpensOnlyExistingFiles)
{
    EXPECT_EQ(FNFileHandle::fileHandleForWritingAtPath("/home/Library/missing.log"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(hostPath("/home/Library/missing.log")));
    EXPECT_EQ(FNFileHandle::fileHandleForWritingAtPath("/home/Library"), nullptr);
    EXPECT_EQ(FNFileHandle::fileHandleForWritingAtPath("relative.log"), nullptr);
}

// Records go after what the file holds, in the order written.
TEST_F(FNFileHandleTest, AppendsAtTheEnd)
{
    writeHostFile("/home/Library/general.log", "first\n");
    auto handle = FNFileHandle::fileHandleForWritingAtPath("/home/Library/general.log");
    ASSERT_NE(handle, nullptr);
    handle->seekToEndOfFile();
    handle->writeData(bytes("second\n"));
    handle->writeData(bytes("third\n"));
    handle->closeFile();
    EXPECT_EQ(readHostFile(hostPath("/home/Library/general.log")), "first\nsecond\nthird\n");
}

// A failed write and a write after closing throw with the reason instead of losing it silently.
TEST_F(FNFileHandleTest, FailuresThrow)
{
    writeHostFile("/home/Library/full.log", "");
    auto full = FNFileHandle::fileHandleForWritingAtPath("/home/Library/full.log");
    ASSERT_NE(full, nullptr);
    {
        FNWritesFailForTesting diskFull;
        EXPECT_THROW(full->writeData(bytes("x")), FNFileHandleOperationException);
    }

    writeHostFile("/home/Library/general.log", "");
    auto handle = FNFileHandle::fileHandleForWritingAtPath("/home/Library/general.log");
    ASSERT_NE(handle, nullptr);
    handle->closeFile();
    EXPECT_THROW(handle->writeData(bytes("x")), FNFileHandleOperationException);
    EXPECT_THROW(handle->seekToEndOfFile(), FNFileHandleOperationException);
}
