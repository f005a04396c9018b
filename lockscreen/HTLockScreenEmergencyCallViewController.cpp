#include "lockscreen/HTLockScreenEmergencyCallViewController.h"

#include "foundation/FNLog.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

void HTLockScreenEmergencyCallViewController::viewServiceDidTerminateWithError(const std::optional<FNError>& error)
{
    FNLog("%s %@ -> %@", std::string("viewServiceDidTerminateWithError"), description(), error ? error->description : std::string("(null)"));
    if (auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController())
        lockScreen->emergencyDialerExitedWithError(error);
}

void HTLockScreenEmergencyCallViewController::dismiss()
{
    if (auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController())
        lockScreen->exitEmergencyDialerAnimated(true);
}
