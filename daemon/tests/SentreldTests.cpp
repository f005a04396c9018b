#include "eventstreams/ESEventStreamDirectory.h"
#include "foundation/FNTemporaryDevice.h"
#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kNotificationStream = "com.varnel.notifyd.matching";
constexpr const char* kDistributedNotificationStream = "com.varnel.distnoted.matching";
constexpr const char* kManagedStream = "com.varnel.sentrel.managed";
constexpr const char* kDaemonReady = "sentrel: evaluator active on";
constexpr const char* kHelperReady = "sentrel: helper launchpad published";

std::string table(std::uint64_t received, std::uint64_t sent)
{
    return "Inter-|   Receive |  Transmit\n face |bytes packets errs drop fifo frame compressed multicast|bytes\n"
           "    lo: 50 1 0 0 0 0 0 0 50 1 0 0 0 0 0 0\n"
           "  eth0: "
           + std::to_string(received) + " 10 0 0 0 0 0 0 " + std::to_string(sent) + " 5 0 0 0 0 0 0\n";
}

// A private world per test: the stream directory, the framework's directory and a network-device
// table the test controls. The interval is an hour, so only the test makes the daemon evaluate.
class SentreldTest : public testing::Test {
protected:
    void SetUp() override { writeTable(1000, 500); }

    void writeTable(std::uint64_t received, std::uint64_t sent) const { device_.write("/net-dev", table(received, sent)); }

    std::map<std::string, std::string> environment() const
    {
        return {{"HEARTH_EVENT_STREAMS", root_ + "/streams"},
                {"SENTREL_DIRECTORY", root_ + "/sentrel"},
                {"SENTREL_NETWORK_DEVICES", root_ + "/net-dev"},
                {"SENTREL_SAMPLE_INTERVAL", "3600"}};
    }

    // The real binary, with argv[0] set to the program path, or with no arguments at all.
    TSChildProcess::Options options(const std::optional<std::string>& programPath,
                                    std::map<std::string, std::string> extra = {}) const
    {
        TSChildProcess::Options options;
        options.binary = TSBinaryDirectory() + "/daemon/sentreld";
        if (programPath)
            options.arguments = std::vector<std::string>{*programPath};
        options.environment = environment();
        for (auto& [name, value] : extra)
            options.environment[name] = value;
        return options;
    }
    std::unique_ptr<TSChildProcess> start(const std::optional<std::string>& programPath,
                                          std::map<std::string, std::string> extra = {}) const
    {
        return TSChildProcess::start(options(programPath, std::move(extra)));
    }

    ESEventStreamDirectory streams() const { return ESEventStreamDirectory(root_ + "/streams"); }
    std::string file(const std::string& name) const { return device_.read("/sentrel/" + name); }

    static void expectExitedCleanly(const std::optional<int>& status, const TSChildProcess& process)
    {
        ASSERT_TRUE(status) << process.output();
        EXPECT_TRUE(WIFEXITED(*status)) << process.output();
        EXPECT_EQ(WEXITSTATUS(*status), 0) << process.output();
    }

    FNTemporaryDevice device_;
    const std::string root_ = device_.root();
};

} // namespace

// The mode follows the program path alone: exactly the helper path's length is compared, so a
// longer path that starts with it is the helper, and no path or any other path is the daemon. Only
// the daemon subscribes to the event streams; both then end cleanly on SIGTERM.
TEST_F(SentreldTest, ModeFollowsTheProgramPath)
{
    const struct {
        std::optional<std::string> programPath;
        bool helper;
    } cases[] = {
        {std::nullopt, false},
        {"/usr/sbin/sentreld", false},
        {"sentreld-helper", false},
        {"/usr/libexec/sentreld-helpe", false},
        {"/usr/libexec/sentreld", false},
        {"/usr/libexec/sentreld-helper", true},
        {"/usr/libexec/sentreld-helper.debug", true},
        {"/usr/libexec/sentreld-helper/../../bin/other", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programPath.value_or("(no arguments)"));
        auto process = start(c.programPath);
        ASSERT_TRUE(process->waitForLine(c.helper ? kHelperReady : kDaemonReady)) << process->output();
        EXPECT_NE(process->output().find(c.helper ? "logging configured for the helper"
                                                  : "logging configured for the daemon"),
                  std::string::npos);
        const std::vector<pid_t> subscribed = c.helper ? std::vector<pid_t>() : std::vector<pid_t>{process->pid()};
        for (const char* stream : {kNotificationStream, kDistributedNotificationStream, kManagedStream})
            EXPECT_EQ(streams().subscribers(stream), subscribed) << stream;

        process->sendSignal(SIGTERM);
        expectExitedCleanly(process->waitForExit(), *process);
        EXPECT_TRUE(streams().subscribers(kNotificationStream).empty());
    }
}

