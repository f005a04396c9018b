#include "controlcenter/HTCCPersonalHotspotSetting.h"

#include "iconmodel/HTIconSupport.h"

std::string HTCCPersonalHotspotSetting::displayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_HOTSPOT_NAME");
}

bool HTCCPersonalHotspotSetting::enabledByDefault()
{
    return false;
}
