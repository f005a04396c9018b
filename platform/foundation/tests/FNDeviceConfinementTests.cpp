#include "foundation/FNDevice.h"
#include "foundation/FNFileHandle.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

// Everything under a host directory, path by path, with the contents of its files.
std::map<std::string, std::string> snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string contents = entry.is_directory() ? "<dir>" : "";
        if (entry.is_regular_file()) {
            const std::optional<FNData> data = FNDataWithContentsOfFileAtHostPath(entry.path().string());
            contents = data ? std::string(data->begin(), data->end()) : "<unreadable>";
        }
        entries[entry.path().string()] = contents;
    }
    return entries;
}

// A device beside a host directory holding a secret, with the kernel's resolution or the walk by
// components that stands in for it.
class FNDeviceConfinementTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        FNDevice::setKernelResolutionEnabledForTesting(GetParam());
        outside_.write("/secret", "secret");
        outside_.write("/Preferences/com.varnel.hearth.plist", "outside");
        device_.write("/home/Library/Preferences/keep.plist", "keep");
        device_.write("/System/Library/keep", "keep");
        FNDevice::setRootPath(device_.root());
    }
    void TearDown() override { FNDevice::setKernelResolutionEnabledForTesting(true); }

    // Replaces the device entry by a link to the outside directory (or one of its files).
    void plant(const std::string& devicePath, const std::string& outsideTarget)
    {
        fs::remove_all(device_.host(devicePath));
        fs::create_directories(fs::path(device_.host(devicePath)).parent_path());
        fs::create_symlink(outside_.root() + outsideTarget, device_.host(devicePath));
    }

    FNTemporaryDevice outside_;
    FNTemporaryDevice device_;
};

} // namespace

// A link planted at a folder or a file leads no read and no write outside, and the refusal names
// the path.
TEST_P(FNDeviceConfinementTest, PlantedLinksLeadNowhereOutside)
{
    struct Case {
        const char* link;
        const char* target;
        const char* path; // what is read and written through it
    };
    const Case cases[] = {
        {"/home/Library/Caches", "", "/home/Library/Caches/com.varnel.hearth.shutdown"},
        {"/home/Library", "", "/home/Library/Preferences/com.varnel.hearth.plist"},
        {"/home/Library/Preferences", "/Preferences", "/home/Library/Preferences/com.varnel.hearth.plist"},
        {"/tmp", "", "/tmp/bootToNowTime.plist"},
        {"/home/Library/Security", "", "/home/Library/Security/DeviceLock.plist"},
        {"/System/Library/BuildInfo.plist", "/secret", "/System/Library/BuildInfo.plist"},
        {"/home/Library/Logs", "", "/home/Library/Logs/Hearth/syslog.0.txt"},
    };
    const auto files = FNFileManager::defaultManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        plant(c.link, c.target);
        const auto before = snapshot(outside_.root());
        FNLogCapture log;
        EXPECT_EQ(FNDataWithContentsOfFile(c.path), std::nullopt);
        EXPECT_EQ(FNFileHandle::fileHandleForWritingAtPath(c.path), nullptr);
        // A write replaces a link at the file itself, never following it.
        FNDataWriteToFile(FNData{'x'}, c.path);
        files->createDirectoryAtPath(FNPathByAppendingComponent(FNPathByDeletingLastComponent(c.path), "made"), true);
        files->removeItemAtPath(c.path);
        files->moveItemAtPath("/home/Library/Preferences/keep.plist", c.path);
        files->copyItemAtPath("/System/Library/keep", c.path);
        files->contentsOfDirectoryAtPath(FNPathByDeletingLastComponent(c.path));
        FNSavedFile(c.path, "Hostile file").write(FNValue::dictionary({{"k", 1}}));
        EXPECT_EQ(snapshot(outside_.root()), before);
        EXPECT_TRUE(log.contains(std::string("Refused the device path ") + c.link)) << log.lines().size();
        fs::remove_all(device_.host(c.link));
    }
}

// Paths that climb out lexically are refused before the kernel sees them.
TEST_P(FNDeviceConfinementTest, ClimbingOutIsRefused)
{
    FNLogCapture log;
    for (const char* path : {"/../secret", "/tmp/../../secret", "/home/../../x"}) {
        EXPECT_FALSE(FNDevice::open(path, O_RDONLY)) << path;
        EXPECT_EQ(errno, EXDEV) << path;
        EXPECT_FALSE(FNDataWriteToFile(FNData{'x'}, path)) << path;
    }
    EXPECT_TRUE(log.contains("Refused the device path /tmp/../../secret: it climbs out of the device"));
    EXPECT_FALSE(FNDevice::open("relative", O_RDONLY));
    EXPECT_EQ(errno, EINVAL);
}

// A link that stays inside the device is followed, one that climbs out through ".." is not.
TEST_P(FNDeviceConfinementTest, LinksInsideTheDevice)
{
    fs::create_symlink("Library/Preferences", device_.host("/home/Prefs"));
    fs::create_symlink("../../System/Library/keep", device_.host("/home/Library/keepLink"));
    fs::create_symlink("../../../..", device_.host("/home/Library/up"));
    EXPECT_TRUE(FNDataWithContentsOfFile("/home/Prefs/keep.plist"));
    EXPECT_TRUE(FNDataWithContentsOfFile("/home/Library/keepLink"));
    EXPECT_TRUE(FNDataWriteToFile(FNData{'n'}, "/home/Prefs/new.plist"));
    EXPECT_TRUE(FNDataWithContentsOfFile("/home/Library/Preferences/new.plist"));
    FNLogCapture log;
    EXPECT_FALSE(FNFileManager::defaultManager()->fileExistsAtPath("/home/Library/up"));
    EXPECT_FALSE(FNDevice::open("/home/Library/up/secret", O_RDONLY));
    EXPECT_EQ(errno, EXDEV);
    EXPECT_TRUE(log.contains("Refused the device path /home/Library/up/secret: it leads outside the device"));
    // Absolute links name host paths, so they always lead outside.
    fs::create_symlink(device_.host("/home/Library"), device_.host("/home/Absolute"));
    EXPECT_FALSE(FNDataWithContentsOfFile("/home/Absolute/Preferences/keep.plist"));
    // Asked not to follow, the last link is the item itself.
    EXPECT_TRUE(FNFileManager::defaultManager()->isSymbolicLinkAtPath("/home/Absolute"));
}

INSTANTIATE_TEST_SUITE_P(Resolution, FNDeviceConfinementTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Kernel" : "ByComponents";
                         });
