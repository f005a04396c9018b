#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"
#include "power/BYBatteryDeviceController.h"
#include "power/PMSNotificationPort.h"
#include "power/PMSPowerManagement.h"
#include "power/PMSPowerSimulation.h"
#include "power/PMSRegistryEntry.h"

#include <gtest/gtest.h>

#include <limits>

#include <unistd.h>

namespace {

// A power management that has just started, on a virtual clock.
class PMSPowerTest : public testing::Test {
protected:
    void SetUp() override
    {
        simulation->resetForTesting();
        FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    }

    FNVirtualClockScope clock;
    std::shared_ptr<PMSPowerSimulation> simulation = PMSPowerSimulation::sharedInstance();
};

} // namespace

// Messages reach the callback only when the port's source runs on its run loop, in the order sent,
// each with its own notification; a client allowing one is recorded against that notification.
TEST_F(PMSPowerTest, MessagesArriveThroughTheRunLoopAndCanBeAllowed)
{
    std::vector<std::pair<std::uint32_t, std::intptr_t>> received;
    std::shared_ptr<PMSNotificationPort> port;
    const PMSConnection connection = PMSRegisterForSystemPower(
        [&](std::uint32_t type, std::intptr_t notification) { received.emplace_back(type, notification); }, &port);
    ASSERT_NE(connection, 0);
    ASSERT_NE(port, nullptr);
    FNRunLoop::main()->addSourceForMode(port->runLoopSource(), kFNRunLoopDefaultMode);

    const auto canSleep = simulation->sendMessage(kPMSMessageCanSystemSleep);
    const auto willSleep = simulation->sendMessage(kPMSMessageSystemWillSleep);
    EXPECT_TRUE(received.empty());
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(kPMSMessageCanSystemSleep, canSleep.at(0)));
    EXPECT_EQ(received[1], std::make_pair(kPMSMessageSystemWillSleep, willSleep.at(0)));

    EXPECT_EQ(PMSAllowPowerChange(connection, willSleep[0]), kPMSReturnSuccess);
    EXPECT_TRUE(simulation->isPowerChangeAllowed(willSleep[0]));
    EXPECT_FALSE(simulation->isPowerChangeAllowed(canSleep[0]));
    // A notification is allowed once, and only by the connection it went to.
    EXPECT_EQ(PMSAllowPowerChange(connection, willSleep[0]), kPMSReturnNotFound);
    EXPECT_EQ(PMSAllowPowerChange(connection + 1, canSleep[0]), kPMSReturnNotFound);

    EXPECT_EQ(PMSDeregisterForSystemPower(port), kPMSReturnSuccess);
    simulation->sendMessage(kPMSMessageSystemHasPoweredOn);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(received.size(), 2u);
}

// Idle sleep needs the boot completed and an enable-idle-sleep assertion, and stops while any
// process holds a no-idle-sleep assertion.
TEST_F(PMSPowerTest, IdleSleepFollowsBootCompletionAndAssertions)
{
    PMSAssertionID enable = 0;
    ASSERT_EQ(PMSAssertionCreateWithName(kPMSAssertionTypeEnableIdleSleep, kPMSAssertionLevelOn, "enable", &enable),
              kPMSReturnSuccess);
    EXPECT_FALSE(simulation->isIdleSleepEnabled());
    auto root = PMSRegistryEntry::fromPath(kPMSRootDomainRegistryPath);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->setProperty("System Boot Complete", true), kPMSReturnSuccess);
    EXPECT_TRUE(simulation->isIdleSleepEnabled());

    PMSAssertionID prevent = 0;
    ASSERT_EQ(PMSAssertionCreateWithName(kPMSAssertionTypeNoIdleSleep, kPMSAssertionLevelOn, "prevent", &prevent),
              kPMSReturnSuccess);
    EXPECT_FALSE(simulation->isIdleSleepEnabled());
    EXPECT_EQ(PMSAssertionRelease(prevent), kPMSReturnSuccess);
    EXPECT_EQ(PMSAssertionRelease(prevent), kPMSReturnNotFound);
    EXPECT_TRUE(simulation->isIdleSleepEnabled());

    simulation->setAssertionsOfProcess(
        41, {FNValue::dictionary({{"AssertType", kPMSAssertionTypeNoIdleSleep}, {"AssertLevel", 255}})});
    EXPECT_FALSE(simulation->isIdleSleepEnabled());
}

