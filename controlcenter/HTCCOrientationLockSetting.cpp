#include "controlcenter/HTCCOrientationLockSetting.h"

#include "core/HTDeviceClass.h"
#include "iconmodel/HTIconSupport.h"

std::string HTCCOrientationLockSetting::displayName()
{
    return HTIconLocalizedShellString(HTDeviceIsTablet() ? "CONTROL_CENTER_STATUS_ORIENTATION_LOCK_NAME"
                                                  : "CONTROL_CENTER_STATUS_PORTRAIT_ORIENTATION_LOCK_NAME");
}
