#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "sentrel/SRAnalyticsPortal.h"
#include "sentrel/SREvaluator.h"
#include "sentrel/SRFramework.h"
#include "sentrel/SRSummaryLogger.h"
#include "sentrel/Sentrel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// A framework of its own on a virtual clock, with a directory and a network-device table the test writes.
class SRFrameworkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("HEARTH_EVENT_STREAMS", (root_ + "/streams").c_str(), 1);
        settings_.directory = root_ + "/sentrel";
        settings_.networkDevicesPath = root_ + "/net-dev";
        settings_.sampleInterval = 10;
        writeTable(1000, 500);
    }
    void TearDown() override
    {
        FNRunLoopTesting::resetForTesting();
        FNLogSetFile("");
    }

    void writeTable(std::uint64_t received, std::uint64_t sent) const
    {
        device_.write("/net-dev", "Inter-| Receive | Transmit\n face |bytes|bytes\n  eth0: " + std::to_string(received)
                                      + " 4 0 0 0 0 0 0 " + std::to_string(sent) + " 2 0 0 0 0 0 0\n");
    }

    std::shared_ptr<SRFramework> configuredFramework(bool helper)
    {
        auto framework = std::make_shared<SRFramework>(settings_);
        framework->configureLogging(helper, [] {});
        return framework;
    }

    // A daemon-mode framework with a running evaluator and the given listeners.
    std::shared_ptr<SRFramework> runningDaemon(const FNValue* listenerOptions = nullptr)
    {
        auto framework = configuredFramework(false);
        framework->activateEvaluatorHandling(framework->configureEvaluatorHandling(0, 0));
        framework->initEvaluatorListening(listenerOptions);
        framework->initAnalyticsPortalListening(nullptr);
        FNRunLoopTesting::runUntilIdleForTesting();
        return framework;
    }

    std::string file(const std::string& name) const { return device_.read("/sentrel/" + name); }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    const std::string root_ = device_.root();
    SRSettings settings_;
};

} // namespace

// The daemon's path: the completion runs later on the main queue, the evaluator starts once set-up
// has returned, summarises every interval into the log and the portal, and shut-down summarises
// the partial interval, stops the timer and closes the log file.
TEST_F(SRFrameworkTest, DaemonRunsFromLoggingToShutDown)
{
    auto framework = std::make_shared<SRFramework>(settings_);
    bool continued = false;
    framework->configureLogging(false, [&] { continued = true; });
    EXPECT_FALSE(continued);
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_TRUE(continued);
    EXPECT_EQ(framework->logPath(), *settings_.directory + "/sentreld.log");

    auto evaluator = framework->configureEvaluatorHandling(0, 0);
    ASSERT_TRUE(evaluator);
    EXPECT_EQ(evaluator->interval(), 10);
    framework->activateEvaluatorHandling(evaluator);
    EXPECT_FALSE(evaluator->isActive());
    EXPECT_TRUE(framework->initEvaluatorListening(nullptr));
    EXPECT_TRUE(framework->initAnalyticsPortalListening(nullptr));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(evaluator->isActive());

    writeTable(3000, 1500);
    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_EQ(evaluator->evaluations(), 1u);
    EXPECT_NE(file("sentreld.log").find("sentrel: evaluated 10.0 s: 1 interface, in 2000 B (0 packets), out 1000 B"),
              std::string::npos);
    EXPECT_NE(file("analytics-portal").find("evaluations 1\nlast 10.0 s:"), std::string::npos);

    writeTable(3500, 1500);
    FNRunLoopTesting::advanceTimeForTesting(4);
    framework->shutdown();
    EXPECT_EQ(framework->stage(), SRFramework::Stage::ShutDown);
    EXPECT_FALSE(evaluator->isActive());
    const std::string log = file("sentreld.log");
    EXPECT_NE(log.find("sentrel: evaluated 4.0 s: 1 interface, in 500 B"), std::string::npos) << log;
    EXPECT_NE(log.find("sentrel: shut down after 2 evaluations"), std::string::npos) << log;

    FNLog("after the log was closed");
    FNRunLoopTesting::advanceTimeForTesting(30);
    EXPECT_EQ(evaluator->evaluations(), 2u);
    EXPECT_EQ(file("sentreld.log"), log);
    framework->shutdown();
}

