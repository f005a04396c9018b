/*
 * Holds the latest battery objects and tells handlers when readings change. A change makes a new
 * BYBatteryDevice that replaces the stored one, so devices already handed out keep their old
 * readings. Publishing compares and swaps under the mutex, copies the handlers, and calls them
 * once the lock is released. A handler may therefore call back into the controller, which would
 * otherwise lock the same mutex twice.
 */
#include "power/BYBatteryDeviceController.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

#include <algorithm>

std::shared_ptr<BYBatteryDeviceController> BYBatteryDeviceController::sharedInstance()
{
    static FNProcessWide<BYBatteryDeviceController> shared;
    return shared.get();
}

std::vector<std::shared_ptr<BYBatteryDevice>> BYBatteryDeviceController::connectedDevices() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<BYBatteryDevice>> devices{internal_};
    devices.insert(devices.end(), accessories_.begin(), accessories_.end());
    return devices;
}

// A handler added under an identifier already in use replaces the earlier one. It is not called
// with the current devices, only with later changes.
void BYBatteryDeviceController::addDeviceChangeHandlerWithIdentifier(Handler handler, const std::string& identifier)
{
    std::lock_guard lock(mutex_);
    handlers_[identifier] = std::move(handler);
}

// An unknown identifier is ignored. A publication that has already copied the handlers can still
// call the removed one.
void BYBatteryDeviceController::removeDeviceChangeHandlerWithIdentifier(const std::string& identifier)
{
    std::lock_guard lock(mutex_);
    handlers_.erase(identifier);
}

void BYBatteryDeviceController::publishInternalReadings(const BYBatteryDevice::Readings& published)
{
    // The device's own battery is always one of its power sources.
    BYBatteryDevice::Readings readings = published;
    // Set before the comparison below; otherwise readings that arrive without these flags would
    // differ from the stored ones each time and count as a change.
    readings.internal = true;
    readings.powerSource = true;
    std::vector<Handler> handlers;
    std::shared_ptr<BYBatteryDevice> device;
    {
        std::lock_guard lock(mutex_);
        if (internal_->readings() == readings)
            return;
        internal_ = std::make_shared<BYBatteryDevice>(readings);
        device = internal_;
        for (const auto& [identifier, handler] : handlers_)
            handlers.push_back(handler);
    }
    for (const Handler& handler : handlers)
        handler(device);
}

void BYBatteryDeviceController::publishAccessoryReadings(BYBatteryDevice::Readings readings)
{
    readings.internal = false;
    std::vector<Handler> handlers;
    auto device = std::make_shared<BYBatteryDevice>(readings);
    bool connectionChanged = false;
    {
        std::lock_guard lock(mutex_);
        auto known = std::find_if(accessories_.begin(), accessories_.end(),
                                  [&](const auto& accessory) { return accessory->name() == readings.name; });
        // An unknown accessory that is not connected has nothing to remove, so nobody is told.
        if (known == accessories_.end() && !readings.connected)
            return;
        if (known != accessories_.end() && (*known)->readings() == readings)
            return;
        // Worked out before the list is changed, since adding or erasing can invalidate the
        // iterator. A known accessory going from 50 to 60 percent gives false; a new name or a
        // disconnection gives true.
        connectionChanged = known == accessories_.end() || !readings.connected;
        if (known == accessories_.end())
            accessories_.push_back(device);
        else if (readings.connected)
            *known = device;
        else
            accessories_.erase(known);
        for (const auto& [identifier, handler] : handlers_)
            handlers.push_back(handler);
    }
    for (const Handler& handler : handlers)
        handler(device);
    // Comes after the handlers and outside the lock, when connectedDevices() already shows the new
    // list.
    if (connectionChanged)
        FNNotificationCenter::defaultCenter()->postNotificationName(BYBatteryDeviceControllerConnectedDevicesDidChangeNotification);
}

void BYBatteryDeviceController::_incrementPercentChargeForConnectedDevices(bool increment)
{
    // Copied first because publishAccessoryReadings takes the same mutex and may change the list.
    std::vector<BYBatteryDevice::Readings> changed;
    {
        std::lock_guard lock(mutex_);
        for (const auto& accessory : accessories_)
            changed.push_back(accessory->readings());
    }
    for (BYBatteryDevice::Readings& readings : changed) {
        // 95 goes up to 100. At 100 the readings stay equal, so publishing them reaches no
        // handler.
        readings.percentCharge = std::clamp(readings.percentCharge + (increment ? 10 : -10), 0, 100);
        publishAccessoryReadings(readings);
    }
}
