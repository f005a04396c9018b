#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalPhoneDefaults.h"
#include "core/HTExternalSoundsDefaults.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "kernel/KNMemoryPressureSource.h"
#include "keelson/KLSServerSimulation.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNUserDefaults.h"
#include "keelson/KLSDisplaySimulation.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "stagehand/SHSystemService.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "support/HTShellTestCase.h"
#include "testsupport/TSParamName.h"

#include <cstdlib>
#include <ctime>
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

// Log lines are stamped in the device's time zone whatever the host's is.
TEST_F(HearthTest, LogFileStampsInTheDevicesTimeZone)
{
    const char* hostZone = std::getenv("TZ");
    const std::string savedZone = hostZone ? hostZone : "";
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    FNUserDefaults::globalDomain()->setObjectForKey(FNValue("Asia/Tokyo"), kFNGlobalPreferencesTimeZoneKey);
    boot();
    clock_.clock().setNow(FNDate::withTimeIntervalSince1970(1798761600)); // 2027-01-01 00:00 UTC
    FNLog("a stamped message");
    hearth()->writeLogFile();
    const std::string text = device_.read(hearth()->logFile());
    if (hostZone)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    EXPECT_NE(text.find("Fri 01/01 09:00~|~hearth~|~a stamped message\n"), std::string::npos) << text;
}

// Before every orderly end the log file is written (only with logging on), the battery usage is
// saved and the shutdown cookie goes, so the next start counts as clean.
class HearthOrderlyEndTest : public HTShellTestCase, public testing::WithParamInterface<bool> {};

TEST_P(HearthOrderlyEndTest, PreparesTheDevice)
{
    const bool logging = GetParam();
    HTDefaults::localDefaults()->miscellaneousDefaults()->setLoggingEnabled(logging);
    auto usage = HTDefaults::localDefaults()->usageDefaults();
    usage->setBatteryUsageTime(60);
    usage->setStandbyTime(120);
    // The usage counts from the launch, not from the home screen's first showing.
    bootIntoFirstTransition();
    EXPECT_TRUE(HTWorkspaceShutdownCookieExists());
    EXPECT_TRUE(usage->batteryUsageTime().isNull());
    advance(10);
    SHSystemService::sharedInstance()->exitAndRelaunch(true);
    EXPECT_FALSE(HTWorkspaceShutdownCookieExists());
    EXPECT_EQ(device_.exists("/Library/Logs/syslog/syslog.0.txt"), logging);
    EXPECT_DOUBLE_EQ(usage->batteryUsageTime().doubleValue(), 70);
    EXPECT_DOUBLE_EQ(usage->standbyTime().doubleValue(), 130);
}

INSTANTIATE_TEST_SUITE_P(LoggingOrNot, HearthOrderlyEndTest, testing::Bool(), TSParamName());

// The memory-status source's reports become the two in-process notifications the workspace
// listens for; a report that repeats the current status posts nothing.
TEST_F(HearthTest, MemoryPressureReportsArePosted)
{
    std::vector<std::string> posted;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations;
    for (const char* name : {"HTMemoryPressureUnderPressureNotification", "HTMemoryPressureReturnedToNormalNotification"})
        observations.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [&posted](const auto& notification) { posted.push_back(notification->name()); }));
    boot();
    EXPECT_EQ(hearth()->memoryPressureStatus(), 1u);
    for (unsigned status : {1u, 2u, 2u, 1u}) {
        KNMemoryPressureSource::setSimulatedStatus(status);
        runUntilIdle();
    }
    EXPECT_EQ(posted, (std::vector<std::string>{"HTMemoryPressureUnderPressureNotification",
                                                "HTMemoryPressureReturnedToNormalNotification"}));
    KNMemoryPressureSource::setSimulatedStatus(2);
    runUntilIdle();
    EXPECT_TRUE(hearth()->underMemoryPressure());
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

    // The demo phone ships never locking; the reload takes the changed setting.
    EXPECT_TRUE(HTDebugDontLockEver);
    auto security = HTDefaults::localDefaults()->securityDefaults();
    security->setDontLockEver(false);
    hearth()->handleSignal(SIGUSR1);
    EXPECT_TRUE(log_.contains("Reloading debugging prefs in response to signal."));
    EXPECT_FALSE(HTDebugDontLockEver);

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

INSTANTIATE_TEST_SUITE_P(TetheredOrNot, HearthTetherTest, testing::Bool(), TSParamName());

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
