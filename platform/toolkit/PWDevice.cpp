#include "toolkit/PWDevice.h"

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
