#include "device/HTBluetoothController.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTBluetoothController> HTBluetoothController::sharedInstance()
{
    static FNProcessWide<HTBluetoothController> shared;
    return shared.get();
}

void HTBluetoothController::updateBattery()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTBluetoothBatteryLevelChangedNotification);
}

void HTBluetoothController::_linkDidReport(const HTBluetoothLinkState& state)
{
    if (state == link_)
        return;
    link_ = state;
    FNNotificationCenter::defaultCenter()->postNotificationName(BluetoothConnectionStatusChangedNotification);
}

void HTBluetoothController::_headsetBatteryDidReport(int level)
{
    const bool canReport = level >= 0;
    auto center = FNNotificationCenter::defaultCenter();
    if (canReport != canReportBatteryLevel_) {
        canReportBatteryLevel_ = canReport;
        batteryLevel_ = canReport ? level : 0;
        center->postNotificationName(HTBluetoothBatteryAvailabilityChangedNotification);
    } else if (canReport && level != batteryLevel_) {
        batteryLevel_ = level;
        center->postNotificationName(HTBluetoothBatteryLevelChangedNotification);
    }
}
