#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalPhoneDefaults.h"
#include "core/HTExternalSoundsDefaults.h"
#include "foundation/FCNotifyCenter.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSDisplaySimulation.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "support/HTShellTestCase.h"

#include <filesystem>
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

namespace {

class HearthTetherTest : public HTShellTestCase, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { KLSServerSimulation::sharedInstance()->resetForTesting(); }
    std::shared_ptr<HTPowerDefaults> power_ = HTDefaults::localDefaults()->powerDefaults();
};

// At launch a tethered display keeps the tether's power settings, an untethered one drops both.
TEST_P(HearthTetherTest, LaunchSettlesThePowerSettingsByTheTether)
{
    const bool tethered = GetParam();
    power_->setHideACPower(true);
    power_->setDisableIdleSleep(true);
    KLSServerSimulation::sharedInstance()->display()->setDisplayTethered(tethered);
    boot();
    EXPECT_EQ(power_->hideACPower(), tethered);
    EXPECT_EQ(power_->disableIdleSleep(), tethered);
}

INSTANTIATE_TEST_SUITE_P(TetheredOrNot, HearthTetherTest, testing::Bool());

// The server asking for the tether settings puts the device in the fixed-installation mode.
class HearthTetherUpdateTest : public HTShellTestCase {
protected:
    std::shared_ptr<HTPowerDefaults> power_ = HTDefaults::localDefaults()->powerDefaults();
};

TEST_F(HearthTetherUpdateTest, TetherPreferencesUpdate)
{
    boot();
    FCNotifyCenter::sharedInstance()->post("com.varnel.keelsond.tetherPrefsNeedUpdate");
    runUntilIdle();
    auto local = HTDefaults::localDefaults();
    EXPECT_TRUE(power_->hideACPower());
    EXPECT_FALSE(power_->disableIdleSleep()); // the demo phone can tether its display
    EXPECT_DOUBLE_EQ(local->miscellaneousDefaults()->backlightLevel(), 0.9);
    EXPECT_FALSE(local->soundDefaults()->playLockSound());
    EXPECT_FALSE(HTDefaults::externalDefaults()->soundDefaults()->keyboardPlaysSounds());
    EXPECT_TRUE(HTDefaults::externalDefaults()->phoneDefaults()->hideMyPhoneNumber());
}

} // namespace
