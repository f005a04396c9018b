#include "foundation/FNTemporaryDevice.h"
#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"
#include "stagehand/SHDeviceLaunch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The real binary's answer to its command line, before any device is touched.
class HTProgramArgumentsTest : public testing::Test {
protected:
    static std::string hearth() { return TSBinaryDirectory() + "/hearth"; }
};

// Asking for help prints the usage on standard output and succeeds, wherever it stands; the help
// says what each option does, where the demo devices' copies live, what a device directory holds,
// and which keys and mouse buttons the window answers.
TEST_F(HTProgramArgumentsTest, HelpPrintsUsageAndSucceeds)
{
    for (const char* line : {" --help", " -h", " --verbose --help"}) {
        SCOPED_TRACE(line);
        FILE* pipe = popen((hearth() + line + " 2>/dev/null").c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string out;
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe))
            out += buffer.data();
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(out.rfind("usage: hearth ", 0), 0u) << out;
        for (const char* said : {"--device DIR", "device.plist", "Applications/<name>.app", "--demo NAME", "--state DIR",
                                 "~/.local/state/hearth", "--log-file FILE", "the terminal keeps showing it", "--verbose",
                                 "--no-window", "DISPLAY", "key H", "key L", "key Up", "key Down", "key R",
                                 "right mouse button"})
            EXPECT_NE(out.find(said), std::string::npos) << said << "\n" << out;
    }
}

// An argument it does not know is named, followed by the usage, and the exit status is 2.
TEST_F(HTProgramArgumentsTest, UnknownArgumentPrintsUsageAndFails)
{
    TSChildProcess::Options options;
    options.binary = hearth();
    options.arguments = std::vector<std::string>{options.binary, "--hlep"};
    auto process = TSChildProcess::start(options);
    ASSERT_TRUE(process->waitForLine("usage: hearth "));
    const auto status = process->waitForExit();
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
    EXPECT_NE(process->output().find("unknown argument --hlep"), std::string::npos);
}

// What a person reads on the terminal when the real binary boots a device headless and is ended:
// plain lines only at the default level, the internals with --verbose.
struct HTTerminalBoot {
    const char* device;
    const char* homeScreen;
};

class HTTerminalOutputTest : public HTProgramArgumentsTest, public testing::WithParamInterface<HTTerminalBoot> {
protected:
    // The lines of one boot to the lock screen, ended by SIGTERM.
    std::vector<std::string> boot(bool verbose)
    {
        FNTemporaryDevice device(TSDemoDevicePath(GetParam().device));
        EXPECT_TRUE(SHInstallBuiltPlugins(device.root()));
        TSChildProcess::Options options;
        options.binary = hearth();
        options.arguments = std::vector<std::string>{options.binary, "--device", device.root()};
        if (verbose)
            options.arguments->push_back("--verbose");
        options.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
        auto process = TSChildProcess::start(options);
        EXPECT_TRUE(process->waitForLine("In front: the lock screen", 60)) << process->output();
        process->sendSignal(SIGTERM);
        const auto status = process->waitForExit(60);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << process->output();
        std::vector<std::string> lines;
        std::istringstream output(process->output());
        for (std::string line; std::getline(output, line);)
            lines.push_back(line);
        return lines;
    }
    static bool holds(const std::vector<std::string>& lines, const std::string& text)
    {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_P(HTTerminalOutputTest, BootSaysWhatHappensInPlainWords)
{
    const auto lines = boot(false);
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    for (const std::string& said : {std::string("Hearth is running on the device at "), std::string(GetParam().homeScreen),
                                   std::string("Boot destination: lock screen"), std::string("Locking the device"),
                                   std::string("In front: the lock screen")})
        EXPECT_TRUE(holds(lines, said)) << said << "\n" << all;
    // Method names, object addresses, class names and the Parts' debugging notes stay out.
    const std::regex internal(R"(-\[|\+\[|0x[0-9a-fA-F]{4,}|\*\*\*|MATCH - |conforming principal class|\b(HT|SH|PW|LY|KLS|FN)[A-Z][a-z]\w*)");
    for (const auto& line : lines)
        EXPECT_FALSE(std::regex_search(line, internal)) << line;
}

TEST_P(HTTerminalOutputTest, VerboseAddsTheInternals)
{
    const auto lines = boot(true);
    EXPECT_TRUE(holds(lines, "*** Get BRICK MODE = 0"));
    EXPECT_TRUE(holds(lines, "-[HTLockScreenManager lockUIFromSource:withOptions:]"));
    EXPECT_TRUE(holds(lines, "In front: the lock screen"));
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTTerminalOutputTest,
                         testing::Values(HTTerminalBoot{"demo-phone", "Home screen laid out: 16 icons on 2 pages, 4 in the dock"},
                                         HTTerminalBoot{"demo-tablet", "Home screen laid out: 14 icons on 1 page, 6 in the dock"}),
                         [](const testing::TestParamInfo<HTTerminalBoot>& info) {
                             return std::string(info.param.device) == "demo-phone" ? "Phone" : "Tablet";
                         });

} // namespace
