#include "testrecipes/HTFakeMelodeonRestoreTestRecipe.h"

#include "device/HTSyncController.h"

void HTFakeMelodeonRestoreTestRecipe::handleVolumeIncrease()
{
    HTSyncController::sharedInstance()->beginRestoring();
}

void HTFakeMelodeonRestoreTestRecipe::handleVolumeDecrease()
{
    HTSyncController::sharedInstance()->cancelRestoring();
}
