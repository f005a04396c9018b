#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <vector>

class BTDevice;
class FNNotificationObservation;

// Posted (no object) when the device list or a device's state changed, when a battery level
// changed, and when availability or the connection status changed.
inline constexpr const char* HTBluetoothBatteryAvailabilityChangedNotification =
    "HTBluetoothBatteryAvailabilityChangedNotification";
inline constexpr const char* HTBluetoothBatteryLevelChangedNotification = "HTBluetoothBatteryLevelChangedNotification";
inline constexpr const char* HTBluetoothConnectionChangedNotification = "HTBluetoothConnectionChangedNotification";
inline constexpr const char* HTUIHeadsetDockStatusChangedNotification = "HTUIHeadsetDockStatusChangedNotification";

// What the Bluetooth link reports: connected, connectable, scanning or advertising.
struct HTBluetoothLinkState {
    bool connectable = false;
    bool anyoneScanning = false;
    bool anyoneAdvertising = false;
    bool connected = false;

    bool operator==(const HTBluetoothLinkState&) const = default;
};

// The shell's list of paired Bluetooth devices, kept current from the link manager while
// watching: it answers the status bar's headset battery questions and whether a tethering
// connection is up, and announces every change so the status bar refreshes. Main thread.
class HTBluetoothController : public FNObject {
public:
    static std::shared_ptr<HTBluetoothController> sharedInstance();
    ~HTBluetoothController() override;

    void startWatchingForDevices();
    void stopWatchingForDevices();
    bool isWatching() const { return watching_; }
    const std::vector<std::shared_ptr<BTDevice>>& devices() const { return devices_; }

    bool canReportBatteryLevel() const;
    int batteryLevel() const;
    std::shared_ptr<BTDevice> firstBTDeviceToReportBatteryLevel() const;
    // The first device whose address the pickable route's identifier carries (an audio route of a
    // device begins with its address); nullptr for none.
    std::shared_ptr<BTDevice> deviceForAudioRoute(const FNValue& route) const;
    bool tetheringConnected() const { return tetheringConnected_; }
    HTBluetoothLinkState linkState() const;

    void updateBattery();
    void noteDevicesChanged();

private:
    void connectionChanged();
    void addDeviceNotification(const std::shared_ptr<BTDevice>& device);
    void removeDeviceNotification(const std::shared_ptr<BTDevice>& device);
    void batteryChanged();
    void updateTetheringConnected();

    std::vector<std::shared_ptr<BTDevice>> devices_;
    bool watching_ = false;
    bool tetheringConnected_ = false;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