// Bad assertions and an injected failure are refused without an identifier.
TEST_F(PMSPowerTest, AssertionCreationFailures)
{
    PMSAssertionID identifier = 0;
    EXPECT_EQ(PMSAssertionCreateWithName("", kPMSAssertionLevelOn, "name", &identifier), kPMSReturnError);
    EXPECT_EQ(PMSAssertionCreateWithName(kPMSAssertionTypeNoIdleSleep, 7, "name", &identifier), kPMSReturnError);
    simulation->setAssertionCreationFails(true);
    EXPECT_EQ(PMSAssertionCreateWithName(kPMSAssertionTypeNoIdleSleep, kPMSAssertionLevelOn, "name", &identifier),
              kPMSReturnError);
    EXPECT_EQ(identifier, 0u);
    EXPECT_TRUE(simulation->assertionsForTesting().empty());
}

// Every process's assertions are answered, this process's with their start dates.
TEST_F(PMSPowerTest, AssertionsByProcess)
{
    PMSAssertionID identifier = 0;
    PMSAssertionCreateWithName(kPMSAssertionTypeNoIdleSleep, kPMSAssertionLevelOn, "com.example.idle", &identifier);
    const FNValue other = FNValue::dictionary({{"AssertType", "PreventUserIdleDisplaySleep"}, {"AssertName", "video"}});
    simulation->setAssertionsOfProcess(41, {other});

    std::map<int, FNValue::Array> byProcess;
    ASSERT_EQ(PMSCopyAssertionsByProcess(&byProcess), kPMSReturnSuccess);
    ASSERT_EQ(byProcess.size(), 2u);
    EXPECT_EQ(byProcess[41], FNValue::Array{other});
    const FNValue& own = byProcess[::getpid()].at(0);
    EXPECT_EQ(own["AssertName"], FNValue("com.example.idle"));
    EXPECT_EQ(own["AssertLevel"], FNValue(255));
    EXPECT_EQ(own["AssertStartWhen"].asDate(), FNClock::current().now());

    simulation->setCopyAssertionsByProcessFails(true);
    EXPECT_EQ(PMSCopyAssertionsByProcess(&byProcess), kPMSReturnError);
}

// Scheduling an event posts the change; the events are answered until cleared.
TEST_F(PMSPowerTest, ScheduledEventsArePostedAndAnswered)
{
    EXPECT_TRUE(PMSCopyScheduledPowerEvents().isNull());
    const FNDate time = FNClock::current().now().dateByAddingTimeInterval(3600);
    simulation->schedulePowerEvent(time, "com.example.alarm", "wake");
    const FNValue events = PMSCopyScheduledPowerEvents();
    ASSERT_EQ(events.count(), 1u);
    EXPECT_EQ(events[0]["time"].asDate(), time);
    EXPECT_EQ(events[0]["scheduledby"], FNValue("com.example.alarm"));
    EXPECT_EQ(FCNotifyCenter::sharedInstance()->postedNamesForTesting().size(), 1u);
    simulation->clearScheduledPowerEvents();
    EXPECT_TRUE(PMSCopyScheduledPowerEvents().isNull());
}

