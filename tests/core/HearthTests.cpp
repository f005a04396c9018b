#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "support/HTShellTestCase.h"

#include <regex>

namespace {

class HearthTest : public HTShellTestCase {};

// Each log file takes the next free number, also within one run, and holds one line per message:
// weekday, date and time, sender and text.
TEST_F(HearthTest, LogFilesAreNumberedAndFormatted)
{
    boot();
    device_.write("/Library/Logs/syslog/syslog.0.txt", "old");
    device_.write("/Library/Logs/syslog/syslog.1.txt", "old");
    FNLog("a message for the file");
    hearth()->writeLogFile();
    EXPECT_EQ(hearth()->logFile(), "/Library/Logs/syslog/syslog.2.txt");
    hearth()->writeLogFile();
    EXPECT_EQ(hearth()->logFile(), "/Library/Logs/syslog/syslog.3.txt");
    const std::string text = device_.read("/Library/Logs/syslog/syslog.3.txt");
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|\n)[A-Z][a-z]{2} \\d{2}/\\d{2} \\d{2}:\\d{2}~\\|~hearth~\\|~a message for the file\n")))
        << text;
}

// Without a log directory that can be made, no log is written and nothing fails.
TEST_F(HearthTest, LogFileNeedsItsDirectory)
{
    boot();
    device_.write("/Library/Logs/syslog", "a file where the directory should be");
    hearth()->writeLogFile();
    EXPECT_EQ(hearth()->logFile(), "");
}

// SIGUSR2 dumps the workspace, SIGUSR1 reloads the debugging defaults, others are only logged.
TEST_F(HearthTest, SignalsForwardedToTheApplication)
{
    boot();
    hearth()->handleSignal(SIGUSR2);
    EXPECT_TRUE(log_.contains("Dumping workspace state in response to signal."));
    EXPECT_TRUE(log_.contains("Workspace logs also written to file: \"/tmp/workspace-"));

    EXPECT_FALSE(HTDebugDontLockEver);
    auto security = HTDefaults::localDefaults()->securityDefaults();
    security->setDontLockEver(true);
    hearth()->handleSignal(SIGUSR1);
    EXPECT_TRUE(log_.contains("Reloading debugging prefs in response to signal."));
    EXPECT_TRUE(HTDebugDontLockEver);

    hearth()->handleSignal(1);
    EXPECT_TRUE(log_.contains("-[Hearth handleSignal:] Unhandled signal: 1"));
}

// A real SIGUSR2 reaches the application object on the main queue once the launch has run.
TEST_F(HearthTest, ProcessSignalsReachTheApplicationObject)
{
    boot();
    ::raise(SIGUSR2);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Dumping workspace state in response to signal."));
}

// The boot time goes to the fixed temporary file only when asked for.
TEST_F(HearthTest, BootTimeRecordedOnlyWhenAsked)
{
    boot();
    EXPECT_FALSE(device_.exists("/tmp/bootToNowTime.plist"));
}

class HearthBootTimeTest : public HTShellTestCase {};

TEST_F(HearthBootTimeTest, BootTimeIsWrittenWithoutFollowingAPlantedLink)
{
    HTDefaults::localDefaults()->bootDefaults()->setRecordBootTimeTillDidFinishLaunching(true);
    device_.write("/tmp/elsewhere", "keep");
    std::filesystem::create_symlink(device_.host("/tmp/elsewhere"), device_.host("/tmp/bootToNowTime.plist"));
    boot();
    EXPECT_EQ(device_.read("/tmp/elsewhere"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(device_.host("/tmp/bootToNowTime.plist")));
    EXPECT_NE(device_.read("/tmp/bootToNowTime.plist").find("bootToNowTimeInSeconds"), std::string::npos);
}

} // namespace
