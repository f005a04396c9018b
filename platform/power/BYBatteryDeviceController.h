#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One battery the device knows of: the internal one, or an accessory's.
class BYBatteryDevice : public FNObject {
public:
    struct Readings {
        bool internal = true;
        int percentCharge = 100;
        bool charging = false;
        // 1 on battery, 2 on external power.
        int powerSourceState = 1;
        // On external power that cannot charge the battery (a weak charger).
        bool chargeIncapablePowerSource = false;
        // An accessory's: its name and model (vendor and product), whether it is connected, whether
        // it powers the device, and whether its own battery is low.
        std::string name = {};
        int vendorIdentifier = 0;
        int productIdentifier = 0;
        bool connected = true;
        bool powerSource = false;
        bool lowBattery = false;

        bool operator==(const Readings&) const = default;
    };

    explicit BYBatteryDevice(const Readings& readings) : readings_(readings) {}

    bool isInternal() const { return readings_.internal; }
    int percentCharge() const { return readings_.percentCharge; }
    bool isCharging() const { return readings_.charging; }
    int powerSourceState() const { return readings_.powerSourceState; }
    bool isConnectedToChargeIncapablePowerSource() const { return readings_.chargeIncapablePowerSource; }
    const std::string& name() const { return readings_.name; }
    int vendorIdentifier() const { return readings_.vendorIdentifier; }
    int productIdentifier() const { return readings_.productIdentifier; }
    bool isConnected() const { return readings_.connected; }
    bool isPowerSource() const { return readings_.powerSource; }
    bool isLowBattery() const { return readings_.lowBattery; }
    const Readings& readings() const { return readings_; }

private:
    const Readings readings_;
};

// Posted on the default centre (no object) when an accessory's battery came or went.
inline constexpr const char* BYBatteryDeviceControllerConnectedDevicesDidChangeNotification =
    "BYBatteryDeviceControllerConnectedDevicesDidChangeNotification";

// The battery-device service, simulated in the process: the batteries connected (the internal one
// first, then accessories in the order they came), and handlers told of every change by
// identifier. The simulated device publishes new readings here. A handler may run on any thread.
// Thread-safe.
class BYBatteryDeviceController : public FNObject {
public:
    using Handler = std::function<void(const std::shared_ptr<BYBatteryDevice>&)>;

    static std::shared_ptr<BYBatteryDeviceController> sharedInstance();

    std::vector<std::shared_ptr<BYBatteryDevice>> connectedDevices() const;
    void addDeviceChangeHandlerWithIdentifier(Handler handler, const std::string& identifier);
    void removeDeviceChangeHandlerWithIdentifier(const std::string& identifier);

    // The internal battery's new readings (always a power source): a change reaches every handler.
    void publishInternalReadings(const BYBatteryDevice::Readings& readings);
    // An accessory's readings, by name: a new one connects; a change reaches every handler. One
    // published as not connected reaches the handlers and then goes.
    void publishAccessoryReadings(BYBatteryDevice::Readings readings);
    // Moves the charge of every connected accessory 10 points up or down (within 0 to 100), as
    // if each had published it; the internal battery stays the device's.
    void _incrementPercentChargeForConnectedDevices(bool increment);

private:
    static BYBatteryDevice::Readings internalDefaultReadings()
    {
        BYBatteryDevice::Readings readings;
        readings.powerSource = true;
        return readings;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<BYBatteryDevice> internal_ = std::make_shared<BYBatteryDevice>(internalDefaultReadings());
    std::vector<std::shared_ptr<BYBatteryDevice>> accessories_;
    std::map<std::string, Handler> handlers_;
};
