#include "toolkit/PWDevice.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<PWDevice> PWDevice::currentDevice()
{
    static FNProcessWide<PWDevice> shared;
    return shared.get();
}

void PWDevice::setOrientationAnimated(int orientation, bool)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    FNNotificationCenter::defaultCenter()->postNotificationName(PWDeviceOrientationDidChangeNotification, shared_from_this());
}

std::string PWDevice::modelSpecificLocalizedStringKeyForKey(const std::string& key)
{
    return key + (DQCopyAnswer("DeviceClass").stringValue() == "tablet" ? "_TABLET" : "_PHONE");
}
