// The real shell booted as a child process on hostile copies of the demo phone: links planted at
// files and folders that lead outside the device, and damaged files.
#include "compositing/GXImage.h"
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "support/HTDemoDevice.h"
#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <set>
#include <span>
#include <spawn.h>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kShell = TSBinaryDirectory() + "/hearth";
constexpr const char* kRunningOnTheDevice = "is running on the device at";
// In the line that says the workspace log was written, or that its path was refused.
constexpr const char* kWorkspaceLog = "/tmp/workspace-";
// Real time for a real process to boot and end; never reached when all is well.
constexpr int kPatienceMilliseconds = 60000;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::fstream::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::fstream::binary) << contents;
}

// Every regular file under the directory by its path inside it, with its contents.
// Whether the later property list still holds every value of the earlier one (the shell's own
// defaults grow with what it records, and must keep what the device had).
bool keepsEveryValue(const std::string& before, const std::string& after)
{
    const auto bytes = [](const std::string& text) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    const auto old = FNPropertyListSerialization::propertyListWithData(bytes(before));
    const auto now = FNPropertyListSerialization::propertyListWithData(bytes(after));
    if (!old || !now || !old->asDictionary() || !now->asDictionary())
        return false;
    for (const auto& [key, value] : *old->asDictionary())
        if (!((*now)[key] == value))
            return false;
    return true;
}

std::map<std::string, std::string> filesUnder(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && !it->is_symlink())
            files[fs::relative(it->path(), root).string()] = readFile(it->path());
    return files;
}

struct ShellRun {
    int exitStatus = -1;
    bool booted = false;
    std::string log;
};

// A main thread still busy when the signal comes is not waited for past the grace (a loaded
// sanitized run gets there): the signal ends the process, saying so. That is a clean end too.
bool endedByTheGrace(int waitStatus, int signalNumber, const std::string& log)
{
    return WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == signalNumber &&
           log.find("did not take signal") != std::string::npos;
}

