#include "testrecipes/HTModalAlertRecipe.h"

#include "bulletins/HTBulletinModalController.h"

void HTModalAlertRecipe::handleVolumeIncrease()
{
    HTBulletinModalController::sharedInstance()->showTestBulletin();
}

void HTModalAlertRecipe::handleVolumeDecrease()
{
    HTBulletinModalController::sharedInstance()->showTestBulletin();
}
