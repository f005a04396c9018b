/*
 * Exercises the file manager on a temporary device tree, with a second temporary tree standing for
 * the host outside it. The fixture makes the first tree the device root; the tests then plant
 * files and links through host paths and act on them through device paths. They check the result,
 * the POSIX code left in the error, and what both trees hold afterwards. The second tree matters
 * most where links lead out of the device, since its one file must come through unchanged.
 */
#include "foundation/FNFileManager.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FNFileManagerTest : public testing::Test {
protected:
    FNTemporaryDevice device_;
    FNFileManager& files_ = *FNFileManager::defaultManager();
    // A host directory beside the device, which nothing may touch.
    FNTemporaryDevice outside_;

    void SetUp() override
    {
        // The root is set through a static call, while gtest builds a new fixture, and so new
        // trees, for each test. Without this line, device paths would not be tied to this test's
        // tree.
        FNDevice::setRootPath(device_.root());
        outside_.write("/keep.txt", "keep");
    }
    std::vector<std::string> list(const std::string& path)
    {
        // A failed listing turns into the single name "<error>", so it fails a comparison readably
        // and is not mistaken for an empty directory.
        return files_.contentsOfDirectoryAtPath(path).value_or(std::vector<std::string>{"<error>"});
    }
};

} // namespace

// The everyday operations, with the error codes callers tell apart.
TEST_F(FNFileManagerTest, CreateListMoveRemove)
{
    FNError error;
    EXPECT_TRUE(files_.createDirectoryAtPath("/home/Library/Preferences", true, &error)) << error.description;
    // With true, a directory that already exists is a success and missing parents are made. With
    // false, the same path gives EEXIST and a missing parent gives ENOENT.
    EXPECT_TRUE(files_.createDirectoryAtPath("/home/Library/Preferences", true));
    EXPECT_FALSE(files_.createDirectoryAtPath("/home/Library/Preferences", false, &error));
    EXPECT_EQ(error.code, EEXIST);
    EXPECT_EQ(error.domain, kFNPOSIXErrorDomain);
    EXPECT_FALSE(files_.createDirectoryAtPath("/missing/child", false, &error));
    EXPECT_EQ(error.code, ENOENT);
    device_.write("/home/file", "x");
    // A regular file stands in the middle of this path, so even making parents cannot succeed.
    EXPECT_FALSE(files_.createDirectoryAtPath("/home/file/child", true));

    device_.write("/home/Library/b.plist", "b");
    device_.write("/home/Library/a.plist", "a");
    // Names sort by byte value, not alphabetically without case: 'P' (0x50) comes before 'a'
    // (0x61).
    EXPECT_EQ(list("/home/Library"), (std::vector<std::string>{"Preferences", "a.plist", "b.plist"}));
    EXPECT_FALSE(files_.contentsOfDirectoryAtPath("/home/file", &error));
    EXPECT_EQ(error.code, ENOTDIR);

    bool isDirectory = false;
    EXPECT_TRUE(files_.fileExistsAtPath("/home/Library", &isDirectory));
    EXPECT_TRUE(isDirectory);
    // The flag is still true from the call above, so finding it false afterwards proves that the
    // call writes it for files too.
    EXPECT_TRUE(files_.fileExistsAtPath("/home/Library/a.plist", &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_FALSE(files_.fileExistsAtPath("/home/Library/c.plist"));

    // A move never replaces what is at the destination.
    EXPECT_FALSE(files_.moveItemAtPath("/home/Library/a.plist", "/home/Library/b.plist", &error));
    EXPECT_EQ(error.code, EEXIST);
    EXPECT_EQ(device_.read("/home/Library/b.plist"), "b");
    EXPECT_TRUE(files_.moveItemAtPath("/home/Library/a.plist", "/home/Library/Preferences/c.plist"));
    EXPECT_EQ(list("/home/Library/Preferences"), std::vector<std::string>{"c.plist"});
    EXPECT_FALSE(files_.moveItemAtPath("/home/Library/a.plist", "/home/a.plist", &error));
    EXPECT_EQ(error.code, ENOENT);

    // The folder still holds b.plist and Preferences with c.plist in it, so removal has to be
    // recursive. Removing it again is an error, ENOENT, and not a silent success.
    EXPECT_TRUE(files_.removeItemAtPath("/home/Library", &error)) << error.description;
    EXPECT_EQ(list("/home"), std::vector<std::string>{"file"});
    EXPECT_FALSE(files_.removeItemAtPath("/home/Library", &error));
    EXPECT_EQ(error.code, ENOENT);
}

// Setting aside takes the first free name, a dangling link counting as taken, and never
// replaces what was set aside before.
TEST_F(FNFileManagerTest, MoveAsideKeepsEarlierOnes)
{
    device_.write("/home/a.plist", "1");
    device_.write("/home/a.plist.bad", "0");
    // The target does not exist, so a check that follows links would call this name free. The
    // names tried are .bad, then .bad-1, then .bad-2; the first two are taken, which gives .bad-2.
    fs::create_symlink("/nowhere", device_.host("/home/a.plist.bad-1"));
    EXPECT_EQ(files_.moveItemAsideAtPath("/home/a.plist", ".bad"), std::optional<std::string>("/home/a.plist.bad-2"));
    EXPECT_EQ(device_.read("/home/a.plist.bad-2"), "1");
    EXPECT_EQ(device_.read("/home/a.plist.bad"), "0");
    FNError error;
    EXPECT_EQ(files_.moveItemAsideAtPath("/home/a.plist", ".bad", &error), std::nullopt);
    EXPECT_EQ(error.code, ENOENT);
}

// Paths that do not map into the device, or reach out of it through a link, are refused untouched.
TEST_F(FNFileManagerTest, RefusesPathsOutsideTheDevice)
{
    // Both links are inside the device but hold absolute host paths into the other tree, one to
    // the directory and one to the file in it.
    ASSERT_EQ(::symlink(outside_.root().c_str(), device_.host("/out").c_str()), 0);
    ASSERT_EQ(::symlink((outside_.root() + "/keep.txt").c_str(), device_.host("/keepLink").c_str()), 0);
    FNError error;
    // The first two paths do not map into the device at all; the other three map, but lead out
    // through the /out link.
    for (const char* path : {"relative/path", "/../escape", "/out/new", "/out/keep.txt", "/out"}) {
        // Cleared each time, so that the EPERM checked below comes from this path and not from the
        // one before.
        error = {};
        EXPECT_FALSE(files_.createDirectoryAtPath(std::string(path) + "/dir", true, &error)) << path;
        EXPECT_EQ(error.code, EPERM) << path;
        EXPECT_FALSE(files_.contentsOfDirectoryAtPath(path)) << path;
        EXPECT_FALSE(files_.entriesOfDirectoryAtPath(path)) << path;
        EXPECT_FALSE(files_.fileExistsAtPath(path)) << path;
        EXPECT_FALSE(files_.removeItemAtPath(std::string(path) + "/keep.txt")) << path;
        EXPECT_FALSE(files_.copyItemAtPath("/out/keep.txt", "/copy")) << path;
        EXPECT_FALSE(files_.moveItemAtPath("/keepLink", std::string(path) + "/moved")) << path;
    }
    // Existence is asked of what the link leads to, which is outside and so refused, while the
    // link test looks at the link itself, which is inside. Its being there still also shows that
    // none of the refused moves took it away.
    EXPECT_FALSE(files_.fileExistsAtPath("/keepLink"));
    EXPECT_TRUE(files_.isSymbolicLinkAtPath("/keepLink"));
    // The first entry is keep.txt and the count is one, so nothing was added to the outside tree
    // or removed from it.
    EXPECT_EQ(fs::directory_iterator(outside_.root())->path().filename(), "keep.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside_.root()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(device_.host("/copy")));
    EXPECT_FALSE(files_.removeItemAtPath("/", &error));
    EXPECT_EQ(error.code, EPERM);

    // With an empty root no device path maps to a host path. The call must be refused and not fall
    // through to the host's own /tmp.
    FNDevice::setRootPath("");
    EXPECT_FALSE(files_.createDirectoryAtPath("/tmp", true, &error));
    EXPECT_EQ(error.code, EPERM);
}

// A listing tells what each entry is without following it: a link is a link wherever it leads.
TEST_F(FNFileManagerTest, ListsEntriesWithTheirTypes)
{
    device_.write("/dir/b.txt", "b");
    fs::create_directories(device_.host("/dir/a.lproj"));
    // This link leads to a folder inside the device and the next one leads outside; both must be
    // listed as links, not as directories.
    ASSERT_EQ(::symlink("a.lproj", device_.host("/dir/c.lproj").c_str()), 0);
    ASSERT_EQ(::symlink(outside_.root().c_str(), device_.host("/dir/d").c_str()), 0);
    ASSERT_EQ(::mkfifo(device_.host("/dir/e").c_str(), 0600), 0);
    const auto entries = files_.entriesOfDirectoryAtPath("/dir");
    ASSERT_TRUE(entries);
    std::vector<std::pair<std::string, FNFileType>> listed;
    for (const FNDirectoryEntry& entry : *entries)
        listed.emplace_back(entry.name, entry.type);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, FNFileType>>{{"a.lproj", FNFileType::Directory},
                                                                        {"b.txt", FNFileType::Regular},
                                                                        {"c.lproj", FNFileType::SymbolicLink},
                                                                        {"d", FNFileType::SymbolicLink},
                                                                        {"e", FNFileType::Other}}));
    FNError error;
    EXPECT_FALSE(files_.entriesOfDirectoryAtPath("/dir/b.txt", &error));
    EXPECT_EQ(error.code, ENOTDIR);
    // The name d may be listed, but listing through it would leave the device, hence EPERM and not
    // ENOTDIR.
    EXPECT_FALSE(files_.entriesOfDirectoryAtPath("/dir/d", &error));
    EXPECT_EQ(error.code, EPERM);
}

// A listing is in the order of its names' bytes, whether names differ in their first bytes, past
// the eighth or the sixteenth, end where a longer one goes on, or hold bytes past ASCII; each name
// keeps its type.
TEST_F(FNFileManagerTest, ListsInTheOrderOfTheNamesBytes)
{
    const std::vector<std::string> names = {
        "b", "a", "ab", "e", "ZZZ", "Info.plist", "Icon-60@3x.png", "Icon-60@2x.png", "Icon-120@2x.png",
        "Generated10.app", "Generated1.app", "Generated100.app", "Generated0001234567.app",
        "Generated0001234566.app", "Generated00012345", "\xc3\xa9t\xc3\xa9", "aaaaaaaa", "aaaaaaaab",
        "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaab"};
    for (const std::string& name : names)
        device_.write("/dir/" + name, name);
    fs::create_directories(device_.host("/dir/Folder.app"));
    const auto entries = files_.entriesOfDirectoryAtPath("/dir");
    ASSERT_TRUE(entries);
    std::vector<std::string> expected = names;
    expected.push_back("Folder.app");
    // Strings compare their characters as unsigned bytes, so the name starting with 0xC3 goes
    // last; compared as signed values it would go first.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> listed;
    for (const FNDirectoryEntry& entry : *entries) {
        listed.push_back(entry.name);
        // Folder.app is the one directory and sorts in among files, so a type that did not move
        // along with its name in the sort would show here.
        EXPECT_EQ(entry.type, entry.name == "Folder.app" ? FNFileType::Directory : FNFileType::Regular) << entry.name;
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(list("/dir"), expected);
}

// Removing a tree removes the links in it, never what they point to.
TEST_F(FNFileManagerTest, RemoveDoesNotFollowLinks)
{
    device_.write("/home/tree/sub/file", "x");
    ASSERT_EQ(::symlink(outside_.root().c_str(), device_.host("/home/tree/sub/outside").c_str()), 0);
    ASSERT_EQ(::symlink(outside_.root().c_str(), device_.host("/home/outside").c_str()), 0);
    EXPECT_TRUE(files_.removeItemAtPath("/home/tree"));
    // The path names the link itself, so the link is removed although it leads outside; only going
    // through such a link is refused.
    EXPECT_TRUE(files_.removeItemAtPath("/home/outside"));
    EXPECT_EQ(list("/home"), std::vector<std::string>{});
    EXPECT_EQ(outside_.read("/keep.txt"), "keep");
}

// Copies are deep, keep links as links, and never land over or inside what exists.
TEST_F(FNFileManagerTest, CopiesTrees)
{
    device_.write("/Applications/A.app/Info.plist", "info");
    // The target is relative, so the copied link leads to the Info.plist beside it in the copy.
    ASSERT_EQ(::symlink("Info.plist", device_.host("/Applications/A.app/Link").c_str()), 0);
    FNError error;
    EXPECT_TRUE(files_.copyItemAtPath("/Applications/A.app", "/Applications/B.app", &error)) << error.description;
    EXPECT_EQ(device_.read("/Applications/B.app/Info.plist"), "info");
    EXPECT_TRUE(files_.isSymbolicLinkAtPath("/Applications/B.app/Link"));
    EXPECT_EQ(list("/Applications"), (std::vector<std::string>{"A.app", "B.app"}));

    // The destination is an existing folder: the copy must neither merge with it nor be placed
    // inside it.
    EXPECT_FALSE(files_.copyItemAtPath("/Applications/A.app", "/Applications/B.app", &error));
    EXPECT_EQ(error.code, EEXIST);
    // A tree copied into itself would keep meeting its own output, so this is refused with EINVAL
    // before Nested is made; the listing and the copy of the whole device below would otherwise
    // take it in.
    EXPECT_FALSE(files_.copyItemAtPath("/Applications", "/Applications/A.app/Nested", &error));
    EXPECT_EQ(error.code, EINVAL);
    EXPECT_FALSE(files_.copyItemAtPath("/Applications/None.app", "/Applications/C.app", &error));
    EXPECT_EQ(list("/Applications"), (std::vector<std::string>{"A.app", "B.app"}));

    // The host variant takes plain host paths, so its destination may be outside the device. Here
    // the whole device root is copied, and the second call fails because the destination now
    // exists.
    const std::string state = outside_.root() + "/state";
    EXPECT_TRUE(files_.copyItemAtHostPath(device_.root(), state, &error)) << error.description;
    EXPECT_EQ(outside_.read("/state/Applications/A.app/Info.plist"), "info");
    EXPECT_FALSE(files_.copyItemAtHostPath(device_.root(), state));
}

// Attributes describe the item itself, a link included.
TEST_F(FNFileManagerTest, Attributes)
{
    device_.write("/tmp/file", "12345");
    ASSERT_EQ(::symlink("file", device_.host("/tmp/link").c_str()), 0);
    // utimensat takes the access time first and the modification time second. They are half a
    // second apart, so reading the wrong one, or dropping the fraction, would give 1798848000 and
    // not 1798848000.5.
    const timespec times[2] = {{1798848000, 0}, {1798848000, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, device_.host("/tmp/file").c_str(), times, 0), 0);

    std::optional<FNFileAttributes> file = files_.attributesOfItemAtPath("/tmp/file");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->type, FNFileType::Regular);
    EXPECT_EQ(file->size, 5u);
    EXPECT_EQ(files_.modificationDateForPath("/tmp/file"), FNDate::withTimeIntervalSince1970(1798848000.5));
    EXPECT_EQ(files_.attributesOfItemAtPath("/tmp")->type, FNFileType::Directory);
    EXPECT_EQ(files_.attributesOfItemAtPath("/tmp/link")->type, FNFileType::SymbolicLink);
    EXPECT_TRUE(files_.isSymbolicLinkAtPath("/tmp/link"));
    EXPECT_FALSE(files_.isSymbolicLinkAtPath("/tmp/file"));
    FNError error;
    EXPECT_FALSE(files_.attributesOfItemAtPath("/tmp/none", &error));
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_FALSE(files_.modificationDateForPath("/tmp/none"));
}

// Links along a path are followed inside the device, relative ones from their folder and absolute
// ones from the device's root; what is missing stays as written, and a loop gives the path back.
TEST_F(FNFileManagerTest, ResolvingLinksStaysInsideTheDevice)
{
    device_.write("/System/Carriers/A.bundle/operator.plist", "a");
    device_.write("/System/Carriers/B.bundle/operator.plist", "b");
    files_.createDirectoryAtPath("/home/Library/Preferences", true);
    const std::string operatorFile = device_.host("/home/Library/Preferences/com.varnel.operator.plist");
    // The target is a device path. The host system would look for it from the host's own root, so
    // the manager has to follow it itself, starting from the device's root.
    ASSERT_EQ(::symlink("/System/Carriers/A.bundle/operator.plist", operatorFile.c_str()), 0);
    // Taken from the link's folder, /System, this gives /System/Carriers/B.bundle.
    ASSERT_EQ(::symlink("Carriers/B.bundle", device_.host("/System/Current").c_str()), 0);
    // The link's folder is three levels deep and the target climbs five. The climb stops at the
    // device's root after three, so up/System comes out as /System and not as a folder above the
    // device.
    ASSERT_EQ(::symlink("../../../../..", device_.host("/System/Carriers/A.bundle/up").c_str()), 0);
    // The two links name each other, so following them needs a bound; the path then comes back
    // unchanged, with its trailing x.
    ASSERT_EQ(::symlink("loop2", device_.host("/home/loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", device_.host("/home/loop2").c_str()), 0);
    struct Case {
        const char* path;
        const char* resolved;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/home/Library/Preferences/com.varnel.operator.plist", "/System/Carriers/A.bundle/operator.plist"},
             {"/System/Current/operator.plist", "/System/Carriers/B.bundle/operator.plist"},
             {"/System/./Current/missing/x", "/System/Carriers/B.bundle/missing/x"},
             {"/System/Carriers/A.bundle/up/System", "/System"},
             {"/home/loop1/x", "/home/loop1/x"},
             {"/home/Library", "/home/Library"},
         })
        EXPECT_EQ(files_.stringByResolvingSymlinksInPath(c.path), c.resolved) << c.path;
}
