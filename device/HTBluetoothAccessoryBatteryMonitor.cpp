#include "device/HTBluetoothAccessoryBatteryMonitor.h"

#include "alerts/HTAlertItemsController.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "power/BYBatteryDeviceController.h"

namespace {

constexpr const char* kHandlerIdentifier = "HTBluetoothAccessoryBatteryMonitor";

} // namespace

std::shared_ptr<HTBluetoothAccessoryBatteryMonitor> HTBluetoothAccessoryBatteryMonitor::make()
{
    auto monitor = std::shared_ptr<HTBluetoothAccessoryBatteryMonitor>(new HTBluetoothAccessoryBatteryMonitor());
    std::weak_ptr<HTBluetoothAccessoryBatteryMonitor> weak = monitor;
    BYBatteryDeviceController::sharedInstance()->addDeviceChangeHandlerWithIdentifier(
        [weak](const std::shared_ptr<BYBatteryDevice>& device) {
            if (device->isInternal() || device->vendorIdentifier() != kMonitoredVendorIdentifier ||
                device->productIdentifier() != kMonitoredProductIdentifier)
                return;
            FNQueue::main()->async([weak, device] {
                if (auto monitor = weak.lock())
                    monitor->_popLowPowerAlertForAccessoryIfNecessary(device);
            });
        },
        kHandlerIdentifier);
    return monitor;
}

HTBluetoothAccessoryBatteryMonitor::~HTBluetoothAccessoryBatteryMonitor()
{
    BYBatteryDeviceController::sharedInstance()->removeDeviceChangeHandlerWithIdentifier(kHandlerIdentifier);
}

void HTBluetoothAccessoryBatteryMonitor::_popLowPowerAlertForAccessoryIfNecessary(const std::shared_ptr<BYBatteryDevice>& accessory)
{
    if (!accessory->isLowBattery()) {
        accessoryNamesInLowPower_.erase(accessory->name());
        return;
    }
    if (!accessory->isConnected() || !accessoryNamesInLowPower_.insert(accessory->name()).second)
        return;
    HTAlertItemsController::sharedInstance()->activateAlertItem(
        std::make_shared<HTBluetoothAccessoryLowPowerAlertItem>(accessory->name(), accessory->percentCharge()));
}

std::string HTBluetoothAccessoryBatteryMonitor::description() const
{
    std::string names;
    for (const auto& name : accessoryNamesInLowPower_)
        names += (names.empty() ? "" : ", ") + name;
    GWDescriptionBuilder builder(this);
    builder.appendString("{" + names + "}", "Accessory Names in Low Power");
    return builder.build();
}

void HTBluetoothAccessoryLowPowerAlertItem::configureRequirePasscodeForActions(bool, bool requirePasscode)
{
    auto sheet = alertSheet();
    sheet->setTitle(FNFormat(localizedString("ACCESSORY_LOW_POWER_TITLE"), accessoryName_));
    const auto hearth = Hearth::sharedApplicationIfExists();
    const std::string percentage =
        hearth ? hearth->formattedPercentStringForNumber(batteryLevel_ / 100.0) : FNFormat("%d%%", batteryLevel_);
    sheet->setMessage(FNFormat(localizedString("ACCESSORY_LOW_POWER_MESSAGE"), percentage));
    if (!requirePasscode)
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(localizedString("CLOSE")));
}
