#include "foundation/FNLog.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPath = "/home/Library/Preferences/store.plist";

std::string plist(const FNValue& value)
{
    auto data = FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary);
    return std::string(data->begin(), data->end());
}

class FNSavedFileTest : public testing::Test {
protected:
    void SetUp() override { device_.write("/home/Library/Preferences/other", ""); }

    FNTemporaryDevice outside_;
    FNTemporaryDevice device_;
    FNLogCapture log_;
};

} // namespace

// What a bad current file gives: set aside (or left when it cannot be read), the previous good one
// read instead, and writes refused only while something unreadable may hold what is good.
TEST_F(FNSavedFileTest, BadCurrentFileFallsBackToThePrevious)
{
    const std::string good = plist(FNValue::dictionary({{"kept", 1}}));
    enum Current { Missing, Empty, Truncated, Garbage, NotADictionary, Folder, LinkOutside };
    struct Case {
        const char* name;
        Current current;
        bool previousGood;
        FNSavedFileState state;
        bool writable;
        const char* logged;
    };
    const Case cases[] = {
        {"missing, no previous", Missing, false, FNSavedFileState::Missing, true, nullptr},
        {"missing, previous", Missing, true, FNSavedFileState::Missing, true, "was read from its previous file"},
        {"empty", Empty, true, FNSavedFileState::Corrupt, true, "is corrupt and was moved to"},
        {"truncated", Truncated, true, FNSavedFileState::Corrupt, true, "is corrupt and was moved to"},
        {"garbage", Garbage, false, FNSavedFileState::Corrupt, true, "is corrupt and was moved to"},
        {"not a dictionary", NotADictionary, true, FNSavedFileState::Corrupt, true, "it holds no dictionary"},
        {"a folder", Folder, true, FNSavedFileState::Unreadable, false, "cannot be read and is left as it is"},
        {"a link outside", LinkOutside, true, FNSavedFileState::Corrupt, true, "is corrupt and was moved to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(device_.host("/home/Library/Preferences"));
        fs::create_directories(device_.host("/home/Library/Preferences"));
        outside_.write("/secret", good);
        switch (c.current) {
        case Missing: break;
        case Empty: device_.write(kPath, ""); break;
        case Truncated: device_.write(kPath, good.substr(0, good.size() / 2)); break;
        case Garbage: device_.write(kPath, "garbage"); break;
        case NotADictionary: device_.write(kPath, plist(FNValue::array({1}))); break;
        case Folder: fs::create_directories(device_.host(kPath)); break;
        case LinkOutside: fs::create_symlink(outside_.root() + "/secret", device_.host(kPath)); break;
        }
        if (c.previousGood)
            device_.write(std::string(kPath) + ".previous", good);
        log_.clear();
        FNSavedFile file(kPath, "Store file");
        const FNSavedFile::Reading reading = file.read();
        EXPECT_EQ(reading.state, c.state);
        EXPECT_EQ(reading.value, c.previousGood ? FNValue::dictionary({{"kept", 1}}) : FNValue());
        EXPECT_EQ(reading.fromPrevious, c.previousGood);
        EXPECT_EQ(file.isWritable(), c.writable);
        if (c.logged) {
            EXPECT_TRUE(log_.contains(c.logged));
        }
        if (c.state == FNSavedFileState::Corrupt) {
            EXPECT_TRUE(device_.exists(std::string(kPath) + ".corrupt"));
        }
        // A write never costs the previous good file, and never happens over what could not be read.
        EXPECT_EQ(file.write(FNValue::dictionary({{"new", 2}})), c.writable);
        if (c.previousGood) {
            EXPECT_EQ(device_.read(std::string(kPath) + ".previous"), good);
        }
        EXPECT_EQ(outside_.read("/secret"), good);
    }
}

// Each write keeps the file it replaces; what was set aside before is never replaced.
TEST_F(FNSavedFileTest, WritesKeepThePreviousFileAndSetAsideUnderFreeNames)
{
    FNSavedFile file(kPath, "Store file");
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 1}})));
    EXPECT_FALSE(device_.exists(std::string(kPath) + ".previous"));
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 2}})));
    EXPECT_EQ(device_.read(std::string(kPath) + ".previous"), plist(FNValue::dictionary({{"v", 1}})));

    device_.write(std::string(kPath) + ".corrupt", "first");
    device_.write(kPath, "second");
    FNSavedFile again(kPath, "Store file");
    EXPECT_EQ(again.read().value, FNValue::dictionary({{"v", 1}}));
    EXPECT_EQ(device_.read(std::string(kPath) + ".corrupt"), "first");
    EXPECT_EQ(device_.read(std::string(kPath) + ".corrupt-1"), "second");
    // The bad current file was no good state: the next write keeps the previous file as it is.
    ASSERT_TRUE(again.write(FNValue::dictionary({{"v", 3}})));
    EXPECT_EQ(device_.read(std::string(kPath) + ".previous"), plist(FNValue::dictionary({{"v", 1}})));
}

