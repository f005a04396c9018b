#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTFFileUtilities.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class HTFFileUtilitiesTest : public testing::Test {
protected:
    FNTemporaryDevice device_;
    FNLogCapture log_;
};

} // namespace

// A link is told from its target, and a missing item has no date.
TEST_F(HTFFileUtilitiesTest, LinksAndModificationDates)
{
    device_.write("/home/file", "x");
    std::filesystem::create_symlink("file", device_.host("/home/link"));
    EXPECT_TRUE(HTFIsSymbolicLinkAtPath("/home/link"));
    EXPECT_FALSE(HTFIsSymbolicLinkAtPath("/home/file"));
    EXPECT_FALSE(HTFIsSymbolicLinkAtPath("/home/missing"));
    EXPECT_TRUE(HTFModificationDateForPath("/home/file").has_value());
    EXPECT_FALSE(HTFModificationDateForPath("/home/missing").has_value());
}

// Missing directories are made with their parents; an existing one is fine; a file in the way
// is refused with a log line.
TEST_F(HTFFileUtilitiesTest, EnsureDirectoryExists)
{
    EXPECT_TRUE(HTFEnsureDirectoryExistsAtPath("/home/a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(device_.host("/home/a/b/c")));
    EXPECT_TRUE(HTFEnsureDirectoryExistsAtPath("/home/a/b/c"));
    device_.write("/home/plain", "x");
    EXPECT_FALSE(HTFEnsureDirectoryExistsAtPath("/home/plain"));
    EXPECT_TRUE(log_.contains("something other than a directory is at /home/plain"));
}

// The caches of a sandbox sit in its library; no sandbox, no caches path.
TEST(HTFFileUtilities, CachesPathForSandboxPath)
{
    EXPECT_EQ(HTFCachesPathForSandboxPath("/home/Containers/Data/ABC"), "/home/Containers/Data/ABC/Library/Caches");
    EXPECT_EQ(HTFCachesPathForSandboxPath("/home/Containers/Data/ABC/"), "/home/Containers/Data/ABC/Library/Caches");
    EXPECT_EQ(HTFCachesPathForSandboxPath(""), "");
}
