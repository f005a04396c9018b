#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "batterysaver/TDBatterySaver.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "core/HTUIController.h"
#include "device/HTBluetoothAccessoryBatteryMonitor.h"
#include "device/HTLowPowerAlertItem.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "aggregation/AGClient.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTLockScreenInfoOverlayViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "power/BYBatteryDeviceController.h"
#include "power/PMSPowerManagement.h"
#include "power/PMSPowerSimulation.h"
#include "stagehand/SHSystemService.h"
#include "support/HTAlertTaps.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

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
    static void lockWithScreenOff()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
        EXPECT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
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

// A gauge that answers no number (NaN, an infinity, a text) says nothing of the charge: the last
// level stays in the shell, the battery service and the status bar, and no low-battery alert
// comes for a level nobody knows.
TEST_F(HTLowBatteryTest, ReadingsThatAreNoNumbersKeepTheLastLevel)
{
    publish({57});
    posted_.clear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* key : {"CurrentCapacity", "MaxCapacity"})
        for (const FNValue& reading : {FNValue(nan), FNValue(inf), FNValue(-inf), FNValue("low")}) {
            SCOPED_TRACE(FNFormat("%s %@", key, reading));
            publish({57}, {{key, reading}});
            EXPECT_EQ(HTUIController::sharedInstance()->batteryCapacityAsPercentage(), 57);
            EXPECT_EQ(PWStatusBarServer::currentData().batteryCapacity, 57);
            const auto devices = BYBatteryDeviceController::sharedInstance()->connectedDevices();
            ASSERT_FALSE(devices.empty());
            EXPECT_EQ(devices.front()->percentCharge(), 57);
        }
    EXPECT_TRUE(std::ranges::all_of(posted_, [](int level) { return level == 57; }));
    EXPECT_EQ(shownAlert(), nullptr);
}

// At the critical level the shell saves the low-battery log and restarts on power, or powers
// off on battery, the orderly way: the coming shut-down is announced at once, applications are
// asked to end, and the device is told once, when they have ended or at the latest 4 s later
// (the restart first, as it leaves the shell able to power off after it).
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
        {true, "Restarting immediately due to kPMSPSAtCriticalLevelKey battery notification", 1},
        {false, "Shutting down immediately due to kPMSPSAtCriticalLevelKey battery notification", 0},
    };
    auto willShutDown = [] {
        const auto posts = FCNotifyCenter::sharedInstance()->postedNamesForTesting();
        return std::ranges::count_if(posts, [](const auto& post) { return post.name == "com.varnel.hearth.deviceWillShutDown"; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log_.clear();
        const auto before = SHSystemService::sharedInstance()->requestsForTesting().size();
        publish({2, c.onPower}, {{"AtCriticalLevel", true}});
        EXPECT_TRUE(log_.contains(c.line));
        EXPECT_EQ(hearth()->isPoweringDown(), !c.onPower);
        EXPECT_EQ(willShutDown(), c.onPower ? 0 : 1);
        advance(4.1);
        runUntilIdle();
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().kind, SHSystemService::Request::Shutdown);
        EXPECT_EQ(requests.back().value, c.options);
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
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.lowBatteryAlertAction.lowPowerMode"), 1);
    EXPECT_EQ(AGClientScalars().count("com.varnel.hearth.lowBatteryAlertAction.close"), 0u);
    EXPECT_EQ(shownAlert(), nullptr);
}

// A home press while the icons jiggle under the low-battery alert is the alert's: the editing
// goes on; the next press, with no alert up, ends it.
TEST_F(HTLowBatteryTest, AHomePressOverTheAlertLeavesTheIconsEditing)
{
    auto icons = HTIconController::sharedInstance();
    icons->setIsEditing(true);
    ASSERT_TRUE(icons->isEditing());
    publish({20});
    ASSERT_NE(shownAlert(), nullptr);
    const auto press = [this] {
        HTClickHomeButton();
        advance(0.5);
        runTransitions();
    };
    press();
    EXPECT_TRUE(icons->isEditing()) << "the press went to the alert";
    EXPECT_EQ(shownAlert(), nullptr);
    press();
    EXPECT_FALSE(icons->isEditing());
}

// A charger the device does not support: the user is told at once (a locked device lights its
// screen) and the notice goes when the charger does; each change is announced.
TEST_F(HTLowBatteryTest, AnUnsupportedChargerIsToldOnce)
{
    int announced = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTUIUnsupportedChargingAccessoryStatusChangedNotification", nullptr, nullptr, [&](const auto&) { ++announced; });
    const FNValue::Dictionary unsupported{{"ExternalChargeCapable", false}, {"AdapterInfo", kPMSReturnUnsupported}};
    auto notices = [] { return HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTDismissOnlyAlertItem>(); };
    auto ui = HTUIController::sharedInstance();

    publish({60}, unsupported);
    EXPECT_TRUE(ui->isConnectedToUnsupportedChargingAccessory());
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<HTDismissOnlyAlertItem>(notices().front())->title(),
              "This accessory is not supported by this device.");
    publish({59}, unsupported);
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(announced, 1);
    publish({59});
    EXPECT_FALSE(ui->isConnectedToUnsupportedChargingAccessory());
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(announced, 2);

    // Another adapter that cannot charge is no unsupported charger.
    publish({59}, {{"ExternalChargeCapable", false}, {"AdapterInfo", 0}});
    EXPECT_FALSE(ui->isConnectedToUnsupportedChargingAccessory());

    // Locked with the screen off, the charger lights the screen and leaves the lock; the lock
    // screen tells of it until the charger goes.
    lockWithScreenOff();
    publish({58}, unsupported);
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(announced, 3);
    auto lockScreen = HTTestLockScreen();
    ASSERT_TRUE(lockScreen);
    ASSERT_TRUE(lockScreen->infoOverlayController());
    EXPECT_EQ(lockScreen->infoOverlayController()->title(), "This accessory is not supported by this device.");
    publish({58});
    advance(1);
    EXPECT_FALSE(lockScreen->infoOverlayController());
}