// The helper's path: its own log, the launchpad snapshot once set-up has returned, its own shut-down line.
TEST_F(SRFrameworkTest, HelperPublishesItsLaunchpad)
{
    auto framework = configuredFramework(true);
    framework->configureAnalyticsLaunchpadForHelper();
    EXPECT_FALSE(std::filesystem::exists(*settings_.directory + "/analytics-launchpad"));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_NE(file("analytics-launchpad").find("\ninterface eth0 in 1000 4 out 500 2\n"), std::string::npos);
    framework->shutdown();
    const std::string log = file("sentreld-helper.log");
    EXPECT_NE(log.find("sentrel: logging configured for the helper, in "), std::string::npos) << log;
    EXPECT_NE(log.find("sentrel: helper launchpad published 1 interface in"), std::string::npos) << log;
    EXPECT_NE(log.find("sentrel: shut down the helper"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(*settings_.directory + "/sentreld.log"));
}

// Each operation belongs to one mode and one stage; out of them it is refused with the reason.
TEST_F(SRFrameworkTest, OperationsOutOfTheirModeAreRefused)
{
    FNLogCapture log;
    auto unconfigured = std::make_shared<SRFramework>(settings_);
    EXPECT_FALSE(unconfigured->configureEvaluatorHandling(0, 0));
    EXPECT_TRUE(log.contains("sentrel: evaluator set-up refused: the framework is not configured"));

    auto helper = configuredFramework(true);
    EXPECT_FALSE(helper->configureEvaluatorHandling(0, 0));
    EXPECT_FALSE(helper->initManagedEventListening(nullptr));
    EXPECT_TRUE(log.contains("sentrel: evaluator set-up refused: the framework is configured for the helper"));

    auto daemon = configuredFramework(false);
    daemon->configureAnalyticsLaunchpadForHelper();
    EXPECT_TRUE(log.contains("sentrel: launchpad set-up refused: the framework is configured for the daemon"));
    EXPECT_FALSE(daemon->initEvaluatorListening(nullptr));
    EXPECT_TRUE(log.contains("sentrel: evaluator listening refused: there is no evaluator"));
    bool completed = false;
    daemon->configureLogging(true, [&] { completed = true; });
    EXPECT_TRUE(log.contains("sentrel: logging is already configured"));

    const auto evaluator = daemon->configureEvaluatorHandling(0, 0);
    EXPECT_FALSE(daemon->configureEvaluatorHandling(0, 0));
    EXPECT_TRUE(log.contains("the evaluator exists already"));
    daemon->activateEvaluatorHandling(std::make_shared<SREvaluator>(settings_.networkDevicesPath, 1, false));
    EXPECT_TRUE(log.contains("the handle is not this framework's evaluator"));
    EXPECT_TRUE(daemon->initEvaluatorListening(nullptr));
    EXPECT_FALSE(daemon->initEvaluatorListening(nullptr));

    daemon->shutdown();
    EXPECT_FALSE(daemon->initAnalyticsPortalListening(nullptr));
    EXPECT_TRUE(log.contains("sentrel: analytics-portal listening refused: the framework is shut down"));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(completed);
    EXPECT_FALSE(evaluator->isActive());
}

// The evaluator's words: a non-zero interval in milliseconds wins over the setting, the loopback
// flag counts the loopback interface, and unknown flags are named in the log.
TEST_F(SRFrameworkTest, EvaluatorWordsSetIntervalAndFlags)
{
    FNLogCapture log;
    auto framework = configuredFramework(false);
    const auto evaluator = framework->configureEvaluatorHandling(2500, kSREvaluatorIncludesLoopback | 0x10);
    ASSERT_TRUE(evaluator);
    EXPECT_EQ(evaluator->interval(), 2.5);
    EXPECT_TRUE(evaluator->includesLoopback());
    EXPECT_TRUE(log.contains("sentrel: unknown evaluator flags 0x10 ignored"));
}

// Listener options: a quiet logger leaves idle intervals out, the portal publishes where it is
// told, and an option of the wrong type falls back to the default with a log line.
TEST_F(SRFrameworkTest, ListenerOptions)
{
    FNLogCapture log;
    auto framework = configuredFramework(false);
    framework->activateEvaluatorHandling(framework->configureEvaluatorHandling(0, 0));
    const FNValue quiet = FNValue::dictionary({{"quiet", true}});
    EXPECT_TRUE(framework->initEvaluatorListening(&quiet));
    const FNValue elsewhere = FNValue::dictionary({{"path", root_ + "/portal"}});
    EXPECT_TRUE(framework->initAnalyticsPortalListening(&elsewhere));
    FNRunLoopTesting::runUntilIdleForTesting();

    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_EQ(log.countContaining("sentrel: evaluated"), 0u);
    writeTable(1001, 500);
    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_EQ(log.countContaining("sentrel: evaluated"), 1u);
    EXPECT_NE(device_.read("/portal").find("evaluations 2\n"), std::string::npos);

    auto other = configuredFramework(false);
    other->configureEvaluatorHandling(0, 0);
    const FNValue wrong = FNValue::dictionary({{"quiet", "yes"}});
    EXPECT_TRUE(other->initEvaluatorListening(&wrong));
    EXPECT_FALSE(other->summaryLogger()->isQuiet());
    EXPECT_TRUE(log.contains("sentrel: option \"quiet\" has the wrong type; using the default"));
}

// Managed requests: "evaluate" evaluates at once while the evaluator runs; anything else is refused.
TEST_F(SRFrameworkTest, ManagedEventsEvaluateOnRequest)
{
    FNLogCapture log;
    auto framework = configuredFramework(false);
    const auto evaluator = framework->configureEvaluatorHandling(0, 0);
    framework->handleManagedEvent("evaluate");
    EXPECT_TRUE(log.contains("sentrel: managed event \"evaluate\" ignored: the evaluator is not running"));

    framework->activateEvaluatorHandling(evaluator);
    EXPECT_TRUE(framework->initManagedEventListening(nullptr));
    EXPECT_EQ(framework->managedEventStream(), "com.varnel.sentrel.managed");
    FNRunLoopTesting::runUntilIdleForTesting();
    framework->handleManagedEvent("evaluate");
    EXPECT_EQ(evaluator->evaluations(), 1u);
    framework->handleManagedEvent("reboot");
    EXPECT_TRUE(log.contains("sentrel: managed event \"reboot\" is not one this framework knows; ignored"));
    EXPECT_EQ(evaluator->evaluations(), 1u);
}

// A table that cannot be read at activation leaves no baseline; the next good sample becomes it.
TEST_F(SRFrameworkTest, UnreadableTableDefersTheBaseline)
{
    FNLogCapture log;
    std::filesystem::remove(settings_.networkDevicesPath);
    auto framework = runningDaemon();
    const auto evaluator = framework->evaluator();
    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_EQ(evaluator->evaluations(), 0u);
    writeTable(1000, 500);
    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_TRUE(log.contains("sentrel: evaluator baseline of 1 interface"));
    writeTable(1100, 500);
    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_EQ(evaluator->evaluations(), 1u);
    EXPECT_TRUE(log.contains("sentrel: evaluated 10.0 s: 1 interface, in 100 B"));
}

// A table of many bad lines costs the log one line per sample, with the count, however often it
// is read; the log file itself is bounded.
TEST_F(SRFrameworkTest, BadTableLinesAreSummarisedPerSample)
{
    std::string table = "Inter-| Receive | Transmit\n face |bytes|bytes\n  eth0: 1000 4 0 0 0 0 0 0 500 2 0 0 0 0 0 0\n";
    for (int line = 0; line < 45000; ++line)
        table += "bad:\n";
    ASSERT_LT(table.size(), std::size_t(1) << 20);
    device_.write("/net-dev", table);
    auto framework = runningDaemon();
    for (int sample = 0; sample < 5; ++sample)
        FNRunLoopTesting::advanceTimeForTesting(10);
    framework->shutdown();
    const std::string log = file("sentreld.log");
    std::size_t summaries = 0;
    for (std::size_t at = log.find("45000 malformed lines, the first line 4; skipped"); at != std::string::npos;
         at = log.find("45000 malformed lines", at + 1))
        ++summaries;
    EXPECT_EQ(summaries, 7u) << "the baseline, five samples and the part at shut-down";
    EXPECT_EQ(log.find("line 5 is malformed"), std::string::npos);
    EXPECT_LT(log.size(), 8000u);
}

// Without a directory the log stays on standard error and nothing is published.
TEST_F(SRFrameworkTest, WithoutADirectoryNothingIsWritten)
{
    FNLogCapture log;
    settings_.directory.reset();
    auto framework = configuredFramework(false);
    EXPECT_FALSE(framework->logPath());
    EXPECT_TRUE(log.contains("sentrel: logging configured for the daemon, on standard error"));
    framework->configureEvaluatorHandling(0, 0);
    EXPECT_FALSE(framework->initAnalyticsPortalListening(nullptr));
    EXPECT_TRUE(log.contains("sentrel: analytics portal has no directory to publish in"));
}

// The settings come from the environment; an interval that is not a usable number is refused.
TEST(SRSettings, ReadFromTheEnvironment)
{
    ::setenv("SENTREL_DIRECTORY", "/var/sentrel", 1);
    ::setenv("SENTREL_NETWORK_DEVICES", "/srv/net-dev", 1);
    ::setenv("SENTREL_HOLD_LOGGING_COMPLETION_FOR_TESTING", "1", 1);
    const struct {
        const char* interval;
        double seconds;
    } cases[] = {{"2.5", 2.5}, {"0.01", 0.01}, {"0.001", 60}, {"-1", 60}, {"5s", 60}, {"nan", 60}, {"inf", 60}, {"", 60}};
    for (const auto& c : cases) {
        FNLogCapture log;
        ::setenv("SENTREL_SAMPLE_INTERVAL", c.interval, 1);
        const SRSettings settings = SRSettings::fromEnvironment();
        EXPECT_EQ(settings.sampleInterval, c.seconds) << c.interval;
        EXPECT_EQ(log.contains("is not a number of seconds"), c.seconds == 60 && *c.interval) << c.interval;
        EXPECT_EQ(settings.pathInDirectory("sentreld.log"), "/var/sentrel/sentreld.log");
        EXPECT_EQ(settings.networkDevicesPath, "/srv/net-dev");
        EXPECT_TRUE(settings.holdsLoggingCompletionForTesting);
    }
    ::unsetenv("SENTREL_DIRECTORY");
    EXPECT_EQ(SRSettings::fromEnvironment().pathInDirectory("sentreld.log"), std::nullopt);
}

// A portal that cannot write its file says so and keeps the evaluator and the other listeners going.
TEST_F(SRFrameworkTest, PortalThatCannotPublishDoesNotStopTheEvaluator)
{
    FNLogCapture log;
    auto framework = configuredFramework(false);
    framework->activateEvaluatorHandling(framework->configureEvaluatorHandling(0, 0));
    const FNValue nowhere = FNValue::dictionary({{"path", root_ + "/missing/portal"}});
    EXPECT_TRUE(framework->initAnalyticsPortalListening(&nowhere));
    EXPECT_TRUE(framework->initEvaluatorListening(nullptr));
    FNRunLoopTesting::advanceTimeForTesting(20);
    EXPECT_EQ(framework->evaluator()->evaluations(), 2u);
    EXPECT_EQ(framework->analyticsPortal()->publications(), 0u);
    EXPECT_EQ(log.countContaining("sentrel: cannot publish " + root_ + "/missing/portal"), 2u);
    EXPECT_EQ(log.countContaining("sentrel: evaluated 10.0 s"), 2u);
}
