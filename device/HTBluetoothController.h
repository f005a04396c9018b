#pragma once

#include "foundation/FNObject.h"

#include <memory>

// Posted (no object) when the headset's battery becomes known or unknown, or its level moves;
// and when the link's power, connection or visibility changed.
inline constexpr const char* HTBluetoothBatteryAvailabilityChangedNotification =
    "HTBluetoothBatteryAvailabilityChangedNotification";
inline constexpr const char* HTBluetoothBatteryLevelChangedNotification = "HTBluetoothBatteryLevelChangedNotification";
inline constexpr const char* BluetoothConnectionStatusChangedNotification = "BluetoothConnectionStatusChangedNotification";

// What the Bluetooth link reports: connected, connectable, scanning or advertising.
struct HTBluetoothLinkState {
    bool connectable = false;
    bool anyoneScanning = false;
    bool anyoneAdvertising = false;
    bool connected = false;

    bool operator==(const HTBluetoothLinkState&) const = default;
};

// The shell's view of Bluetooth: the link's state and a connected headset's battery. The
// simulated device has no Bluetooth service yet; its reports arrive through `_linkDidReport` and
// `_headsetBatteryDidReport`.
class HTBluetoothController : public FNObject {
public:
    static std::shared_ptr<HTBluetoothController> sharedInstance();

    const HTBluetoothLinkState& linkState() const { return link_; }
    bool canReportBatteryLevel() const { return canReportBatteryLevel_; }
    int batteryLevel() const { return batteryLevel_; }
    // Asks the headset for its level again (the battery display settings changed).
    void updateBattery();

    void _linkDidReport(const HTBluetoothLinkState& state);
    // A level of -1 means the headset cannot report one.
    void _headsetBatteryDidReport(int level);

private:
    HTBluetoothLinkState link_;
    bool canReportBatteryLevel_ = false;
    int batteryLevel_ = 0;
};
