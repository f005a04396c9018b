#include "testrecipes/HTThermalTrapRecipe.h"

#include "lockscreen/HTDeviceLockController.h"

void HTThermalTrapRecipe::handleVolumeIncrease()
{
    HTDeviceLockController::sharedController()->setBlockedForThermalCondition(true);
}

void HTThermalTrapRecipe::handleVolumeDecrease()
{
    HTDeviceLockController::sharedController()->setBlockedForThermalCondition(false);
}
