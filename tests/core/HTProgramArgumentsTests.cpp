#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// The real binary's answer to its command line, before any device is touched.
class HTProgramArgumentsTest : public testing::Test {
protected:
    static std::string hearth() { return TSBinaryDirectory() + "/hearth"; }
};

// Asking for help prints the usage on standard output and succeeds, wherever it stands.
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

} // namespace
