#include "device/HTBluetoothController.h"

#include "assistant/HTVoiceControlController.h"
#include "audio/AQSystemController.h"
#include "bluetooth/BTLinkManager.h"
#include "core/HTUIController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"

#include <algorithm>

namespace {

void post(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name);
}

std::shared_ptr<BTDevice> deviceOf(const std::shared_ptr<FNNotification>& notification)
{
    return std::dynamic_pointer_cast<BTDevice>(notification->object());
}

} // namespace

std::shared_ptr<HTBluetoothController> HTBluetoothController::sharedInstance()
{
    static FNProcessWide<HTBluetoothController> shared;
    return shared.get();
}

HTBluetoothController::~HTBluetoothController()
{
    stopWatchingForDevices();
}

void HTBluetoothController::startWatchingForDevices()
{
    stopWatchingForDevices();
    watching_ = true;
    devices_ = BTLinkManager::sharedInstance()->pairedDevices();
    std::weak_ptr<HTBluetoothController> weak = std::static_pointer_cast<HTBluetoothController>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    using Handler = void (*)(HTBluetoothController&, const std::shared_ptr<FNNotification>&);
    auto observe = [&](const char* name, Handler handler) {
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [weak, handler](const auto& notification) {
            auto self = weak.lock();
            if (!self)
                return;
            FN_ASSERT(FNIsMainThread(), "this call must be made on the main thread");
            handler(*self, notification);
        }));
    };
    observe(HTUIHeadsetDockStatusChangedNotification, [](auto& self, const auto&) { self.noteDevicesChanged(); });
    observe(BluetoothAvailabilityChangedNotification, [](auto& self, const auto&) { self.connectionChanged(); });
    observe(BluetoothConnectionStatusChangedNotification, [](auto& self, const auto&) { self.connectionChanged(); });
    observe(BluetoothDeviceConnectSuccessNotification,
            [](auto& self, const auto& notification) { self.addDeviceNotification(deviceOf(notification)); });
    observe(BluetoothDeviceDisconnectSuccessNotification,
            [](auto& self, const auto& notification) { self.removeDeviceNotification(deviceOf(notification)); });
    observe(BluetoothDeviceBatteryChangedNotification, [](auto& self, const auto&) { self.batteryChanged(); });
    observe(BluetoothHandsfreeInitiatedVoiceCommand, [](auto&, const auto& notification) {
        HTVoiceControlController::sharedInstance()->bluetoothDeviceInitiatedVoiceControl(deviceOf(notification));
    });
    observe(BluetoothHandsfreeEndedVoiceCommand, [](auto&, const auto& notification) {
        HTVoiceControlController::sharedInstance()->bluetoothDeviceEndedVoiceControl(deviceOf(notification));
    });
    post(HTBluetoothBatteryAvailabilityChangedNotification);
}

void HTBluetoothController::stopWatchingForDevices()
{
    for (const auto& observation : observations_)
        observation->cancel();
    observations_.clear();
    devices_.clear();
    watching_ = false;
}

std::shared_ptr<BTDevice> HTBluetoothController::firstBTDeviceToReportBatteryLevel() const
{
    auto found = std::find_if(devices_.begin(), devices_.end(),
                              [](const auto& device) { return device->supportsBatteryLevel() && device->connected(); });
    return found == devices_.end() ? nullptr : *found;
}

std::shared_ptr<BTDevice> HTBluetoothController::deviceForAudioRoute(const FNValue& route) const
{
    const std::string uid = route[AQController_RouteDescriptionKey_RouteUID].stringValue();
    auto found = std::find_if(devices_.begin(), devices_.end(), [&](const auto& device) {
        return !device->address().empty() && uid.starts_with(device->address());
    });
    return found == devices_.end() ? nullptr : *found;
}

bool HTBluetoothController::canReportBatteryLevel() const
{
    auto controller = HTUIController::sharedInstanceIfExists();
    return (controller && controller->isHeadsetDocked()) || firstBTDeviceToReportBatteryLevel() != nullptr;
}

int HTBluetoothController::batteryLevel() const
{
    auto controller = HTUIController::sharedInstanceIfExists();
    if (controller && controller->isHeadsetDocked())
        return controller->headsetBatteryCapacity();
    auto device = firstBTDeviceToReportBatteryLevel();
    return device ? device->batteryLevel() : 0;
}

HTBluetoothLinkState HTBluetoothController::linkState() const
{
    auto manager = BTLinkManager::sharedInstance();
    return {manager->connectable(), manager->scanning(), manager->advertising(), manager->connected()};
}

void HTBluetoothController::updateBattery()
{
    post(HTBluetoothBatteryLevelChangedNotification);
}

void HTBluetoothController::noteDevicesChanged()
{
    post(HTBluetoothBatteryAvailabilityChangedNotification);
}

void HTBluetoothController::connectionChanged()
{
    devices_ = BTLinkManager::sharedInstance()->pairedDevices();
    post(HTBluetoothBatteryAvailabilityChangedNotification);
    updateTetheringConnected();
    post(HTBluetoothConnectionChangedNotification);
}

void HTBluetoothController::updateTetheringConnected()
{
    tetheringConnected_ = std::any_of(devices_.begin(), devices_.end(), [](const auto& device) {
        return (device->connectedServices() & kBTServiceTethering) != 0;
    });
}

void HTBluetoothController::addDeviceNotification(const std::shared_ptr<BTDevice>& device)
{
    if (!device || std::find(devices_.begin(), devices_.end(), device) != devices_.end())
        return;
    devices_.push_back(device);
    noteDevicesChanged();
}

void HTBluetoothController::removeDeviceNotification(const std::shared_ptr<BTDevice>& device)
{
    if (!device)
        return;
    std::erase(devices_, device);
    noteDevicesChanged();
}

void HTBluetoothController::batteryChanged()
{
    updateBattery();
    noteDevicesChanged();
}
