#include "controlcenter/HTCCBluetoothSetting.h"

#include "iconmodel/HTIconSupport.h"

std::string HTCCBluetoothSetting::displayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_BLUETOOTH_NAME");
}
