#include "controlcenter/HTCCMuteSetting.h"

#include "core/HTDeviceClass.h"
#include "iconmodel/HTIconSupport.h"

std::string HTCCMuteSetting::displayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_MUTE_NAME");
}

bool HTCCMuteSetting::isSupported(int /*section*/)
{
    return HTDeviceIsTablet();
}