// An accessory that powers the device counts as an external charging source; its coming and going
// is announced and lights the screen, leaving the lock as it is.
TEST_F(HTLowBatteryTest, ChargingAccessories)
{
    int announced = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTUIExternalChargeAccessoryConnectedStatusChangedNotification", nullptr, nullptr, [&](const auto&) { ++announced; });
    auto ui = HTUIController::sharedInstance();
    auto devices = BYBatteryDeviceController::sharedInstance();
    BYBatteryDevice::Readings keyboard{false, 80};
    keyboard.name = "Keyboard";
    devices->publishAccessoryReadings(keyboard);
    runUntilIdle();
    EXPECT_FALSE(ui->isConnectedToExternalChargingSource());
    EXPECT_EQ(announced, 0);

    BYBatteryDevice::Readings pack{false, 90};
    pack.name = "Battery Pack";
    pack.powerSource = true;
    lockWithScreenOff();
    devices->publishAccessoryReadings(pack);
    runUntilIdle();
    EXPECT_TRUE(ui->isConnectedToExternalChargingSource());
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    pack.connected = false;
    devices->publishAccessoryReadings(pack);
    runUntilIdle();
    EXPECT_FALSE(ui->isConnectedToExternalChargingSource());
    EXPECT_EQ(announced, 2);
}

// The monitored accessory model tells its low battery once until it recovers; other models,
// and one not connected, are not told.
TEST_F(HTLowBatteryTest, AccessoryLowBatteryIsToldOncePerLowState)
{
    using Monitor = HTBluetoothAccessoryBatteryMonitor;
    auto alerts = [] {
        return HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTBluetoothAccessoryLowPowerAlertItem>();
    };
    auto devices = BYBatteryDeviceController::sharedInstance();
    auto report = [&](const char* name, int product, int percent, bool low, bool connected = true) {
        BYBatteryDevice::Readings readings{false, percent};
        readings.name = name;
        readings.vendorIdentifier = Monitor::kMonitoredVendorIdentifier;
        readings.productIdentifier = product;
        readings.lowBattery = low;
        readings.connected = connected;
        devices->publishAccessoryReadings(readings);
        runUntilIdle();
        advance(1);
        runUntilIdle();
    };
    report("Stylus", Monitor::kMonitoredProductIdentifier, 9, true);
    ASSERT_EQ(alerts().size(), 1u);
    auto sheet = alerts().front()->alertSheet();
    EXPECT_EQ(sheet->title(), "Stylus Low Battery");
    EXPECT_EQ(sheet->message(), "\u202A9%\u202C of battery remaining");
    HTRenderScreenToTestImage("accessory-low-battery-alert", PWScreen::mainScreen()->scale());
    HTTapAlertButtonTitled(sheet, "Close");
    runUntilIdle();
    EXPECT_TRUE(alerts().empty());

    report("Stylus", Monitor::kMonitoredProductIdentifier, 8, true);
    EXPECT_TRUE(alerts().empty());
    report("Stylus", Monitor::kMonitoredProductIdentifier, 40, false);
    EXPECT_TRUE(hearth()->bluetoothBatteryMonitor()->accessoryNamesInLowPower().empty());
    report("Stylus", Monitor::kMonitoredProductIdentifier, 7, true);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_NE(hearth()->bluetoothBatteryMonitor()->description().find("Accessory Names in Low Power = {Stylus}"),
              std::string::npos)
        << hearth()->bluetoothBatteryMonitor()->description();

    report("Headphones", Monitor::kMonitoredProductIdentifier + 1, 5, true);
    report("Other Stylus", Monitor::kMonitoredProductIdentifier, 5, true, false);
    EXPECT_EQ(alerts().size(), 1u);
}
