#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "batterysaver/TDBatterySaver.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "core/HTUIController.h"
#include "device/HTLowPowerAlertItem.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthwallpaper/HTFAnalyticsScalars.h"
#include "power/PMSPowerSimulation.h"
#include "stagehand/SHSystemService.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"

#include <gtest/gtest.h>

namespace {

// The booted demo phone whose battery the simulated device drains and charges.
class HTLowBatteryTest : public HTUnlockedShellTestCase {
protected:
    struct Reading {
        int level;
        bool charging = false;
    };

    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTLowPowerBatteryLevelChangedNotification, nullptr, nullptr, [this](const auto& notification) {
                posted_.push_back(static_cast<int>(
                    notification->userInfo()[HTLowPowerBatteryLevelChangedNotificationKeyBatteryLevel].integerValue()));
            });
    }
    void publish(const Reading& reading, FNValue::Dictionary extra = {})
    {
        FNValue::Dictionary properties{{"CurrentCapacity", reading.level},
                                       {"MaxCapacity", 100},
                                       {"Voltage", 3700},
                                       {"ExternalConnected", reading.charging},
                                       {"ExternalChargeCapable", true},
                                       {"IsCharging", reading.charging}};
        for (auto& [key, value] : extra)
            properties[key] = value;
        PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(FNValue(properties));
        runUntilIdle();
    }
    static std::shared_ptr<HTLowPowerAlertItem> shownAlert()
    {
        auto alerts = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTLowPowerAlertItem>();
        return alerts.empty() ? nullptr : std::static_pointer_cast<HTLowPowerAlertItem>(alerts.back());
    }
    static unsigned shownLevel()
    {
        auto alert = shownAlert();
        return alert ? alert->talkLevel() : 0;
    }

    struct Sequence {
        const char* name;
        std::vector<Reading> readings;
        std::vector<int> posted; // the levels taken
        unsigned shown;          // the alert's level at the end, 0 for none
    };
    // Each sequence starts from a full battery and no alert.
    void runSequences(const std::vector<Sequence>& sequences)
    {
        for (const Sequence& sequence : sequences) {
            SCOPED_TRACE(sequence.name);
            publish({100});
            HTAlertItemsController::sharedInstance()->deactivateAlertItemsOfClass<HTLowPowerAlertItem>(
                HTAlertItemDeactivationReasonProgrammatic, false);
            runUntilIdle();
            posted_.clear();
            for (const auto& reading : sequence.readings)
                publish(reading);
            EXPECT_EQ(posted_, sequence.posted);
            EXPECT_EQ(shownLevel(), sequence.shown);
        }
    }

    std::vector<int> posted_;
    std::shared_ptr<FNNotificationObservation> observation_;
};

// The same phone with a battery that reports its charge only roughly.
class HTLowBatteryRoughGaugeTest : public HTLowBatteryTest {
protected:
    void SetUp() override
    {
        auto read = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(read);
        const FNValue& device = *read;
        FNValue::Dictionary answers = *device["Answers"].asDictionary();
        answers["gas-gauge-battery"] = false;
        FNValue::Dictionary whole = *device.asDictionary();
        whole["Answers"] = FNValue(answers);
        writePlist("/device.plist", FNValue(whole));
        HTLowBatteryTest::SetUp();
    }
};

} // namespace

// With a gas gauge every level is taken: the alert comes at 20 and again at 10, going back above
// the low level removes it, and falling under it again alerts anew; charging ignores small drops.
TEST_F(HTLowBatteryTest, ThresholdsAndJitter)
{
    const std::vector<Sequence> sequences = {
        {"falling", {{50}, {21}, {20}}, {50, 21, 20}, 20},
        {"second threshold", {{50}, {20}, {10}}, {50, 20, 10}, 10},
        {"back up", {{50}, {10}, {25}}, {50, 10, 25}, 0},
        {"down again", {{50}, {10}, {25}, {19}}, {50, 10, 25, 19}, 20},
        {"charging small drop", {{50, true}, {48, true}}, {50}, 0},
        {"charging larger drop", {{50, true}, {47, true}}, {50, 47}, 0},
        {"charging at the start", {{15, true}}, {15}, 0},
    };
    runSequences(sequences);
}

// Without a gas gauge a change under two points is jitter and leaves the last level as it was.
TEST_F(HTLowBatteryRoughGaugeTest, SmallChangesAreIgnored)
{
    const std::vector<Sequence> sequences = {
        {"one point", {{50}, {49}}, {50}, 0},
        {"two points from the last taken", {{50}, {49}, {48}}, {50, 48}, 0},
    };
    runSequences(sequences);
}

