#include "lockscreen/HTDeviceLockController.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSDisplayServices.h"
#include "lockscreen/HTLockScreenManager.h"

HTDeviceLockController::HTDeviceLockController()
{
    if (deviceLockState() != HTFDeviceLockStateUnlocked)
        _setSecureModePostNotification(true, false);
}

std::shared_ptr<HTDeviceLockController> HTDeviceLockController::sharedController()
{
    static FNProcessWide<HTDeviceLockController> controller;
    return controller.get();
}

void HTDeviceLockController::_setSecureModePostNotification(bool on, bool post)
{
    if (on == inSecureMode_)
        return;
    inSecureMode_ = on;
    FNLog(on ? "Telling keelson to enable secure lock screen." : "Telling keelson to disable secure lock screen.");
    if (post)
        FNNotificationCenter::defaultCenter()->postNotificationName(
            on ? HTDeviceWillEnableDisplaySecureModeNotification : HTDeviceWillDisableDisplaySecureModeNotification,
            shared_from_this());
    KLSDisplaySetSecureMode(on);
}

void HTDeviceLockController::_lockStateChangedFromTo(int from, int to)
{
    if (to == HTFDeviceLockStateLocked) {
        _setSecureModePostNotification(true, true);
    } else if (to == HTFDeviceLockStateUnlocked) {
        if (from == HTFDeviceLockStateLocked) {
            if (auto lockScreen = HTLockScreenManager::sharedInstanceIfExists())
                lockScreen->exitLostModeIfNecessaryFromRemoteRequest(false);
        }
        _setSecureModePostNotification(false, true);
    }
}
