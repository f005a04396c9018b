#include "testrecipes/HTSoftwareUpdateAuthenticationAlertRecipe.h"

#include "softwareupdate/HTSoftwareUpdateController.h"

void HTSoftwareUpdateAuthenticationAlertRecipe::handleVolumeIncrease()
{
    HTSoftwareUpdateController::sharedInstance()->_showOrScheduleNextInstallAlert();
}

void HTSoftwareUpdateAuthenticationAlertRecipe::handleVolumeDecrease()
{
    handleVolumeIncrease();
}
