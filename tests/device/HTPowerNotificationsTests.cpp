#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "device/HTBatteryUsage.h"
#include "device/HTPowerNotifications.h"
#include "device/HTPostedNotifications.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNWritesFailForTesting.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "kernel/KNSystemInformation.h"
#include "power/PMSPowerManagement.h"
#include "power/PMSPowerSimulation.h"
#include "power/PMSRegistryEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kUsageLog = "/home/Library/Logs/VarnelSupport/general.log";

// A demo phone's files, a freshly started power management and the virtual clock; the shell's
// power functions as the launch leaves them once the boot is complete.
class HTPowerTest : public testing::Test {
protected:
    HTPowerTest() : device_(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone") {}
    void SetUp() override
    {
        simulation->resetForTesting();
        KNResetSystemInformationForTesting();
    }

    void bootComplete()
    {
        HTWorkspaceNoteSystemBootComplete();
        simulation->clearCallsForTesting();
    }
    void send(std::uint32_t message)
    {
        simulation->sendMessage(message);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    void sleepAndWake()
    {
        send(kPMSMessageSystemWillSleep);
        send(kPMSMessageSystemHasPoweredOn);
    }
    bool holdsAssertion(const std::string& name) const { return simulation->assertionNamed(name).has_value(); }
    // Empty when no such assertion is held.
    std::string assertionType(const std::string& name) const
    {
        const std::optional<PMSAssertion> assertion = simulation->assertionNamed(name);
        return assertion ? assertion->type : std::string();
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    FNLogCapture log_;
    std::shared_ptr<PMSPowerSimulation> simulation = PMSPowerSimulation::sharedInstance();
};

} // namespace

// Boot completion marks the root domain, enables idle sleep with the named assertion unless the
// debugging defaults disable it, and holds the no-idle-sleep assertion until a reason goes away.
TEST_F(HTPowerTest, BootCompletionEnablesIdleSleep)
{
    EXPECT_FALSE(HTWorkspaceIsSystemBootComplete());
    bootComplete();
    EXPECT_TRUE(HTWorkspaceIsSystemBootComplete());
    auto root = PMSRegistryEntry::fromPath(kPMSRootDomainRegistryPath);
    EXPECT_EQ(root->property("System Boot Complete"), FNValue(true));
    EXPECT_EQ(root->property("System Idle Seconds"), FNValue(5));
    EXPECT_EQ(assertionType("com.varnel.hearth.enableidlesleep"), kPMSAssertionTypeEnableIdleSleep);
    EXPECT_EQ(assertionType("com.varnel.hearth.idle"), kPMSAssertionTypeNoIdleSleep);
    EXPECT_FALSE(simulation->isIdleSleepEnabled());
    EXPECT_TRUE(log_.contains("HTWorkspaceNoteSystemBootComplete()"));

    HTWorkspaceSetPreventIdleSleepForReason(true, "backlight");
    HTWorkspaceSetPreventIdleSleepForReason(true, "call");
    HTWorkspaceSetPreventIdleSleepForReason(false, "backlight");
    EXPECT_TRUE(holdsAssertion("com.varnel.hearth.idle"));
    // The last reason going releases also what the boot took without a reason.
    HTWorkspaceSetPreventIdleSleepForReason(false, "call");
    EXPECT_FALSE(holdsAssertion("com.varnel.hearth.idle"));
    EXPECT_TRUE(simulation->isIdleSleepEnabled());
    EXPECT_THROW(HTWorkspaceSetPreventIdleSleepForReason(true, std::nullopt), FNInternalInconsistencyException);
}

// With the debugging switch, boot completion neither sets the idle time nor enables idle sleep.
TEST_F(HTPowerTest, BootCompletionWithIdleSleepDisabled)
{
    HTDebugDisableIdleSleep = true;
    bootComplete();
    EXPECT_TRUE(PMSRegistryEntry::fromPath(kPMSRootDomainRegistryPath)->property("System Idle Seconds").isNull());
    EXPECT_FALSE(holdsAssertion("com.varnel.hearth.enableidlesleep"));
    EXPECT_TRUE(holdsAssertion("com.varnel.hearth.idle"));
    HTDebugDisableIdleSleep = false;
}

// A no-idle-sleep assertion that could not be made is not held; the next request tries again.
TEST_F(HTPowerTest, FailedAssertionIsRetried)
{
    simulation->setAssertionCreationFails(true);
    bootComplete();
    EXPECT_FALSE(holdsAssertion("com.varnel.hearth.idle"));
    simulation->setAssertionCreationFails(false);
    HTWorkspaceSetPreventIdleSleepForReason(true, "backlight");
    EXPECT_TRUE(holdsAssertion("com.varnel.hearth.idle"));
}

// The flags follow the messages through a night: will-sleep is allowed and announced; powering on
// stays set after the wake until the next will-sleep.
TEST_F(HTPowerTest, PowerMessagesDriveTheFlags)
{
    bootComplete();
    HTPostedNotifications posted{HTWorkspaceWillSleepNotification, HTWorkspaceDidWakeFromSleepNotification};
    using Flags = std::tuple<bool, bool>;
    const std::vector<std::pair<std::uint32_t, Flags>> steps = {
        {kPMSMessageCanSystemSleep, {false, false}},     {kPMSMessageSystemWillSleep, {true, false}},
        {kPMSMessageSystemWillPowerOn, {true, true}},     {kPMSMessageSystemHasPoweredOn, {false, true}},
        {kPMSMessageSystemWillSleep, {true, false}},      {kPMSMessageSystemWillNotSleep, {false, false}},
    };
    for (const auto& [message, flags] : steps) {
        SCOPED_TRACE(message);
        const auto notifications = simulation->sendMessage(message);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(Flags(HTWorkspaceIsSystemGoingToSleep(), HTWorkspaceIsSystemPoweringOn()), flags);
        const bool asksPermission = message == kPMSMessageCanSystemSleep || message == kPMSMessageSystemWillSleep;
        EXPECT_EQ(simulation->isPowerChangeAllowed(notifications.at(0)), asksPermission);
    }
    EXPECT_EQ(posted.names(),
              (std::vector<std::string>{HTWorkspaceWillSleepNotification, HTWorkspaceDidWakeFromSleepNotification,
                                        HTWorkspaceWillSleepNotification, HTWorkspaceDidWakeFromSleepNotification}));
}

// While tracking, every sleep and wake is kept, the wake with the kernel's reason; the 401st entry
// pushes the oldest out.
TEST_F(HTPowerTest, SleepWakeHistoryIsBounded)
{
    bootComplete();
    sleepAndWake();
    EXPECT_TRUE(HTWorkspaceCopySleepWakeHistory().isNull());

    HTWorkspaceSetObservesScheduledPowerEvents(true);
    KNSetSysctlStringForSimulation("kern.wakereason", "");
    sleepAndWake();
    KNSetSysctlStringForSimulation("kern.wakereason", std::string(300, 'b'));
    send(kPMSMessageSystemWillSleep);
    send(kPMSMessageSystemHasPoweredOn);
    FNValue history = HTWorkspaceCopySleepWakeHistory();
    ASSERT_EQ(history.count(), 4u);
    EXPECT_EQ(history[0]["type"], FNValue("Sleep"));
    EXPECT_FALSE(history[0].contains("reason"));
    EXPECT_FALSE(history[1].contains("reason"));
    EXPECT_EQ(history[3]["reason"], FNValue(std::string(255, 'b')));
    EXPECT_EQ(history[0]["time"], FNValue("2027-01-01 00:00:00 +0000"));

    for (std::size_t entry = 4; entry < kHTSleepWakeHistoryLimit; entry += 2)
        sleepAndWake();
    EXPECT_EQ(HTWorkspaceCopySleepWakeHistory().count(), kHTSleepWakeHistoryLimit);
    send(kPMSMessageSystemWillSleep);
    history = HTWorkspaceCopySleepWakeHistory();
    EXPECT_EQ(history.count(), kHTSleepWakeHistoryLimit);
    EXPECT_EQ(history[0]["type"], FNValue("Wake"));
    EXPECT_EQ(history[kHTSleepWakeHistoryLimit - 1]["type"], FNValue("Sleep"));
}

// Events are recorded by time: another scheduler at the same time is added, a repeat is not;
// turning tracking off and on again starts from nothing.
TEST_F(HTPowerTest, ScheduledPowerEventsAreRecordedWhileTracking)
{
    const FNDate alarm = FNClock::current().now().dateByAddingTimeInterval(3600);
    simulation->schedulePowerEvent(alarm, "com.example.clock", "wake");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(HTWorkspaceCopyScheduledPowerEvents().isNull());

    HTWorkspaceSetObservesScheduledPowerEvents(true);
    simulation->schedulePowerEvent(alarm, "com.example.calendar", "wake");
    simulation->schedulePowerEvent(alarm.dateByAddingTimeInterval(60), "com.example.clock", "wake");
    FNRunLoopTesting::runUntilIdleForTesting();
    FNValue events = HTWorkspaceCopyScheduledPowerEvents();
    ASSERT_EQ(events.count(), 2u);
    const FNValue& atAlarm = events[FNFormat("%f", alarm.timeIntervalSinceReferenceDate)];
    ASSERT_EQ(atAlarm.count(), 2u);
    EXPECT_EQ(atAlarm[0]["scheduledby"], FNValue("com.example.clock"));
    EXPECT_EQ(atAlarm[1]["scheduledby"], FNValue("com.example.calendar"));

    HTWorkspaceSetObservesScheduledPowerEvents(false);
    EXPECT_TRUE(HTWorkspaceCopyScheduledPowerEvents().isNull());
    EXPECT_TRUE(HTWorkspaceCopySleepWakeHistory().isNull());
    HTWorkspaceSetObservesScheduledPowerEvents(true);
    EXPECT_TRUE(HTWorkspaceCopyScheduledPowerEvents().isNull());
}

// Every process's assertions are described; a process the table does not know is named as
// unknown, and one whose lookup fails is left out.
TEST_F(HTPowerTest, AssertionsAreEnumeratedByProcess)
{
    KNSetProcessForSimulation(41, "mediaplayer");
    const FNDate started = FNClock::current().now().dateByAddingTimeInterval(-3725);
    simulation->setAssertionsOfProcess(41, {FNValue::dictionary({{"AssertType", "NoIdleSleepAssertion"},
                                                                 {"AssertLevel", 255},
                                                                 {"AssertName", "playback"},
                                                                 {"AssertStartWhen", started}}),
                                            FNValue("not a dictionary")});
    simulation->setAssertionsOfProcess(42, {FNValue::dictionary({{"AssertType", "EnableIdleSleep"},
                                                                 {"AssertLevel", 0},
                                                                 {"AssertName", "ghost"}})});
    simulation->setAssertionsOfProcess(-3, {FNValue::dictionary({{"AssertName", "broken"}})});
    std::vector<std::string> lines;
    HTEnumeratePowerAssertionsByProcess(
        [&](const std::string& process, const std::string& name, const std::string& text) {
            lines.push_back(process + " | " + name + " | " + text);
        });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "mediaplayer | playback | NoIdleSleepAssertion == 255, held for 01:02:05",
                         "<unknown process> | ghost | EnableIdleSleep == 0",
                     }));
}

