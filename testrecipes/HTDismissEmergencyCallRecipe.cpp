#include "testrecipes/HTDismissEmergencyCallRecipe.h"

#include "foundation/FNError.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

void HTDismissEmergencyCallRecipe::handleVolumeIncrease()
{
    if (auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController())
        lockScreen->emergencyDialerExitedWithError(FNError{"blah", 0, {}});
}

void HTDismissEmergencyCallRecipe::handleVolumeDecrease()
{
    if (auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController())
        lockScreen->exitEmergencyDialerAnimated(true);
}
