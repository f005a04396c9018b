#include "controlcenter/HTCCWiFiSetting.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "iconmodel/HTIconSupport.h"

std::string HTCCWiFiSetting::displayName()
{
    return HTIconLocalizedShellString(DQGetBoolAnswer("wapi") ? "CONTROL_CENTER_STATUS_WLAN_NAME" : "CONTROL_CENTER_STATUS_WIFI_NAME");
}
