#include "power/BYBatteryDeviceController.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<BYBatteryDeviceController> BYBatteryDeviceController::sharedInstance()
{
    static FNProcessWide<BYBatteryDeviceController> shared;
    return shared.get();
}

std::vector<std::shared_ptr<BYBatteryDevice>> BYBatteryDeviceController::connectedDevices() const
{
    std::lock_guard lock(mutex_);
    return {internal_};
}

void BYBatteryDeviceController::addDeviceChangeHandlerWithIdentifier(Handler handler, const std::string& identifier)
{
    std::lock_guard lock(mutex_);
    handlers_[identifier] = std::move(handler);
}

void BYBatteryDeviceController::removeDeviceChangeHandlerWithIdentifier(const std::string& identifier)
{
    std::lock_guard lock(mutex_);
    handlers_.erase(identifier);
}

void BYBatteryDeviceController::publishInternalReadings(const BYBatteryDevice::Readings& readings)
{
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
