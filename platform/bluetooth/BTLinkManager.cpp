/*
 * Simulates the Bluetooth link by changing flags on the manager and its devices, then posting on
 * the default notification centre. Setters store the new state before they post, so an observer
 * that reads back sees the new value. The power, availability, connectable and scanning setters
 * return early when nothing changes, which keeps repeated calls silent. Power drives the rest:
 * switching it also changes connectability, and switching off disconnects devices and stops
 * scanning.
 */
#include "bluetooth/BTLinkManager.h"

#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

#include <algorithm>

std::string BTDevice::description() const
{
    return FNFormat("<BTDevice %@ %@>", address_, name_);
}

std::shared_ptr<BTLinkManager> BTLinkManager::sharedInstance()
{
    static FNProcessWide<BTLinkManager> shared;
    return shared.get();
}

bool BTLinkManager::connected() const
{
    return std::any_of(paired_.begin(), paired_.end(), [](const auto& device) { return device->connected(); });
}

void BTLinkManager::post(const char* name, const std::shared_ptr<BTDevice>& device)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name, device);
}

bool BTLinkManager::setEnabled(bool enabled)
{
    // Tested before the no-change case, so a refusing or unavailable radio answers false even when
    // asked for the state it already has.
    if (refusesPowerChanges_ || !available_)
        return false;
    if (enabled == enabled_)
        return true;
    enabled_ = enabled;
    // Posted directly because the object here is the manager, while post() takes a device.
    FNNotificationCenter::defaultCenter()->postNotificationName(BluetoothPowerChangedNotification, shared_from_this());
    // A powered radio takes connections; one powered off drops its links and stops looking.
    if (!enabled) {
        // Walks a copy, since an observer of the disconnect posts may pair a device and so
        // reallocate the list.
        for (const auto& device : std::vector(paired_))
            disconnectDevice(device);
        setScanningAdvertising(false, false);
    }
    setConnectable(enabled);
    return true;
}

void BTLinkManager::setAvailable(bool available)
{
    if (available == available_)
        return;
    available_ = available;
    post(BluetoothAvailabilityChangedNotification);
}

void BTLinkManager::setConnectable(bool connectable)
{
    if (connectable == connectable_)
        return;
    connectable_ = connectable;
    post(BluetoothAvailabilityChangedNotification);
}

void BTLinkManager::setScanningAdvertising(bool scanning, bool advertising)
{
    if (scanning == scanning_ && advertising == advertising_)
        return;
    scanning_ = scanning;
    advertising_ = advertising;
    post(BluetoothConnectionStatusChangedNotification);
}

void BTLinkManager::pairDevice(const std::shared_ptr<BTDevice>& device)
{
    // Devices are matched by pointer, not by address, so pairing the same object twice is silent.
    if (!device || std::find(paired_.begin(), paired_.end(), device) != paired_.end())
        return;
    paired_.push_back(device);
    post(BluetoothAvailabilityChangedNotification);
}

void BTLinkManager::connectDeviceWithServices(const std::shared_ptr<BTDevice>& device, std::uint32_t services)
{
    // Connecting an unpaired device pairs it first, so connected() can find it in the paired list.
    // Connecting again replaces the services and posts again.
    pairDevice(device);
    device->connected_ = true;
    device->connectedServices_ = services;
    post(BluetoothDeviceConnectSuccessNotification, device);
    post(BluetoothConnectionStatusChangedNotification);
}

void BTLinkManager::disconnectDevice(const std::shared_ptr<BTDevice>& device)
{
    // Devices that are not connected post nothing, so powering off announces just the links it
    // really drops.
    if (!device || !device->connected_)
        return;
    device->connected_ = false;
    device->connectedServices_ = 0;
    post(BluetoothDeviceDisconnectSuccessNotification, device);
    post(BluetoothConnectionStatusChangedNotification);
}

void BTLinkManager::setBatteryLevelOfDevice(int level, const std::shared_ptr<BTDevice>& device)
{
    if (!device)
        return;
    // Support is judged on the raw level, before clamping hides the sign: -1 gives no support and
    // level 0, while 130 gives support and level 100.
    device->supportsBatteryLevel_ = level >= 0;
    device->batteryLevel_ = std::clamp(level, 0, 100);
    post(BluetoothDeviceBatteryChangedNotification, device);
}

void BTLinkManager::endVoiceCommand(const std::shared_ptr<BTDevice>& device)
{
    // Kept in order with repeats, and each entry holds its device alive.
    endedVoiceCommands_.push_back(device);
}

void BTLinkManager::simulateVoiceCommandRequest(const std::shared_ptr<BTDevice>& device)
{
    post(BluetoothHandsfreeInitiatedVoiceCommand, device);
}

void BTLinkManager::simulateVoiceCommandEnd(const std::shared_ptr<BTDevice>& device)
{
    post(BluetoothHandsfreeEndedVoiceCommand, device);
}
