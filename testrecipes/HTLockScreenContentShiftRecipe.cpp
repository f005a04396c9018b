#include "testrecipes/HTLockScreenContentShiftRecipe.h"

#include "core/HTCommon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

void HTLockScreenContentShiftRecipe::handleVolumeIncrease()
{
    if (auto lockScreen = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController()))
        lockScreen->adjustLockScreenContentByOffsetForPluginControllerWithAnimationDuration(0.0, kAnimationDuration);
}

void HTLockScreenContentShiftRecipe::handleVolumeDecrease()
{
    if (auto lockScreen = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController()))
        lockScreen->adjustLockScreenContentByOffsetForPluginControllerWithAnimationDuration(kShiftedOffset, kAnimationDuration);
}
