#include "foundation/FNDate.h"
#include "foundation/FNDevice.h"

#include <gtest/gtest.h>

// Every device path lands inside the device; paths that climb out or are relative do not map.
TEST(FNDevice, DevicePathsStayInsideTheDevice)
{
    FNDevice::setRootPath("/srv/device/");
    struct Case {
        const char* devicePath;
        std::optional<std::string> hostPath;
    };
    const Case cases[] = {
        {"/tmp/bootToNowTime.plist", "/srv/device/tmp/bootToNowTime.plist"},
        {"/home/Library//Caches/./x", "/srv/device/home/Library/Caches/x"},
        {"/Applications/A.app/../B.app", "/srv/device/Applications/B.app"},
        {"/", "/srv/device"},
        {"/..", std::nullopt},
        {"/tmp/../../etc/passwd", std::nullopt},
        {"relative/path", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FNDevice::hostPath(c.devicePath), c.hostPath) << c.devicePath;
    EXPECT_EQ(FNDevice::devicePath("/srv/device/home/Library"), "/home/Library");
    EXPECT_EQ(FNDevice::devicePath("/srv/device-other/x"), std::nullopt);
    EXPECT_EQ(FNDevice::devicePath("/etc/passwd"), std::nullopt);
}

// Whether the root is a path follows every change of the root, asked before it or not.
TEST(FNDevice, RootPathIsFollowsTheRoot)
{
    for (const std::string path : {"/srv/device", "/srv/other-device", ""}) {
        FNDevice::setRootPath(path);
        EXPECT_TRUE(FNDevice::rootPathIs(path)) << path;
        EXPECT_FALSE(FNDevice::rootPathIs("/srv/device/x")) << path;
        EXPECT_EQ(FNDevice::hasRootPath(), !path.empty()) << path;
    }
}

// Paths already in normal form come back unchanged; every other form is normalised, whichever part of
// the path holds the odd component.
TEST(FNDevice, NormalizedAbsolutePaths)
{
    struct Case {
        const char* path;
        std::optional<std::string> normalized;
    };
    const Case cases[] = {
        {"/", "/"},
        {"/a", "/a"},
        {"/Applications/A.app/Info.plist", "/Applications/A.app/Info.plist"},
        {"/a/.b/..c/c..", "/a/.b/..c/c.."},
        {"//a", "/a"},
        {"/a//b", "/a/b"},
        {"/a/", "/a"},
        {"/a/.", "/a"},
        {"/./a", "/a"},
        {"/a/./b", "/a/b"},
        {"/a/b/..", "/a"},
        {"/a/../b", "/b"},
        {"/..", std::nullopt},
        {"/a/../..", std::nullopt},
        {"a/b", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FNNormalizedAbsolutePath(c.path), c.normalized) << c.path;
    EXPECT_EQ(FNNormalizedAbsolutePath(std::string_view("/a\0b", 4)), std::nullopt);
}

TEST(FNDevice, PathHelpers)
{
    EXPECT_EQ(FNPathByAppendingComponent("/home/Library", "Hearth"), "/home/Library/Hearth");
    EXPECT_EQ(FNPathByAppendingComponent("/home/Library/", "/Hearth"), "/home/Library/Hearth");
    EXPECT_EQ(FNLastPathComponent("/a/b.plist"), "b.plist");
    EXPECT_EQ(FNPathByDeletingLastComponent("/a/b.plist"), "/a");
    EXPECT_EQ(FNPathByDeletingLastComponent("/a"), "/");
    EXPECT_EQ(FNPathExtension("/a/b.tar.gz"), "gz");
    EXPECT_EQ(FNPathExtension("/a/.hidden"), "");
}

// Property-list dates are whole seconds in UTC and read back exactly.
TEST(FNDate, ISO8601RoundTrip)
{
    FNDate reference{0};
    EXPECT_EQ(reference.iso8601String(), "2001-01-01T00:00:00Z");
    FNDate parsed;
    ASSERT_TRUE(FNDate::fromISO8601String("2026-12-21T13:46:08Z", parsed));
    EXPECT_EQ(parsed.iso8601String(), "2026-12-21T13:46:08Z");
    ASSERT_TRUE(FNDate::fromISO8601String("1969-07-20T20:17:40Z", parsed));
    EXPECT_EQ(parsed.iso8601String(), "1969-07-20T20:17:40Z");
    for (const char* bad : {"", "2026-13-01T00:00:00Z", "2026-12-21 13:46:08", "2026-12-21T13:46:08Zjunk"})
        EXPECT_FALSE(FNDate::fromISO8601String(bad, parsed)) << bad;
}