// --help answers with the usage (on standard output, which is not watched here); any other
// argument is refused with it on standard error; neither starts the daemon.
TEST_F(SentreldTest, HelpAndUnknownArgumentsStartNothing)
{
    const struct {
        const char* argument;
        int status;
        const char* said;
    } cases[] = {
        {"--help", 0, nullptr},
        {"-h", 0, nullptr},
        {"--verbose", 2, "sentreld: unknown argument '--verbose'"},
        {"extra", 2, "sentreld: unknown argument 'extra'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        TSChildProcess::Options launch = options(std::string("/usr/sbin/sentreld"));
        launch.arguments->push_back(c.argument);
        auto process = TSChildProcess::start(launch);
        const auto status = process->waitForExit();
        ASSERT_TRUE(status) << process->output();
        ASSERT_TRUE(WIFEXITED(*status)) << process->output();
        EXPECT_EQ(WEXITSTATUS(*status), c.status);
        if (c.said) {
            EXPECT_NE(process->output().find(c.said), std::string::npos) << process->output();
            EXPECT_NE(process->output().find("usage: sentreld"), std::string::npos) << process->output();
        } else {
            EXPECT_EQ(process->output(), "");
        }
        EXPECT_EQ(process->output().find(kDaemonReady), std::string::npos);
        EXPECT_TRUE(streams().subscribers(kNotificationStream).empty());
    }
}

// Until the framework's logging has called back, SIGTERM keeps its default action and kills.
TEST_F(SentreldTest, TerminationBeforeTheContinuationKills)
{
    for (const char* programPath : {"/usr/sbin/sentreld", "/usr/libexec/sentreld-helper"}) {
        SCOPED_TRACE(programPath);
        auto process = start(std::string(programPath), {{"SENTREL_HOLD_LOGGING_COMPLETION_FOR_TESTING", "1"}});
        ASSERT_TRUE(process->waitForLine("holding the logging completion")) << process->output();
        EXPECT_TRUE(streams().subscribers(kNotificationStream).empty());

        process->sendSignal(SIGTERM);
        const auto status = process->waitForExit();
        ASSERT_TRUE(status) << process->output();
        ASSERT_TRUE(WIFSIGNALED(*status)) << process->output();
        EXPECT_EQ(WTERMSIG(*status), SIGTERM);
        EXPECT_EQ(process->output().find("shut down"), std::string::npos);
    }
}

// Once running, the daemon evaluates on request, and SIGTERM evaluates the last partial interval,
// shuts the framework down in its log and in its published summary, and exits with status 0.
TEST_F(SentreldTest, DaemonTerminationShutsTheFrameworkDown)
{
    auto process = start("/usr/sbin/sentreld");
    ASSERT_TRUE(process->waitForLine(kDaemonReady)) << process->output();

    writeTable(3000, 1500);
    EXPECT_EQ(streams().post(kManagedStream, "evaluate"), 1u);
    ASSERT_TRUE(process->waitForLine("in 2000 B (0 packets), out 1000 B (0 packets)")) << process->output();

    writeTable(3100, 1500);
    process->sendSignal(SIGTERM);
    expectExitedCleanly(process->waitForExit(), *process);

    const std::string log = file("sentreld.log");
    EXPECT_NE(log.find("sentrel: logging configured for the daemon"), std::string::npos) << log;
    EXPECT_NE(log.find("in 100 B"), std::string::npos) << log;
    EXPECT_NE(log.find("sentrel: shut down after 2 evaluations"), std::string::npos) << log;
    EXPECT_NE(file("analytics-portal").find("evaluations 2\nlast "), std::string::npos);
}

// The helper publishes its snapshot, and SIGTERM shuts it down in the helper's own log.
TEST_F(SentreldTest, HelperTerminationShutsTheFrameworkDown)
{
    auto process = start("/usr/libexec/sentreld-helper");
    ASSERT_TRUE(process->waitForLine(kHelperReady)) << process->output();
    EXPECT_NE(file("analytics-launchpad").find("interface eth0 in 1000 10 out 500 5\n"), std::string::npos);

    process->sendSignal(SIGTERM);
    expectExitedCleanly(process->waitForExit(), *process);
    const std::string log = file("sentreld-helper.log");
    EXPECT_NE(log.find("sentrel: logging configured for the helper"), std::string::npos) << log;
    EXPECT_NE(log.find("sentrel: shut down the helper"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(root_ + "/sentrel/sentreld.log"));
}

namespace {

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

// A reader of standard error that goes away does not end the daemon: the next log line still
// reaches the log file, and SIGTERM still shuts it down cleanly.
TEST_F(SentreldTest, SurvivesTheLossOfItsStandardErrorReader)
{
    auto process = start("/usr/sbin/sentreld");
    ASSERT_TRUE(process->waitForLine(kDaemonReady)) << process->output();
    process->closeOutput();

    writeTable(1500, 700);
    EXPECT_EQ(streams().post(kManagedStream, "evaluate"), 1u);
    EXPECT_TRUE(TSChildProcess::waitForFileText(root_ + "/sentrel/sentreld.log", "in 500 B")) << file("sentreld.log");
    process->sendSignal(SIGTERM);
    expectExitedCleanly(process->waitForExit(), *process);
    EXPECT_NE(file("sentreld.log").find("sentrel: shut down after 2 evaluations"), std::string::npos);
}

// However few descriptors are left, the daemon comes up; when its SIGTERM source cannot be made,
// SIGTERM stays ignored, so the SIGINT after it is what ends the process. Never an abort.
TEST_F(SentreldTest, WithoutDescriptorsForItsSignalSourceSigtermStaysIgnored)
{
    if (kTSAddressSanitizer)
        GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own and reports false errors without them";
    for (unsigned limit = 6; limit <= 12; ++limit) {
        SCOPED_TRACE(limit);
        auto options = this->options("/usr/sbin/sentreld", {{"SENTREL_DIRECTORY", ""}});
        options.fileDescriptorLimit = limit;
        auto process = TSChildProcess::start(options);
        ASSERT_TRUE(process->waitForLine("sentrel: evaluator active on")) << process->output();
        process->sendSignal(SIGTERM);
        process->sendSignal(SIGINT);
        const auto status = process->waitForExit();
        ASSERT_TRUE(status) << process->output();
        const bool shutDown = WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
        const bool interrupted = WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT;
        EXPECT_TRUE(shutDown || interrupted) << process->output();
    }
}

// Started with standard error closed, the daemon writes each line once into its log file.
TEST_F(SentreldTest, WithStandardErrorClosedEachLineGoesOnceIntoTheLog)
{
    auto options = this->options("/usr/sbin/sentreld");
    options.closeStandardError = true;
    auto process = TSChildProcess::start(options);
    ASSERT_TRUE(TSChildProcess::waitForFileText(root_ + "/sentrel/sentreld.log", kDaemonReady));
    process->sendSignal(SIGTERM);
    expectExitedCleanly(process->waitForExit(), *process);
    const std::string log = file("sentreld.log");
    EXPECT_EQ(occurrences(log, "sentrel: logging configured for the daemon"), 1u) << log;
    EXPECT_EQ(occurrences(log, kDaemonReady), 1u) << log;
    EXPECT_EQ(occurrences(log, "sentrel: shut down after"), 1u) << log;
}

// A network-device table path that is a FIFO nobody writes to is refused at once, in both modes,
// so the main queue stays free and SIGTERM is handled.
TEST_F(SentreldTest, AFifoForTheTableNeverBlocksTheMainQueue)
{
    std::filesystem::remove(root_ + "/net-dev");
    ASSERT_EQ(::mkfifo((root_ + "/net-dev").c_str(), 0600), 0);
    const struct {
        const char* programPath;
        const char* ready;
    } cases[] = {{"/usr/sbin/sentreld", "sentrel: evaluator active on"},
                 {"/usr/libexec/sentreld-helper", "sentrel: helper launchpad has no snapshot"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programPath);
        auto process = start(std::string(c.programPath));
        ASSERT_TRUE(process->waitForLine(c.ready)) << process->output();
        EXPECT_NE(process->output().find("net-dev is not a regular file; ignored"), std::string::npos);
        process->sendSignal(SIGTERM);
        expectExitedCleanly(process->waitForExit(), *process);
    }
}

// Stream folders planted as links to a folder outside the stream directory are refused: the daemon
// still comes up and ends cleanly, and makes no socket where the links lead.
TEST_F(SentreldTest, RefusesStreamFoldersPlantedAsLinks)
{
    const std::string outside = root_ + "/outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(root_ + "/streams");
    for (const char* stream : {kNotificationStream, kDistributedNotificationStream, kManagedStream})
        std::filesystem::create_directory_symlink(outside, root_ + "/streams/" + stream);
    auto process = start("/usr/sbin/sentreld");
    ASSERT_TRUE(process->waitForLine(kDaemonReady)) << process->output();
    EXPECT_NE(process->output().find("is not a folder of its own; refused"), std::string::npos) << process->output();
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    process->sendSignal(SIGTERM);
    expectExitedCleanly(process->waitForExit(), *process);
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}