namespace {

class HTBatteryUsageTest : public HTPowerTest {
protected:
    void SetUp() override
    {
        HTPowerTest::SetUp();
        simulation->publishPowerSourceProperties(FNValue::dictionary(
            {{"CurrentCapacity", 57}, {"MaxCapacity", 100}, {"VarnelRawBatteryVoltage", 3912}, {"Amperage", -240}}));
    }
    void createLog() { device_.write(kUsageLog, ""); }
    std::string logContents() const { return device_.read(kUsageLog); }
    static void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
};

} // namespace

// Lines go to the usage log only when it exists, in its format; a connect under a minute of use
// is not logged, a disconnect always is.
TEST_F(HTBatteryUsageTest, LogLinesOnlyWhenTheLogExists)
{
    HTResetBatteryUsageAtFullCharge();
    HTStartBatteryUsageTracking();
    advance(30);
    HTLogBatteryUsageForPowerSourceChange(false);
    EXPECT_FALSE(device_.exists(kUsageLog));
    EXPECT_TRUE(log_.contains(FNFormat("Failed to write usage to %s", kUsageLog)));

    createLog();
    struct Case {
        bool connected;
        double usedBefore;
        std::string line;
    };
    const Case cases[] = {
        {true, 0, ""},
        {false, 0, "2027-01-01T00:00:30Z,3,30.000000,30.000000,57,3912,-240\n"},
        {true, 40, "2027-01-01T00:01:10Z,2,70.000000,70.000000,57,3912,-240\n"},
    };
    std::string expected;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        advance(test.usedBefore);
        HTLogBatteryUsageForPowerSourceChange(test.connected);
        expected += test.line;
        EXPECT_EQ(logContents(), expected);
    }
    // Readings the battery does not give are written as -1.
    simulation->resetForTesting();
    HTLogBatteryUsageForPowerSourceChange(false);
    EXPECT_TRUE(logContents().ends_with(",3,70.000000,70.000000,0,-1,-1\n"));
}

