#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Posted on the default centre (object: the device where one is named) as the link changes.
inline constexpr const char* BluetoothAvailabilityChangedNotification = "BluetoothAvailabilityChangedNotification";
inline constexpr const char* BluetoothConnectionStatusChangedNotification = "BluetoothConnectionStatusChangedNotification";
inline constexpr const char* BluetoothDeviceConnectSuccessNotification = "BluetoothDeviceConnectSuccessNotification";
inline constexpr const char* BluetoothDeviceDisconnectSuccessNotification = "BluetoothDeviceDisconnectSuccessNotification";
inline constexpr const char* BluetoothDeviceBatteryChangedNotification = "BluetoothDeviceBatteryChangedNotification";
// Posted with the device as object when a hands-free device asks for voice commands and when it
// ends them.
inline constexpr const char* BluetoothHandsfreeInitiatedVoiceCommand = "BluetoothHandsfreeInitiatedVoiceCommand";
inline constexpr const char* BluetoothHandsfreeEndedVoiceCommand = "BluetoothHandsfreeEndedVoiceCommand";
// Posted by the manager as its power changes.
inline constexpr const char* BluetoothPowerChangedNotification = "BluetoothPowerChangedNotification";

// The connected-services bit of a tethering connection.
inline constexpr std::uint32_t kBTServiceTethering = 0x1000;

// One paired device.
class BTDevice : public FNObject {
public:
    BTDevice(std::string address, std::string name) : address_(std::move(address)), name_(std::move(name)) {}

    const std::string& address() const { return address_; }
    const std::string& name() const { return name_; }
    bool connected() const { return connected_; }
    bool supportsBatteryLevel() const { return supportsBatteryLevel_; }
    int batteryLevel() const { return batteryLevel_; }
    std::uint32_t connectedServices() const { return connectedServices_; }

    std::string description() const override;

private:
    friend class BTLinkManager;
    const std::string address_;
    const std::string name_;
    bool connected_ = false;
    bool supportsBatteryLevel_ = false;
    int batteryLevel_ = 0;
    std::uint32_t connectedServices_ = 0;
};

// The device's Bluetooth link, simulated in the process: the paired devices and whether the link
// is connectable, scanning or advertising. The simulated device pairs, connects and drains
// devices here, and every change is posted as the link would post it. Main thread.
class BTLinkManager : public FNObject {
public:
    static std::shared_ptr<BTLinkManager> sharedInstance();

    const std::vector<std::shared_ptr<BTDevice>>& pairedDevices() const { return paired_; }
    bool connectable() const { return connectable_; }
    bool scanning() const { return scanning_; }
    bool advertising() const { return advertising_; }
    // Some paired device is connected.
    bool connected() const;

    // The radio's power, and whether it can be used at all.
    bool enabled() const { return enabled_; }
    bool available() const { return available_; }
    // Answers no, changing nothing, while the simulated radio refuses power changes. Powered, the
    // radio is connectable; powered off, it is not, and its devices are disconnected.
    bool setEnabled(bool enabled);

    // The simulated device.
    void setAvailable(bool available);
    void setRefusesPowerChanges(bool refuses) { refusesPowerChanges_ = refuses; }
    void setConnectable(bool connectable);
    void setScanningAdvertising(bool scanning, bool advertising);
    void pairDevice(const std::shared_ptr<BTDevice>& device);
    void connectDeviceWithServices(const std::shared_ptr<BTDevice>& device, std::uint32_t services);
    void disconnectDevice(const std::shared_ptr<BTDevice>& device);
    // Tells a hands-free device to leave its voice-command mode; recorded.
    void endVoiceCommand(const std::shared_ptr<BTDevice>& device);
    const std::vector<std::shared_ptr<BTDevice>>& endedVoiceCommands() const { return endedVoiceCommands_; }
    // The simulated device: a hands-free device's voice button (pressed, or its mode ending).
    void simulateVoiceCommandRequest(const std::shared_ptr<BTDevice>& device);
    void simulateVoiceCommandEnd(const std::shared_ptr<BTDevice>& device);
    // A level below 0 is a device that cannot report one.
    void setBatteryLevelOfDevice(int level, const std::shared_ptr<BTDevice>& device);

private:
    void post(const char* name, const std::shared_ptr<BTDevice>& device = nullptr);

    std::vector<std::shared_ptr<BTDevice>> paired_;
    std::vector<std::shared_ptr<BTDevice>> endedVoiceCommands_;
    bool enabled_ = false;
    bool available_ = true;
    bool refusesPowerChanges_ = false;
    bool connectable_ = false;
    bool scanning_ = false;
    bool advertising_ = false;
};