// Once both files exist, a write goes over the previous file, which then trades places with the
// current one: the same two files hold the newest value and the one before, and nothing else is made.
TEST_F(FNSavedFileTest, WritesTradeTheCurrentFileForThePrevious)
{
    const std::string previous = std::string(kPath) + ".previous";
    auto links = [&](const std::string& path) { return fs::hard_link_count(device_.host(path)); };
    FNSavedFile file(kPath, "Store file");
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 1}})));
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 2}})));
    struct stat first {}, second {};
    ASSERT_EQ(::stat(device_.host(kPath).c_str(), &first), 0);
    ASSERT_EQ(::stat(device_.host(previous).c_str(), &second), 0);
    for (int v = 3; v <= 5; ++v) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(file.write(FNValue::dictionary({{"v", std::string(std::size_t(v) * 100, 'x')}})));
        EXPECT_EQ(device_.read(kPath), plist(FNValue::dictionary({{"v", std::string(std::size_t(v) * 100, 'x')}})));
        EXPECT_EQ(device_.read(previous), v == 3 ? plist(FNValue::dictionary({{"v", 2}}))
                                                 : plist(FNValue::dictionary({{"v", std::string(std::size_t(v - 1) * 100, 'x')}})));
        EXPECT_EQ(links(kPath), 1u);
        EXPECT_EQ(links(previous), 1u);
    }
    struct stat now {};
    ASSERT_EQ(::stat(device_.host(kPath).c_str(), &now), 0);
    EXPECT_TRUE(now.st_ino == first.st_ino || now.st_ino == second.st_ino);
    // A shorter value leaves nothing of the longer one behind it.
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 6}})));
    EXPECT_EQ(FNSavedFile(kPath, "Store file").read().value, FNValue::dictionary({{"v", 6}}));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(device_.host("/home/Library/Preferences")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other", "store.plist", "store.plist.previous"}));
}

// A previous file that is a second name of another file, or no regular file, is never written
// through: it is replaced as a new file would be, and what it named stays as it was.
TEST_F(FNSavedFileTest, APreviousFileOfAnotherNameIsNeverWrittenThrough)
{
    const std::string previous = std::string(kPath) + ".previous";
    FNSavedFile file(kPath, "Store file");
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 1}})));
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 2}})));
    device_.write("/home/Library/Preferences/other", "kept");
    fs::remove(device_.host(previous));
    fs::create_hard_link(device_.host("/home/Library/Preferences/other"), device_.host(previous));
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 3}})));
    EXPECT_EQ(device_.read("/home/Library/Preferences/other"), "kept");
    EXPECT_EQ(device_.read(kPath), plist(FNValue::dictionary({{"v", 3}})));
    EXPECT_EQ(device_.read(previous), plist(FNValue::dictionary({{"v", 2}})));

    fs::remove(device_.host(previous));
    fs::create_symlink(device_.host("/home/Library/Preferences/other"), device_.host(previous));
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 4}})));
    EXPECT_EQ(device_.read("/home/Library/Preferences/other"), "kept");
    EXPECT_EQ(device_.read(kPath), plist(FNValue::dictionary({{"v", 4}})));
    EXPECT_EQ(device_.read(previous), plist(FNValue::dictionary({{"v", 3}})));
}

// A store that mends its values reads a file with parts of the wrong kind without them, logs each,
// keeps the file as it came once (however often it is read), and never keeps it as the previous one.
TEST_F(FNSavedFileTest, MendedFileIsKeptAsItCame)
{
    const FNValue good = FNValue::dictionary({{"v", 1}});
    device_.write(std::string(kPath) + ".previous", plist(good));
    const std::string stored = plist(FNValue::dictionary({{"v", 2}, {"bad", 3}}));
    device_.write(kPath, stored);
    const auto mend = [](FNValue& value) {
        std::vector<std::string> dropped;
        if (value.contains("bad")) {
            value.remove("bad");
            dropped.push_back("a bad part");
        }
        return dropped;
    };
    for (int read = 0; read < 2; ++read) {
        FNSavedFile file(kPath, "Store file");
        file.setMender(mend);
        const FNSavedFile::Reading reading = file.read();
        EXPECT_EQ(reading.state, FNSavedFileState::Read);
        EXPECT_FALSE(reading.fromPrevious);
        EXPECT_EQ(reading.value, FNValue::dictionary({{"v", 2}}));
        EXPECT_TRUE(log_.contains("Store file " + std::string(kPath) + " holds a bad part; it is dropped"));
        EXPECT_EQ(device_.read(std::string(kPath) + ".corrupt"), stored);
        EXPECT_FALSE(device_.exists(std::string(kPath) + ".corrupt-1"));
        EXPECT_EQ(device_.read(kPath), stored);
    }
    FNSavedFile file(kPath, "Store file");
    file.setMender(mend);
    file.read();
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 4}})));
    EXPECT_EQ(device_.read(std::string(kPath) + ".previous"), plist(good));
}

// A long reason from a hostile file is quoted as a bounded prefix.
TEST_F(FNSavedFileTest, LoggedReasonsAreBounded)
{
    device_.write(kPath, "<plist version=\"1.0\"><" + std::string(100000, 'a') + "/></plist>");
    FNSavedFile(kPath, "Store file").read();
    for (const std::string& line : log_.lines())
        EXPECT_LT(line.size(), 2 * kFNLogQuotedPrefixLength + 200) << line.substr(0, 100);
}

// A write that fails on the way to disk (here a file-size limit, as a full disk would) changes
// nothing: the current file and its previous copy stay as they were.
TEST_F(FNSavedFileTest, FailedWriteChangesNothing)
{
    FNSavedFile file(kPath, "Store file");
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 1}})));
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 2}})));
    const std::string current = device_.read(kPath);
    const std::string previous = device_.read(std::string(kPath) + ".previous");

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    void (*const savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = current.size() + 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = file.write(FNValue::dictionary({{"v", std::string(4096, 'x')}}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(log_.contains("cannot be written"));
    EXPECT_EQ(device_.read(kPath), current);
    EXPECT_EQ(device_.read(std::string(kPath) + ".previous"), previous);
    // The store still holds a good file, so the next write keeps it as the previous one.
    ASSERT_TRUE(file.write(FNValue::dictionary({{"v", 3}})));
    EXPECT_EQ(device_.read(std::string(kPath) + ".previous"), current);
    for (const auto& entry : fs::directory_iterator(device_.host("/home/Library/Preferences")))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}
