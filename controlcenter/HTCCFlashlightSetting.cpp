#include "controlcenter/HTCCFlashlightSetting.h"

#include "core/HTDeviceClass.h"
#include "deviceproperties/DQDeviceProperties.h"

std::string HTCCFlashlightSetting::classDisplayName()
{
    return "Flashlight";
}

bool HTCCFlashlightSetting::isSupported(int /*section*/)
{
    return !HTDeviceIsTablet() && DQCopyDeviceDescription()["Hardware"]["Flashlight"].boolValue();
}