// Clients set only the root domain's two properties; the battery's readings are the hardware's.
TEST_F(PMSPowerTest, RegistryEntriesLetClientsSetOnlyTheirKeys)
{
    auto root = PMSRegistryEntry::fromPath(kPMSRootDomainRegistryPath);
    auto battery = PMSRegistryEntry::fromPath(kPMSPowerSourceRegistryPath);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(battery, nullptr);
    EXPECT_EQ(PMSRegistryEntry::fromPath("PowerService:/Nothing"), nullptr);

    EXPECT_EQ(root->setProperty("System Idle Seconds", 5), kPMSReturnSuccess);
    EXPECT_EQ(root->property("System Idle Seconds"), FNValue(5));
    EXPECT_EQ(root->setProperty("Other", 1), kPMSReturnNotPermitted);
    EXPECT_TRUE(root->property("Other").isNull());

    simulation->publishPowerSourceProperties(FNValue::dictionary({{"Amperage", -310}}));
    EXPECT_EQ(battery->property("Amperage"), FNValue(-310));
    EXPECT_EQ(battery->setProperty("Amperage", 0), kPMSReturnNotPermitted);
    EXPECT_EQ(simulation->callsNamedForTesting("PMSRegistryEntrySetProperty").back(),
              (PMSCall{"PMSRegistryEntrySetProperty", {kPMSPowerSourceRegistryPath, "Amperage", 0}}));
}

// Low power mode sets its system-wide state and posts it on each change, never on a repeat.
TEST_F(PMSPowerTest, BatterySaverModeIsPostedOnChanges)
{
    auto center = FCNotifyCenter::sharedInstance();
    center->clearRecordForTesting();
    auto simulation = PMSPowerSimulation::sharedInstance();
    for (bool active : {true, true, false, false, true})
        simulation->setBatterySaverModeActive(active);
    std::vector<FCNotifyCenter::Post> expected;
    for (std::uint64_t state : {1, 0, 1})
        expected.push_back({kPMSBatterySaverModeNotification, state});
    EXPECT_EQ(center->postedNamesForTesting(), expected);
    EXPECT_TRUE(simulation->isBatterySaverModeActive());
}

// The battery-device service's internal battery follows the power source's readings, and each
// publication is posted system-wide.
TEST_F(PMSPowerTest, TheInternalBatteryFollowsThePowerSource)
{
    auto center = FCNotifyCenter::sharedInstance();
    auto token = center->registerCheck(kPMSPowerSourceChangedNotification);
    ASSERT_TRUE(token);
    center->check(*token);
    struct Case {
        FNValue::Dictionary readings;
        BYBatteryDevice::Readings expected;
    };
    const Case cases[] = {
        {{{"CurrentCapacity", 15}, {"MaxCapacity", 100}}, {true, 15, false, 1, false}},
        {{{"CurrentCapacity", 1}, {"MaxCapacity", 3}, {"ExternalConnected", true}, {"IsCharging", true}},
         {true, 34, true, 2, false}},
        {{{"ExternalChargeCapable", false}}, {true, 34, true, 2, true}},
        {{{"MaxCapacity", 0}}, {true, 34, true, 2, true}},
        // Readings that are no numbers are ignored: the last level stays.
        {{{"CurrentCapacity", std::numeric_limits<double>::quiet_NaN()}, {"MaxCapacity", 3}}, {true, 34, true, 2, true}},
        {{{"CurrentCapacity", std::numeric_limits<double>::infinity()}}, {true, 34, true, 2, true}},
        {{{"CurrentCapacity", "full"}, {"MaxCapacity", std::numeric_limits<double>::quiet_NaN()}}, {true, 34, true, 2, true}},
    };
    for (const Case& c : cases) {
        simulation->publishPowerSourceProperties(FNValue(c.readings));
        const auto devices = BYBatteryDeviceController::sharedInstance()->connectedDevices();
        ASSERT_FALSE(devices.empty());
        // The device's own battery is always one of its power sources.
        BYBatteryDevice::Readings expected = c.expected;
        expected.powerSource = true;
        EXPECT_EQ(devices.front()->readings(), expected);
        EXPECT_TRUE(center->check(*token));
    }
}