// A full charge starts the count again and writes its own line; a failing write is logged and the
// shell carries on.
TEST_F(HTBatteryUsageTest, FullChargeResetAndWriteFailure)
{
    createLog();
    HTResetBatteryUsageAtFullCharge();
    HTStartBatteryUsageTracking();
    advance(90);
    HTResetBatteryUsageAtFullCharge();
    EXPECT_EQ(logContents(), "2027-01-01T00:01:30Z,1,90.000000,90.000000,57,3912,-240\n");
    EXPECT_EQ(HTGetBatteryUsageTime(), 0);
    EXPECT_EQ(HTGetStandbyTime(), 0);
    EXPECT_TRUE(HTHasBatteryUsageData());
    EXPECT_EQ(HTCopyFormattedBatteryUsageTime(), std::nullopt);

    {
        FNWritesFailForTesting full;
        HTLogBatteryUsageForPowerSourceChange(false);
    }
    EXPECT_TRUE(log_.contains(FNFormat("Failed to write usage to %s: ", kUsageLog)));
}

// Time asleep is standby, not usage; an update while going to sleep changes nothing.
TEST_F(HTBatteryUsageTest, SleepDoesNotCountAsUsage)
{
    bootComplete();
    HTResetBatteryUsageAtFullCharge();
    HTStartBatteryUsageTracking();
    advance(100);
    send(kPMSMessageSystemWillSleep);
    advance(1000);
    HTUpdateBatteryUsageTime(false);
    send(kPMSMessageSystemHasPoweredOn);
    advance(50);
    EXPECT_EQ(HTGetBatteryUsageTime(), 150);
    EXPECT_EQ(HTGetStandbyTime(), 1150);
    EXPECT_EQ(HTCopyFormattedBatteryUsageTime(), "00:02:30");
}

