#include "workspace/HTUnlockedShellTestCase.h"

#include "audio/AQSystemController.h"
#include "bluetooth/BTLinkManager.h"
#include "device/HTBluetoothController.h"
#include "foundation/FNNotificationCenter.h"
#include "statusbar/HTStatusBarData.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"

#include <gtest/gtest.h>

namespace {

// The booted demo phone, which has Bluetooth, with headsets paired on the simulated link.
class HTBluetoothControllerTest : public HTUnlockedShellTestCase {
protected:
    struct Headset {
        bool connected;
        int level; // below 0: cannot report one
    };
    std::vector<std::shared_ptr<BTDevice>> pair(const std::vector<Headset>& headsets)
    {
        std::vector<std::shared_ptr<BTDevice>> devices;
        auto link = BTLinkManager::sharedInstance();
        for (const Headset& headset : headsets) {
            auto device = std::make_shared<BTDevice>("00:11:22:33:44:0" + std::to_string(devices.size()),
                                                     "Headset " + std::to_string(devices.size()));
            link->pairDevice(device);
            link->setBatteryLevelOfDevice(headset.level, device);
            if (headset.connected)
                link->connectDeviceWithServices(device, 0);
            devices.push_back(device);
        }
        runUntilIdle();
        return devices;
    }
    std::vector<std::string> heard_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    void listen()
    {
        for (const char* name : {HTBluetoothBatteryAvailabilityChangedNotification, HTBluetoothBatteryLevelChangedNotification,
                                 HTBluetoothConnectionChangedNotification})
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name](const auto&) { heard_.push_back(name); }));
    }
};

} // namespace

// The first connected headset that reports a level is the one reported, in pairing order; one
// that is not connected never is; the status bar shows what is reported.
TEST_F(HTBluetoothControllerTest, ReportedHeadsetBattery)
{
    struct Case {
        const char* name;
        std::vector<Headset> headsets;
        bool reported;
        int level;
    };
    const Case cases[] = {
        {"none", {}, false, 0},
        {"not connected", {{false, 70}}, false, 0},
        {"connected", {{true, 70}}, true, 70},
        {"first connected wins", {{false, 90}, {true, -1}, {true, 40}, {true, 60}}, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = HTBluetoothController::sharedInstance();
        auto devices = pair(c.headsets);
        EXPECT_EQ(controller->canReportBatteryLevel(), c.reported);
        EXPECT_EQ(controller->batteryLevel(), c.level);
        const auto& data = PWStatusBarServer::currentData();
        EXPECT_EQ(data.itemIsEnabled[kHTStatusBarItemBluetoothBattery], c.reported);
        if (c.reported) {
            EXPECT_EQ(data.bluetoothBatteryCapacity, c.level);
        }
        for (const auto& device : devices)
            BTLinkManager::sharedInstance()->disconnectDevice(device);
        runUntilIdle();
    }
}

// A connect of a listed device announces nothing of the controller's own; the tethering flag is
// recomputed on connection changes only, never on a battery change.
TEST_F(HTBluetoothControllerTest, ListAndTethering)
{
    auto link = BTLinkManager::sharedInstance();
    auto controller = HTBluetoothController::sharedInstance();
    auto phone = pair({{false, 50}}).front();
    EXPECT_EQ(controller->devices().size(), 1u);
    listen();
    link->connectDeviceWithServices(phone, kBTServiceTethering);
    // Only the connection status change that follows the connect is heard.
    EXPECT_EQ(heard_, (std::vector<std::string>{HTBluetoothBatteryAvailabilityChangedNotification,
                                                HTBluetoothConnectionChangedNotification}));
    EXPECT_TRUE(controller->tetheringConnected());
    heard_.clear();
    link->setBatteryLevelOfDevice(45, phone);
    EXPECT_EQ(heard_, (std::vector<std::string>{HTBluetoothBatteryLevelChangedNotification,
                                                HTBluetoothBatteryAvailabilityChangedNotification}));
    EXPECT_TRUE(controller->tetheringConnected());
    link->disconnectDevice(phone);
    EXPECT_FALSE(controller->tetheringConnected());
    // The link still lists a disconnected device, so the connection change keeps it listed.
    EXPECT_EQ(controller->devices().size(), 1u);
    controller->stopWatchingForDevices();
    EXPECT_TRUE(controller->devices().empty());
    EXPECT_FALSE(controller->canReportBatteryLevel());
}

// A pickable route names the device it goes to by an identifier that begins with the device's
// address: the first listed device it names is the one; a route of no listed device names none.
TEST_F(HTBluetoothControllerTest, TheDeviceOfAnAudioRoute)
{
    auto controller = HTBluetoothController::sharedInstance();
    auto devices = pair({{true, 50}, {true, 60}});
    const auto route = [](const std::string& uid) {
        return FNValue::dictionary({{AQController_RouteDescriptionKey_RouteUID, uid}});
    };
    EXPECT_EQ(controller->deviceForAudioRoute(route(devices[1]->address() + "-tacl")), devices[1]);
    EXPECT_EQ(controller->deviceForAudioRoute(route(devices[0]->address())), devices[0]);
    EXPECT_EQ(controller->deviceForAudioRoute(route("Speaker")), nullptr);
    EXPECT_EQ(controller->deviceForAudioRoute(FNValue()), nullptr);
}
