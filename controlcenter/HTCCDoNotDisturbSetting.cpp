#include "controlcenter/HTCCDoNotDisturbSetting.h"

#include "iconmodel/HTIconSupport.h"

std::string HTCCDoNotDisturbSetting::classDisplayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_DND_NAME");
}
