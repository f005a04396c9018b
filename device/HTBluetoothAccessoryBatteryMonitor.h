#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>
#include <set>
#include <string>

class BYBatteryDevice;

// Tells the user, once each time, that the battery of the shell's one monitored accessory model
// runs low; an accessory whose battery recovers is told about again when it next runs low.
// Changes arrive on any thread and are handled on the main queue.
class HTBluetoothAccessoryBatteryMonitor : public FNObject {
public:
    static constexpr int kMonitoredVendorIdentifier = 1;
    static constexpr int kMonitoredProductIdentifier = 0x14C;

    static std::shared_ptr<HTBluetoothAccessoryBatteryMonitor> make();
    ~HTBluetoothAccessoryBatteryMonitor() override;

    const std::set<std::string>& accessoryNamesInLowPower() const { return accessoryNamesInLowPower_; }
    void _popLowPowerAlertForAccessoryIfNecessary(const std::shared_ptr<BYBatteryDevice>& accessory);

    std::string description() const override;

private:
    std::set<std::string> accessoryNamesInLowPower_;
};

// "<name> Low Battery", the percentage left and one "Close" button.
class HTBluetoothAccessoryLowPowerAlertItem : public HTAlertItem {
public:
    HTBluetoothAccessoryLowPowerAlertItem(std::string accessoryName, int batteryLevel)
        : accessoryName_(std::move(accessoryName)), batteryLevel_(batteryLevel)
    {
    }

    const std::string& accessoryName() const { return accessoryName_; }
    int batteryLevel() const { return batteryLevel_; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    const std::string accessoryName_;
    const int batteryLevel_;
};