// Starts the shell on the device, waits for it to say it runs, has it write its workspace log, ends
// it with SIGTERM and collects what it logged and how it exited.
ShellRun bootAndTerminate(const fs::path& device)
{
    ShellRun run;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string deviceArgument = device.string();
    std::vector<char*> argv = {const_cast<char*>(kShell.c_str()), const_cast<char*>("--device"),
                               const_cast<char*>(deviceArgument.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, kShell.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    bool terminated = false;
    for (;;) {
        pollfd reading{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&reading, 1, kPatienceMilliseconds);
        if (ready <= 0)
            break;
        char buffer[4096];
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        run.log.append(buffer, static_cast<std::size_t>(count));
        // Once it runs, SIGUSR2 has it write its workspace log too; once that is done or refused,
        // SIGTERM ends it.
        if (!run.booted && run.log.find(kRunningOnTheDevice) != std::string::npos) {
            run.booted = true;
            ::kill(pid, SIGUSR2);
        }
        if (run.booted && !terminated && run.log.find(kWorkspaceLog) != std::string::npos) {
            terminated = true;
            ::kill(pid, SIGTERM);
        }
    }
    ::close(pipeEnds[0]);
    if (!terminated)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : endedByTheGrace(status, SIGTERM, run.log) ? 0 : 128 + WTERMSIG(status);
    return run;
}

// Watches a host directory tree for anything done to it: opened, read, written, made or removed.
class TreeWatch {
public:
    explicit TreeWatch(const fs::path& root) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        std::vector<fs::path> directories = {root};
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory())
                directories.push_back(entry.path());
        for (const fs::path& directory : directories)
            add(directory);
    }
    ~TreeWatch() { ::close(fd_); }
    // What happened since, as "name (mask)"; empty when nothing touched the tree.
    std::vector<std::string> events() const
    {
        std::vector<std::string> seen;
        alignas(inotify_event) char buffer[65536];
        for (ssize_t count; (count = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t offset = 0; offset < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                seen.push_back(std::string(event->len ? event->name : ".") + " (" + std::to_string(event->mask) + ")");
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return seen;
    }

private:
    void add(const fs::path& directory) { ::inotify_add_watch(fd_, directory.c_str(), IN_ALL_EVENTS); }
    int fd_;
};

std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

std::optional<FNValue> propertyList(const std::string& text)
{
    return FNPropertyListSerialization::propertyListWithData(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void collectStrings(const FNValue& value, std::set<std::string>& strings)
{
    if (auto text = value.asString())
        strings.emplace(*text);
    else if (const FNValue::Array* elements = value.asArray())
        for (const FNValue& element : *elements)
            collectStrings(element, strings);
    else if (const FNValue::Dictionary* entries = value.asDictionary())
        for (const auto& [key, element] : *entries)
            collectStrings(element, strings);
}

// The identifiers of the applications installed on the device.
std::set<std::string> installedIdentifiers(const fs::path& device)
{
    std::set<std::string> identifiers;
    for (const auto& bundle : fs::directory_iterator(device / "Applications"))
        if (auto info = propertyList(readFile(bundle.path() / "Info.plist")))
            if (auto identifier = (*info)["FCBundleIdentifier"].asString())
                identifiers.emplace(*identifier);
    return identifiers;
}

// The shell records the layout it shows over the one it found: that keeps every name and
// identifier of an installed application the earlier one held.
bool keepsTheLayout(const std::string& before, const std::string& after, const std::set<std::string>& installed)
{
    const auto old = propertyList(before);
    const auto now = propertyList(after);
    if (!old || !now || !now->isDictionary())
        return false;
    std::set<std::string> oldStrings, newStrings;
    collectStrings(*old, oldStrings);
    collectStrings(*now, newStrings);
    for (const std::string& text : oldStrings)
        if (!newStrings.contains(text) && (installed.contains(text) || !text.starts_with("com.")))
            return false;
    return true;
}

// Every file there was is still there as it was, or set aside whole; the shell's own records
// (its defaults, the layout it shows, what it keeps for each application) may have grown over what
// they held.
void expectNothingLost(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                       const fs::path& device)
{
    for (const auto& [path, contents] : before) {
        auto found = after.find(path);
        bool kept = found != after.end() && found->second == contents;
        if (!kept && found != after.end() &&
            (path == "home/Library/Preferences/com.varnel.hearth.plist" ||
             path.starts_with("home/Library/Keelson/ApplicationDataStore/")))
            kept = keepsEveryValue(contents, found->second);
        if (!kept && found != after.end() && path == "home/Library/Hearth/IconState.plist")
            kept = keepsTheLayout(contents, found->second, installedIdentifiers(device));
        for (const auto& [otherPath, otherContents] : after)
            kept = kept || ((otherPath.starts_with(path + ".corrupt") || otherPath.starts_with(path + ".unreadable")) &&
                            otherContents == contents);
        EXPECT_TRUE(kept) << path;
    }
}

class HTHostileDeviceBootTest : public testing::Test {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "hearth-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        device_ = scratch_ / "device";
        outside_ = scratch_ / "outside";
        fs::copy(kDemoPhone, device_, fs::copy_options::recursive);
        // What a followed link would find: files that read well, so following one would go unnoticed.
        writeFile(outside_ / "folder" / "DeviceLock.plist", plist("<dict><key>PasscodeSet</key><false/></dict>"));
        writeFile(outside_ / "folder" / "com.varnel.hearth.plist", plist("<dict/>"));
        writeFile(outside_ / "file.plist", plist("<dict><key>BuildVersion</key><string>99Z999</string></dict>"));
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    // The cases build their hostile copies through these.
    // Replaces the device entry by a link to what is outside.
    void plantLink(const std::string& devicePath, const fs::path& target)
    {
        fs::remove_all(device_ / devicePath.substr(1));
        fs::create_directories((device_ / devicePath.substr(1)).parent_path());
        fs::create_symlink(target, device_ / devicePath.substr(1));
    }

    fs::path scratch_, device_, outside_;
};

} // namespace

namespace {

// One hostile copy of the demo phone: what is bad in it, and how the copy is made.
struct HostileCopy {
    std::string name;
    const char* badPath;
    std::function<void(HTHostileDeviceBootTest&)> make;
};

std::vector<HostileCopy> hostileCopies()
{
    const auto folderLink = [](const char* path) {
        return HostileCopy{std::string("link at ") + path, path,
                           [path](HTHostileDeviceBootTest& t) { t.plantLink(path, t.outside_ / "folder"); }};
    };
    const auto fileLink = [](const char* path) {
        return HostileCopy{std::string("link at ") + path, path,
                           [path](HTHostileDeviceBootTest& t) { t.plantLink(path, t.outside_ / "file.plist"); }};
    };
    const auto damaged = [](const char* path, const char* what, std::string contents) {
        return HostileCopy{std::string(what) + " " + path, path, [path, contents](HTHostileDeviceBootTest& t) {
                               fs::remove_all(t.device_ / (path + 1));
                               writeFile(t.device_ / (path + 1), contents);
                           }};
    };
    const auto folderInstead = [](const char* path) {
        return HostileCopy{std::string("folder at ") + path, path,
                           [path](HTHostileDeviceBootTest& t) { fs::create_directories(t.device_ / (path + 1) / "x"); }};
    };
    const std::string truncated = plist("<dict><key>PasscodeSet</key><true/></dict>").substr(0, 60);
    return {
        folderLink("/home/Library/Caches"),
        folderLink("/home/Library"),
        folderLink("/tmp"),
        folderLink("/home/Library/Security"),
        folderLink("/home/Library/Preferences"),
        folderLink("/home/Library/Hearth"),
        fileLink("/System/Library/BuildInfo.plist"),
        fileLink("/home/Library/Preferences/com.varnel.hearth.plist"),
        fileLink("/home/Library/Preferences/com.varnel.mauvelsteward.plist"),
        fileLink("/home/Library/Security/DeviceLock.plist"),
        damaged("/home/Library/Preferences/com.varnel.hearth.plist", "garbage at", "garbage"),
        damaged("/home/Library/Preferences/com.varnel.mauvelsteward.plist", "truncated", truncated),
        damaged("/System/Library/BuildInfo.plist", "garbage at", "garbage"),
        damaged("/home/Library/Security/DeviceLock.plist", "empty", ""),
        damaged("/home/Library/Security/DeviceLock.plist", "truncated", truncated),
        folderInstead("/home/Library/Security/DeviceLock.plist"),
    };
}

// Each case boots a real shell of its own, so each is a test of its own: none comes near the
// time limit on a loaded machine, and they run side by side.
class HTHostileCopyBootTest : public HTHostileDeviceBootTest, public testing::WithParamInterface<HostileCopy> {};

} // namespace

// Each hostile copy boots, ends cleanly on SIGTERM, loses no good file, touches nothing outside the
// device and names the bad file in its log.
TEST_P(HTHostileCopyBootTest, BootsAndLosesNothing)
{
    const HostileCopy& c = GetParam();
    const auto outsideBefore = filesUnder(outside_);
    c.make(*this);
    const auto before = filesUnder(device_);
    ShellRun run;
    std::vector<std::string> touched;
    {
        TreeWatch watch(outside_);
        run = bootAndTerminate(device_);
        touched = watch.events();
    }
    EXPECT_TRUE(run.booted) << run.log.substr(run.log.size() > 4000 ? run.log.size() - 4000 : 0);
    EXPECT_EQ(run.exitStatus, 0) << run.log.substr(run.log.size() > 4000 ? run.log.size() - 4000 : 0);
    EXPECT_EQ(touched, std::vector<std::string>{});
    EXPECT_EQ(filesUnder(outside_), outsideBefore);
    EXPECT_NE(run.log.find(c.badPath), std::string::npos) << run.log.substr(0, 4000);
    // Every file there was is still there as it was; a bad one may have been set aside whole.
    expectNothingLost(before, filesUnder(device_), device_);
}

INSTANTIATE_TEST_SUITE_P(HostileCopies, HTHostileCopyBootTest, testing::ValuesIn(hostileCopies()), TSParamName());

namespace {

// The plain phone boots within about a third of this.
constexpr std::size_t kAddressSpaceLimit = std::size_t(1) << 30;
// Real seconds: the demo phone boots in well under one, and a bad file must not cost more than a few.
// A sanitized shell runs several times slower, and on a loaded machine slower still.
constexpr double kBootBound = kTSAddressSanitizer ? 30 : 10;
// Real seconds from SIGTERM or SIGINT to the end, at any point of the boot: the shell gives its main
// thread half a second to take the signal; the rest is room for a loaded machine.
constexpr double kEndBound = 3;

const fs::path kPictures = fs::path(HEARTH_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_wallpaper_picture";

std::string bundleInfo(const std::string& identifier, const std::string& more)
{
    return plist("<dict><key>FCBundleIdentifier</key><string>" + identifier + "</string>" + more + "</dict>");
}

std::unique_ptr<TSChildProcess> startShell(const fs::path& device)
{
    TSChildProcess::Options options;
    options.binary = kShell;
    // At debug level: the boot's steps are what the tests wait for.
    options.arguments = std::vector<std::string>{kShell, "--device", device.string(), "--verbose", "--no-window"};
    options.addressSpaceLimit = kAddressSpaceLimit;
    return TSChildProcess::start(options);
}

// The most address space the process has had, in bytes; nothing once it is gone.
std::optional<std::size_t> peakAddressSpace(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmPeak:"))
            return std::size_t(std::stoull(line.substr(7))) * 1024;
    return std::nullopt;
}

std::string tail(const std::string& log)
{
    return log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
}

// A copy of the demo phone with a hostile picture, icon, name or number in it.
struct HostileContent {
    const char* name;
    // What the log names; nothing where no file is refused.
    const char* logged;
    std::function<void(HTHostileDeviceBootTest&)> make;
};

std::vector<HostileContent> hostileContents()
{
    const auto picture = [](const char* name, const char* devicePath) {
        return [name, devicePath](HTHostileDeviceBootTest& t) {
            fs::remove(t.device_ / (devicePath + 1));
            fs::create_directories((t.device_ / (devicePath + 1)).parent_path());
            fs::copy_file(kPictures / name, t.device_ / (devicePath + 1));
        };
    };
    return {
        {"a 617-byte progressive JPEG wallpaper claiming 16384 x 16384", "/home/Library/Hearth/HomeBackground.jpg",
         picture("progressive-huge-claim.jpg", "/home/Library/Hearth/HomeBackground.jpg")},
        {"a JPEG lock wallpaper claiming 30000 x 30000", "/home/Library/Hearth/LockBackground.jpg",
         picture("huge-claim.jpg", "/home/Library/Hearth/LockBackground.jpg")},
        {"a PNG wallpaper claiming 30000 x 30000", "/home/Library/Hearth/HomeBackground.png",
         picture("huge-claim.png", "/home/Library/Hearth/HomeBackground.png")},
        {"a default picture claiming 30000 x 30000", "/System/Library/Wallpaper/Default.png",
         picture("huge-claim.png", "/System/Library/Wallpaper/Default.png")},
        {"a 4096-pixel icon named 300 times", "/Applications/Hostile.app",
         [](HTHostileDeviceBootTest& t) {
             std::string names;
             for (int index = 0; index < 300; ++index)
                 names += "<string>Huge.png</string>";
             writeFile(t.device_ / "Applications/Hostile.app/Info.plist",
                       bundleInfo("com.example.hostile", "<key>FCBundleIconFiles</key><array>" + names + "</array>"));
             const FNData png = GXImage::imageWithPixelSize(4096, 4096)->pngData();
             writeFile(t.device_ / "Applications/Hostile.app/Huge.png", std::string(png.begin(), png.end()));
         }},
        {"100,000 unknown identifiers in the icon state", nullptr,
         [](HTHostileDeviceBootTest& t) {
             FNValue::Array page;
             for (int index = 0; index < 100000; ++index)
                 page.emplace_back(FNFormat("com.example.unknown%d", index));
             const FNValue state = FNValue::dictionary(
                 {{"buttonBar", FNValue::array({"com.varnel.phone"})}, {"iconLists", FNValue::array({FNValue(page)})}});
             const auto data = FNPropertyListSerialization::dataWithPropertyList(state, FNPropertyListFormat::Binary);
             writeFile(t.device_ / "home/Library/Hearth/IconState.plist", std::string(data->begin(), data->end()));
         }},
        {"five bundles with 900 kB display names", "/Applications/Long0.app has 1 strings longer than",
         [](HTHostileDeviceBootTest& t) {
             const std::string name(900 * 1024, 'n');
             for (int index = 0; index < 5; ++index)
                 writeFile(t.device_ / FNFormat("Applications/Long%d.app/Info.plist", index),
                           bundleInfo(FNFormat("com.example.long%d", index),
                                      "<key>FCBundleDisplayName</key><string>" + name + "</string>"));
         }},
        {"two badges in one folder past any sum", nullptr,
         [](HTHostileDeviceBootTest& t) {
             const FNValue state = FNValue::dictionary(
                 {{"buttonBar", FNValue::array({"com.varnel.phone"})},
                  {"iconLists",
                   FNValue::array({FNValue::array({FNValue::dictionary(
                       {{"displayName", "Badges"},
                        {"listType", "folder"},
                        {"iconLists", FNValue::array({FNValue::array({"com.example.puzzler", "com.example.newsreader"})})}})})})}});
             const auto layout = FNPropertyListSerialization::dataWithPropertyList(state, FNPropertyListFormat::XML);
             writeFile(t.device_ / "home/Library/Hearth/IconState.plist", std::string(layout->begin(), layout->end()));
             for (const char* identifier : {"com.example.puzzler", "com.example.newsreader"})
                 writeFile(t.device_ / "home/Library/Keelson/ApplicationDataStore" / (std::string(identifier) + ".plist"),
                           plist("<dict><key>HTApplicationBadgeKey</key><integer>9223372036854775807</integer></dict>"));
         }},
    };
}

class HTHostileContentBootTest : public HTHostileDeviceBootTest, public testing::WithParamInterface<HostileContent> {};

} // namespace

// Hostile pictures, icons, names and numbers: each copy boots within a few seconds under a 1 GiB
// address space, well within it, names the bad file in its log where one is refused, ends cleanly
// on SIGTERM and loses nothing it held (a refused picture is set aside whole).
TEST_P(HTHostileContentBootTest, BootsWithinBounds)
{
    const HostileContent& c = GetParam();
    c.make(*this);
    const auto before = filesUnder(device_);
    auto shell = startShell(device_);
    const bool booted = shell->waitForLine(kRunningOnTheDevice, kBootBound);
    ASSERT_TRUE(booted) << tail(shell->output());
    if (c.logged) {
        EXPECT_NE(shell->output().find(c.logged), std::string::npos) << tail(shell->output());
    }
    if (!kTSAddressSanitizer) {
        EXPECT_LT(peakAddressSpace(shell->pid()).value_or(0), kAddressSpaceLimit * 3 / 4);
    }
    shell->sendSignal(SIGTERM);
    const std::optional<int> status = shell->waitForExit(kEndBound);
    ASSERT_TRUE(status) << tail(shell->output());
    EXPECT_TRUE((WIFEXITED(*status) && WEXITSTATUS(*status) == 0) || endedByTheGrace(*status, SIGTERM, shell->output()))
        << *status << tail(shell->output());
    // Every file there was is still there as it was, or set aside whole.
    expectNothingLost(before, filesUnder(device_), device_);
}

INSTANTIATE_TEST_SUITE_P(HostileContents, HTHostileContentBootTest, testing::ValuesIn(hostileContents()), TSParamName());

namespace {

// A signal at one of the lines the boot writes on its way, on the demo phone or on one whose boot
// a bundle with a huge icon named many times would hold up.
struct TerminationPoint {
    std::string name;
    bool slow;
    const char* point;
    int signalNumber;
};

std::vector<TerminationPoint> terminationPoints()
{
    std::vector<TerminationPoint> points;
    for (const bool slow : {false, true})
        for (const char* point : {"Migrating after a system update", "Installed apps did change.", "Home screen laid out",
                                  kRunningOnTheDevice})
            for (const int signalNumber : {SIGTERM, SIGINT})
                points.push_back({std::string(slow ? "slow device" : "demo phone") + " at " + point +
                                      (signalNumber == SIGTERM ? " SIGTERM" : " SIGINT"),
                                  slow, point, signalNumber});
    return points;
}

class HTTerminationBootTest : public HTHostileDeviceBootTest, public testing::WithParamInterface<TerminationPoint> {};

} // namespace

// SIGTERM and SIGINT end the shell within a bound at any point of its boot, however slow the
// device makes it.
TEST_P(HTTerminationBootTest, EndsTheBootWithinABound)
{
    const TerminationPoint& c = GetParam();
    if (c.slow) {
        std::string names;
        for (int index = 0; index < 300; ++index)
            names += "<string>Huge.png</string>";
        const FNData png = GXImage::imageWithPixelSize(4096, 4096)->pngData();
        writeFile(device_ / "Applications/Hostile.app/Info.plist",
                  bundleInfo("com.example.hostile", "<key>FCBundleIconFiles</key><array>" + names + "</array>"));
        writeFile(device_ / "Applications/Hostile.app/Huge.png", std::string(png.begin(), png.end()));
    }
    const auto before = filesUnder(device_ / "System");
    auto shell = startShell(device_);
    ASSERT_TRUE(shell->waitForLine(c.point, kBootBound)) << tail(shell->output());
    shell->sendSignal(c.signalNumber);
    const std::optional<int> status = shell->waitForExit(kEndBound);
    ASSERT_TRUE(status) << tail(shell->output());
    EXPECT_TRUE(WIFEXITED(*status) || WTERMSIG(*status) == c.signalNumber) << *status << "\n" << tail(shell->output());
    EXPECT_EQ(filesUnder(device_ / "System"), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, HTTerminationBootTest, testing::ValuesIn(terminationPoints()), TSParamName());

// Saved files of a device that has booted before: damaged, unreadable, out of range or on a full
// disk. Each hostile boot keeps every file the device held (or sets a bad one aside whole).
namespace {

constexpr const char* kPreferences = "home/Library/Preferences";
constexpr const char* kShellDefaultsOnDevice = "home/Library/Preferences/com.varnel.hearth.plist";
constexpr const char* kLayout = "home/Library/Hearth/IconState.plist";
constexpr const char* kSettingsArchives = "home/Library/SettingsArchives";

std::string binaryPlist(const FNValue& value)
{
    const auto data = FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

std::optional<FNValue> readPlist(const std::string& text)
{
    return FNPropertyListSerialization::propertyListWithData(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<FNValue> readPlist(const fs::path& path)
{
    return readPlist(readFile(path));
}

// The defaults without their one-shot keys: the settings migration flag, the relaunch request and
// the restart marks.
std::string withoutOneShotKeys(const std::string& contents)
{
    std::optional<FNValue> defaults = readPlist(contents);
    if (!defaults || !defaults->isDictionary())
        return contents;
    for (const char* key : {"HTPrototypeSettingsNeedsMigration", "RelaunchReason", "URLToRelaunchToAfterBoot",
                            "RestartForLanguageChanged", "RestartForLanguageSetup", "RestartForLanguageWhileLocked"})
        defaults->remove(key);
    return binaryPlist(*defaults);
}

class HTHostileSavedFilesBootTest : public HTHostileDeviceBootTest {
public:
    void SetUp() override
    {
        HTHostileDeviceBootTest::SetUp();
        // Booted twice, so the layout, the defaults and their previous copies are the shell's own.
        for (int boot = 0; boot < 2; ++boot)
            ASSERT_TRUE(bootAndTerminate(device_).booted);
        ASSERT_TRUE(fs::exists(device_ / kLayout));
        ASSERT_TRUE(fs::exists(device_ / (std::string(kShellDefaultsOnDevice) + ".previous")));
        // Tuned settings, and the archive an earlier migration kept (in text form, so a rewrite shows).
        const FNValue settings = FNValue::dictionary({{"class", "HTRootSettings"}, {"settings", FNValue::dictionary()}});
        writeFile(device_ / kSettingsArchives / "RootSettings", plist("<dict><key>class</key><string>HTRootSettings</string>"
                                                                      "<key>settings</key><dict/></dict>"));
        writeFile(device_ / kSettingsArchives / "RootSettings.previous", binaryPlist(settings));
        // That migration is done; one more boot settles the defaults and their previous copy.
        for (const std::string& name : {std::string(kShellDefaultsOnDevice), std::string(kShellDefaultsOnDevice) + ".previous"}) {
            std::optional<FNValue> defaults = readPlist(device_ / name);
            ASSERT_TRUE(defaults);
            defaults->set("HTPrototypeSettingsNeedsMigration", false);
            writeFile(device_ / name, binaryPlist(*defaults));
        }
        ASSERT_TRUE(bootAndTerminate(device_).booted);
        // As after an edit saved the same layout again: its previous copy is the last good one.
        fs::copy_file(device_ / kLayout, device_ / (std::string(kLayout) + ".previous"));
        booted_ = scratch_ / "booted";
        fs::copy(device_, booted_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }

    // Back to the booted device, then the shell's defaults changed by the edit.
    void restore()
    {
        fs::remove_all(device_);
        fs::copy(booted_, device_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    void editShellDefaults(const std::function<void(FNValue&)>& edit)
    {
        std::optional<FNValue> defaults = readPlist(device_ / kShellDefaultsOnDevice);
        ASSERT_TRUE(defaults);
        edit(*defaults);
        writeFile(device_ / kShellDefaultsOnDevice, binaryPlist(*defaults));
    }

    // Boots the device as it is now and checks it ran, ended cleanly and lost nothing it held (a
    // layout the boot saved again keeps every name and installed identifier it held).
    ShellRun bootAndExpectNothingLost()
    {
        const auto before = filesUnder(device_);
        ShellRun run = bootAndTerminate(device_);
        EXPECT_TRUE(run.booted) << run.log.substr(run.log.size() > 4000 ? run.log.size() - 4000 : 0);
        EXPECT_EQ(run.exitStatus, 0);
        const auto after = filesUnder(device_);
        for (const auto& [path, contents] : before) {
            // A boot starts with an empty temporary directory; the application information cache and
            // the data stores' index are made again from the files they stand for (a copied device's
            // files are new files).
            if (path.starts_with("tmp/") || path.starts_with("home/Library/Caches/com.varnel.stagehand.applicationlibrary/") ||
                path.starts_with("home/Library/Caches/com.varnel.keelson.applicationdatastore/"))
                continue;
            auto found = after.find(path);
            bool kept = found != after.end() && found->second == contents;
            if (!kept && found != after.end() && path == kShellDefaultsOnDevice)
                kept = keepsEveryValue(contents, found->second);
            if (!kept && found != after.end() && path == kLayout)
                kept = keepsTheLayout(contents, found->second, installedIdentifiers(device_));
            // A copy that came back with spent one-shot keys is followed by one with them spent.
            if (!kept && found != after.end() && path == std::string(kShellDefaultsOnDevice) + ".previous")
                kept = keepsEveryValue(withoutOneShotKeys(contents), withoutOneShotKeys(found->second));
            for (const auto& [otherPath, otherContents] : after)
                kept = kept || (otherPath.starts_with(path + ".corrupt") && otherContents == contents);
            EXPECT_TRUE(kept) << path << "\n" << (readPlist(contents) ? readPlist(contents)->description() : std::string()) << "\n"
                              << (found != after.end() && readPlist(found->second) ? readPlist(found->second)->description() : std::string());
        }
        return run;
    }

    fs::path booted_;
};

} // namespace

// Damaged, unreadable and out-of-range saved files: each boot logs what it found, keeps the user's
// layout, settings and setup, and loses nothing.
TEST_F(HTHostileSavedFilesBootTest, DamagedSavedFilesLoseNothing)
{
    const FNValue layout = *readPlist(device_ / kLayout);
    struct Case {
        const char* name;
        std::function<void(HTHostileSavedFilesBootTest&)> make;
        std::vector<const char*> logged;
        // The layout the boot must show: the previous good one when the current file is bad.
        const char* shownFrom;
    };
    const Case cases[] = {
        {"a layout of the wrong shape",
         [](HTHostileSavedFilesBootTest& t) {
             writeFile(t.device_ / kLayout, plist("<dict><key>iconLists</key><integer>7</integer></dict>"));
         },
         {"IconState.plist is corrupt and was moved to"}, "IconState.plist.previous"},
        {"an empty layout dictionary",
         [](HTHostileSavedFilesBootTest& t) { writeFile(t.device_ / kLayout, plist("<dict/>")); },
         {"IconState.plist is corrupt and was moved to"}, "IconState.plist.previous"},
        {"a folder in place of the desired layout",
         [](HTHostileSavedFilesBootTest& t) {
             writeFile(t.device_ / "home/Library/Hearth/DesiredIconState.plist/x/kept", "kept");
         },
         {"DesiredIconState.plist cannot be read and is left as it is"}, "IconState.plist"},
        {"a desired layout of the wrong shape",
         [](HTHostileSavedFilesBootTest& t) {
             writeFile(t.device_ / "home/Library/Hearth/DesiredIconState.plist",
                       plist("<dict><key>iconLists</key><integer>7</integer></dict>"));
         },
         {"DesiredIconState.plist is corrupt and was moved to"}, "IconState.plist"},
        {"a legacy layout default that is no layout",
         [](HTHostileSavedFilesBootTest& t) {
             t.editShellDefaults([](FNValue& defaults) { defaults.set("iconState", FNValue::dictionary({{"iconLists", 7}})); });
         },
         {"is no layout and is left as it is"}, "IconState.plist"},
        {"defaults numbers out of range",
         [](HTHostileSavedFilesBootTest& t) {
             t.editShellDefaults([](FNValue& defaults) {
                 defaults.set("HTMaxIconListCount", std::int64_t(1) << 32);
                 defaults.set("HTLastLockedOrientation", (std::int64_t(1) << 32) + 1);
                 defaults.set("HTMinimumLockscreenIdleTime", -5.0);
                 defaults.set("HTStatusBarLogLevel", "loud");
                 defaults.set("HTStandbyTime", -1);
                 defaults.set("HTBatteryUsageTime", 10);
             });
         },
         {"The default HTMaxIconListCount holds 4294967296",
          "Ignoring the stored locked orientation 4294967297, which is no orientation (the default HTLastLockedOrientation)",
          "The default HTMinimumLockscreenIdleTime holds -5", "The default HTStatusBarLogLevel holds loud",
          "(the defaults HTStandbyTime -1 and HTBatteryUsageTime 10) are no times"},
         "IconState.plist"},
        {"damaged shell defaults whose previous copy asks for a relaunch",
         [](HTHostileSavedFilesBootTest& t) {
             std::optional<FNValue> older = readPlist(t.device_ / (std::string(kShellDefaultsOnDevice) + ".previous"));
             ASSERT_TRUE(older);
             older->set("RelaunchReason", "LanguageChange");
             older->set("URLToRelaunchToAfterBoot", "prefs:root=General");
             for (const char* mark : {"RestartForLanguageChanged", "RestartForLanguageSetup", "RestartForLanguageWhileLocked"})
                 older->set(mark, true);
             writeFile(t.device_ / (std::string(kShellDefaultsOnDevice) + ".previous"), binaryPlist(*older));
             writeFile(t.device_ / kShellDefaultsOnDevice, "garbage");
         },
         {"they are spent, not honoured: RelaunchReason, URLToRelaunchToAfterBoot, RestartForLanguageChanged, "
          "RestartForLanguageSetup, RestartForLanguageWhileLocked"},
         "IconState.plist"},
        {"the preferences folder a link out of the device",
         [](HTHostileSavedFilesBootTest& t) { t.plantLink("/home/Library/Preferences", t.outside_ / "folder"); },
         {"Refused the device path /home/Library/Preferences/", "Boot destination: lock screen"}, "IconState.plist"},
        {"damaged shell defaults whose previous copy asks for a migration",
         [](HTHostileSavedFilesBootTest& t) {
             std::optional<FNValue> older = readPlist(t.device_ / (std::string(kShellDefaultsOnDevice) + ".previous"));
             ASSERT_TRUE(older);
             older->set("HTPrototypeSettingsNeedsMigration", true);
             writeFile(t.device_ / (std::string(kShellDefaultsOnDevice) + ".previous"), binaryPlist(*older));
             writeFile(t.device_ / kShellDefaultsOnDevice, "garbage");
         },
         {"The settings migration flag comes from an older copy of the defaults"}, "IconState.plist"},
        {"unreadable shell defaults",
         [](HTHostileSavedFilesBootTest& t) {
             fs::remove(t.device_ / kShellDefaultsOnDevice);
             writeFile(t.device_ / kShellDefaultsOnDevice / "x", "kept");
         },
         {"com.varnel.hearth.plist cannot be read and is left as it is"}, "IconState.plist"},
        {"a damaged setup record",
         [](HTHostileSavedFilesBootTest& t) {
             writeFile(t.device_ / kPreferences / "com.varnel.mauvelsteward.plist", "garbage");
         },
         {"Boot destination: lock screen"}, "IconState.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore();
        c.make(*this);
        const std::optional<FNValue> expected = readPlist(device_ / "home/Library/Hearth" / c.shownFrom);
        const ShellRun run = bootAndExpectNothingLost();
        for (const char* line : c.logged) {
            EXPECT_NE(run.log.find(line), std::string::npos) << line << "\n" << run.log.substr(0, 6000);
        }
        EXPECT_EQ(run.log.find("Boot destination: setup"), std::string::npos);
        EXPECT_EQ(run.log.find("Boot destination: relaunch URL"), std::string::npos);
        // A one-shot key of the defaults is never left for a later boot to honour.
        if (const std::optional<FNValue> defaults = fs::is_regular_file(device_ / kShellDefaultsOnDevice)
                                                         ? readPlist(device_ / kShellDefaultsOnDevice)
                                                         : std::nullopt) {
            for (const char* key : {"RelaunchReason", "URLToRelaunchToAfterBoot"})
                EXPECT_TRUE((*defaults)[key].isNull()) << key;
            for (const char* key : {"RestartForLanguageChanged", "RestartForLanguageSetup", "RestartForLanguageWhileLocked"})
                EXPECT_FALSE((*defaults)[key].boolValue()) << key;
        }
        // What is on screen is the user's layout: the current file, once the boot saved it, holds it.
        ASSERT_TRUE(expected);
        if (const std::optional<FNValue> now = readPlist(device_ / kLayout)) {
            EXPECT_EQ(*now, *expected) << now->description();
        }
        EXPECT_EQ(*expected, layout);
    }
}

// A device description that cannot be read says nothing of the system the device runs: the boot
// records no version from it, and the next good boot finds the record as it was and starts no
// update migration (which would drop the update's saved state). A record a damaged boot left
// without its build is no version either.
TEST_F(HTHostileSavedFilesBootTest, DamagedDeviceDescriptionRecordsNoVersion)
{
    constexpr const char* kDescription = "device.plist";
    const FNValue state = FNValue::dictionary({{"HTSoftwareUpdateAlertFlow", 0}});
    editShellDefaults([&](FNValue& defaults) { defaults.set("HTSoftwareUpdateState", state); });
    fs::remove_all(booted_);
    fs::copy(device_, booted_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::string recorded = (*readPlist(device_ / kShellDefaultsOnDevice))["HTSoftwareUpdateLastOSVersion"].stringValue();
    ASSERT_FALSE(recorded.empty());
    ASSERT_FALSE(recorded.ends_with(":"));
    std::string deep;
    for (int level = 0; level < 2000; ++level)
        deep = "<array>" + deep + "</array>";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const auto text = [](std::string contents) { return [contents](const fs::path& file) { writeFile(file, contents); }; };
    const Case cases[] = {
        {"empty", text("")},
        {"truncated", [](const fs::path& file) { writeFile(file, readFile(file).substr(0, 200)); }},
        {"wrong-rooted", text(plist("<array><string>13A297</string></array>"))},
        {"garbage", text("garbage")},
        {"binary garbage", text(std::string("bplist00\xff\x01\x02\x03\x04\x05\x06\x07\x08\x09", 18))},
        {"too deep", text(plist(deep))},
        {"a FIFO", [](const fs::path& file) { fs::remove(file); ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a directory", [](const fs::path& file) { fs::remove(file); fs::create_directories(file / "x"); }},
        {"a link out of the device", [this](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink(outside_ / "file.plist", file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore();
        c.make(device_ / kDescription);
        const ShellRun damaged = bootAndExpectNothingLost();
        EXPECT_NE(damaged.log.find("Not checking for a new OS version at startup"), std::string::npos) << tail(damaged.log);
        // The description comes back: the record found is the one the damaged boot left.
        fs::remove_all(device_ / kDescription);
        fs::copy_file(booted_ / kDescription, device_ / kDescription);
        bootAndExpectNothingLost();
        const std::optional<FNValue> defaults = readPlist(device_ / kShellDefaultsOnDevice);
        ASSERT_TRUE(defaults);
        EXPECT_EQ((*defaults)["HTSoftwareUpdateLastOSVersion"], FNValue(recorded));
        EXPECT_EQ((*defaults)["HTSoftwareUpdateState"], state);
    }

    SCOPED_TRACE("a record without its build");
    restore();
    editShellDefaults([](FNValue& defaults) { defaults.set("HTSoftwareUpdateLastOSVersion", ":"); });
    const ShellRun run = bootAndTerminate(device_);
    EXPECT_TRUE(run.booted);
    EXPECT_NE(run.log.find("names no build; " + recorded + " is recorded without migrating"), std::string::npos) << tail(run.log);
    const std::optional<FNValue> defaults = readPlist(device_ / kShellDefaultsOnDevice);
    ASSERT_TRUE(defaults);
    EXPECT_EQ((*defaults)["HTSoftwareUpdateLastOSVersion"], FNValue(recorded));
    EXPECT_EQ((*defaults)["HTSoftwareUpdateState"], state);
}

// Cells of the wrong kind in a saved layout (with no previous copy to fall back on) cost only
// themselves: each is logged, every good cell stays where it was, names not yet installed wait in
// the desired layout, and the file as it came is kept. Cells no page has room for (past a page,
// past the dock, past the page limit) go on to further pages: nothing arranged is lost.
TEST_F(HTHostileSavedFilesBootTest, LayoutCellsOfTheWrongKindOrPastTheirPageLoseNothing)
{
    // The folder of these cases holds an application its page then lacks.
    const FNValue layout = *readPlist(device_ / kLayout);
    FNValue::Array pages;
    for (const FNValue& page : *layout["iconLists"].asArray()) {
        FNValue::Array cells;
        for (const FNValue& cell : *page.asArray())
            if (cell != FNValue("com.varnel.notes"))
                cells.push_back(cell);
        pages.emplace_back(std::move(cells));
    }
    const FNValue::Array dock = *layout["buttonBar"].asArray();
    const auto with = [](FNValue::Array cells, std::size_t at, FNValue cell) {
        cells.insert(cells.begin() + std::ptrdiff_t(std::min(at, cells.size())), std::move(cell));
        return FNValue(std::move(cells));
    };
    const auto pagesWith = [&](std::size_t page, std::size_t at, FNValue cell) {
        FNValue::Array all = pages;
        all[page] = with(*pages[page].asArray(), at, std::move(cell));
        return FNValue(std::move(all));
    };
    const FNValue unknown("com.example.notyetinstalled");
    const FNValue folder = FNValue::dictionary({{"displayName", "Kept"},
                                                {"listType", "folder"},
                                                {"iconLists", FNValue::array({FNValue::array({"com.varnel.notes"})})}});
    std::vector<std::string> fillers;
    for (int index = 0; index < 15 * 24; ++index)
        fillers.push_back(FNFormat("com.example.filler%d", index));
    struct Case {
        const char* name;
        FNValue stored;
        std::vector<const char*> logged;
        // The strings the layout shown must hold: what the user arranged.
        std::vector<std::string> kept;
        bool fillersInstalled = false;
        bool mended = true;
    };
    FNValue::Array full;
    for (int page = 0; page < 15; ++page) {
        FNValue::Array cells;
        for (int index = 0; index < 24; ++index)
            cells.emplace_back(fillers[std::size_t(page * 24 + index)]);
        full.emplace_back(std::move(cells));
    }
    full.back() = with(*full.back().asArray(), 24, folder);
    const Case cases[] = {
        {"a number among the cells",
         FNValue::dictionary({{"iconLists", pagesWith(0, 3, FNValue(42))}, {"buttonBar", with(dock, 9, unknown)}}),
         {"holds a cell that is neither an identifier nor a folder: 42; it is dropped"},
         {"com.example.notyetinstalled"}},
        {"an empty dictionary in the dock",
         FNValue::dictionary({{"iconLists", pagesWith(1, 0, unknown)}, {"buttonBar", with(dock, 1, FNValue::dictionary())}}),
         {"holds a cell that is neither an identifier nor a folder: {}; it is dropped"},
         {"com.example.notyetinstalled"}},
        {"a folder past the dock's room",
         FNValue::dictionary({{"iconLists", FNValue(pages)}, {"buttonBar", with(dock, 9, folder)}}), {}, {"Kept"}, false, false},
        {"a folder past the last page's room",
         FNValue::dictionary({{"iconLists", FNValue(full)}, {"buttonBar", FNValue(dock)}}),
         {"overflow list exceeds the maxListCount of the folder"}, {"Kept", "com.varnel.notes"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore();
        if (c.fillersInstalled)
            for (const std::string& filler : fillers)
                writeFile(device_ / "Applications" / (filler + ".app/Info.plist"), bundleInfo(filler, ""));
        fs::remove(device_ / (std::string(kLayout) + ".previous"));
        const std::string stored = binaryPlist(c.stored);
        writeFile(device_ / kLayout, stored);
        const ShellRun run = bootAndExpectNothingLost();
        for (const char* line : c.logged) {
            EXPECT_NE(run.log.find(line), std::string::npos) << line << "\n" << tail(run.log);
        }
        EXPECT_EQ(run.log.find("IconState.plist is corrupt"), std::string::npos) << tail(run.log);
        if (c.mended) {
            EXPECT_EQ(readFile(device_ / (std::string(kLayout) + ".corrupt")), stored);
        }
        // The layout shown holds every good cell of the stored one, and what the user arranged.
        const std::optional<FNValue> shown = readPlist(device_ / kLayout);
        EXPECT_TRUE(shown);
        if (!shown)
            continue;
        std::set<std::string> strings;
        collectStrings(*shown, strings);
        for (const std::string& identifier : installedIdentifiers(device_)) {
            EXPECT_TRUE(strings.contains(identifier) || identifier == "com.varnel.mauvelsteward") << identifier;
        }
        for (const std::string& text : c.kept) {
            if (text != "com.example.notyetinstalled") {
                EXPECT_TRUE(strings.contains(text)) << text;
            }
        }
        if (std::find(c.kept.begin(), c.kept.end(), "com.example.notyetinstalled") != c.kept.end()) {
            const std::optional<FNValue> desired = readPlist(device_ / "home/Library/Hearth/DesiredIconState.plist");
            std::set<std::string> waiting;
            if (desired)
                collectStrings(*desired, waiting);
            EXPECT_TRUE(waiting.contains("com.example.notyetinstalled"));
        }
    }
}

// A full disk (a small file system for the home, filled up): every write of the boot fails, and
// nothing the device held changes.
TEST_F(HTHostileSavedFilesBootTest, FullDiskLosesNothing)
{
    const fs::path home = device_ / "home";
    const fs::path kept = scratch_ / "home";
    fs::rename(home, kept);
    fs::create_directories(home);
    if (::mount("tmpfs", home.c_str(), "tmpfs", 0, "size=2m") != 0) {
        fs::rename(kept, home);
        GTEST_SKIP() << "no file system can be mounted here: " << std::strerror(errno);
    }
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{home};
    fs::copy(kept, home, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // A store with a previous copy writes over it, which needs no room: without them, every write
    // of this boot needs room.
    std::vector<fs::path> previousCopies;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        if (entry.path().extension() == ".previous")
            previousCopies.push_back(entry.path());
    for (const fs::path& path : previousCopies)
        fs::remove(path);
    // This boot has to write: a relaunch reason it spends, and a layout short of one application.
    editShellDefaults([](FNValue& defaults) { defaults.set("RelaunchReason", "hostile"); });
    std::optional<FNValue> layout = readPlist(device_ / kLayout);
    ASSERT_TRUE(layout && (*layout)["buttonBar"].asArray());
    FNValue::Array dock = *(*layout)["buttonBar"].asArray();
    dock.pop_back();
    layout->set("buttonBar", FNValue(dock));
    writeFile(device_ / kLayout, binaryPlist(*layout));
    // Fills what is left, so the next block any write asks for is refused.
    {
        std::ofstream filler(home / "filler", std::fstream::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())))
            ;
    }
    const ShellRun run = bootAndExpectNothingLost();
    EXPECT_NE(run.log.find("cannot be written"), std::string::npos) << run.log.substr(0, 6000);
    EXPECT_TRUE(fs::exists(device_ / kShellDefaultsOnDevice));
    EXPECT_TRUE(fs::exists(device_ / kSettingsArchives / "RootSettings"));
}