// Hidden alerts still tell the level; a battery reporting no maximum keeps the last capacity
// and alerts nothing.
TEST_F(HTLowBatteryTest, HiddenAlertsAndAnEmptyMaximum)
{
    HTDefaults::localDefaults()->powerDefaults()->setHideLowPowerAlerts(true);
    publish({50});
    publish({20});
    EXPECT_EQ(posted_.back(), 20);
    EXPECT_EQ(shownAlert(), nullptr);
    HTDefaults::localDefaults()->powerDefaults()->setHideLowPowerAlerts(false);

    publish({60});
    posted_.clear();
    publish({0}, {{"MaxCapacity", 0}});
    EXPECT_EQ(HTUIController::sharedInstance()->batteryCapacityAsPercentage(), 60);
    EXPECT_EQ(posted_, std::vector<int>{});
    EXPECT_EQ(shownAlert(), nullptr);
}

// At the critical level the shell saves the low-battery log and asks the device to restart on
// power, or to power off on battery.
TEST_F(HTLowBatteryTest, CriticalLevelSavesTheLogAndEndsTheDevice)
{
    PMSPowerSimulation::sharedInstance()->setAssertionsOfProcess(
        412, FNValue::Array{FNValue::dictionary({{"AssertType", "PreventUserIdleSystemSleep"},
                                                 {"AssertName", "com.example.download"},
                                                 {"AssertLevel", 255}})});
    struct Case {
        bool onPower;
        const char* line;
        int options;
    };
    const Case cases[] = {
        {false, "Shutting down immediately due to kPMSPSAtCriticalLevelKey battery notification", 0},
        {true, "Restarting immediately due to kPMSPSAtCriticalLevelKey battery notification", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log_.clear();
        const auto before = SHSystemService::sharedInstance()->requestsForTesting().size();
        publish({2, c.onPower}, {{"AtCriticalLevel", true}});
        EXPECT_TRUE(log_.contains(c.line));
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().kind, SHSystemService::Request::Shutdown);
        EXPECT_EQ(requests.back().value, c.options);
        advance(1);
    }
    const auto logs = FNFileManager::defaultManager()->contentsOfDirectoryAtPath("/home/Library/Logs/FaultReporter");
    ASSERT_TRUE(logs);
    ASSERT_EQ(logs->size(), 2u);
    auto contents = FNDataWithContentsOfFile("/home/Library/Logs/FaultReporter/" + logs->front());
    ASSERT_TRUE(contents);
    const std::string text(contents->begin(), contents->end());
    const std::string firstLine = text.substr(0, text.find('\n'));
    EXPECT_NE(firstLine.find("\"bug_type\":\"120\""), std::string::npos) << firstLine;
    EXPECT_NE(text.find("com.example.download"), std::string::npos);
    EXPECT_NE(text.find("Capacity: 2\nVoltage: 3700 mV\n"), std::string::npos) << text;
}

// The whole road: the demo phone's battery falls to 20 %, the status bar follows and the alert
// comes up (drawn); a finger on "Low Power Mode" turns low power mode on.
TEST_F(HTLowBatteryTest, BatteryFallsToTheLowLevelAndTheUserTurnsOnLowPowerMode)
{
    publish({21});
    EXPECT_EQ(shownAlert(), nullptr);
    publish({20});
    runUntilIdle();
    EXPECT_EQ(PWStatusBarServer::currentData().batteryCapacity, 20);
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    auto sheet = alert->alertSheet();
    EXPECT_EQ(sheet->title(), "Low Battery");
    EXPECT_EQ(sheet->message(), "\u202A20%\u202C of battery remaining");
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), std::optional<std::string>("Close"));
    advance(1.0);
    runUntilIdle();
    HTRenderScreenToTestImage("low-battery-alert", PWScreen::mainScreen()->scale());
    HTTapAlertButtonTitled(sheet, "Low Power Mode");
    runUntilIdle();
    EXPECT_EQ(TDBatterySaver::batterySaver()->getPowerMode(), 1);
    EXPECT_TRUE(hearth()->isBatterySaverModeActive());
    EXPECT_NE(PWStatusBarServer::currentData().bitsC & kPWStatusBarBitBatterySaverModeActive, 0u);
    EXPECT_EQ(HTFAnalyticsValueForScalarKey("com.varnel.hearth.lowBatteryAlertAction.lowPowerMode"),
              std::optional<std::int64_t>(1));
    EXPECT_EQ(shownAlert(), nullptr);
}