// Setting the date, back or ahead, is no time used or spent standing by.
TEST_F(HTBatteryUsageTest, SettingTheDateLeavesTheTimesAsTheyWere)
{
    HTResetBatteryUsageAtFullCharge();
    HTStartBatteryUsageTracking();
    advance(40);
    for (double shift : {-86400.0, 3600.0}) {
        SCOPED_TRACE(shift);
        clock_.clock().setNow(FNClock::current().now().dateByAddingTimeInterval(shift));
        EXPECT_EQ(HTGetBatteryUsageTime(), 40);
        EXPECT_EQ(HTGetStandbyTime(), 40);
    }
    advance(5);
    EXPECT_EQ(HTGetBatteryUsageTime(), 45);
}

// The figures cross a restart through the usage defaults, only when both times were saved.
TEST_F(HTBatteryUsageTest, UsageCrossesRestartsThroughTheDefaults)
{
    auto defaults = HTDefaults::localDefaults()->usageDefaults();
    defaults->setBatteryUsageTime(500);
    HTLoadBatteryUsageFromDefaults();
    EXPECT_FALSE(HTHasBatteryUsageData());
    EXPECT_EQ(defaults->batteryUsageTime(), FNValue(500.0));

    defaults->setStandbyTime(2000);
    defaults->setHasChargedPartially(true);
    HTLoadBatteryUsageFromDefaults();
    EXPECT_TRUE(HTHasBatteryUsageData());
    EXPECT_TRUE(HTHasChargedPartially());
    EXPECT_TRUE(defaults->batteryUsageTime().isNull());
    EXPECT_TRUE(defaults->standbyTime().isNull());
    advance(10);
    EXPECT_EQ(HTGetBatteryUsageTime(), 510);
    EXPECT_EQ(HTGetStandbyTime(), 2010);

    HTSaveBatteryUsageToDefaults();
    EXPECT_EQ(defaults->batteryUsageTime(), FNValue(510.0));
    EXPECT_EQ(defaults->standbyTime(), FNValue(2010.0));
    EXPECT_EQ(defaults->hasChargedPartially(), true);
}
