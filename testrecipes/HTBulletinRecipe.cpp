#include "testrecipes/HTBulletinRecipe.h"

#include "bulletins/HTBulletinBannerController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

namespace {

std::shared_ptr<HTLockScreenNotificationListController> htBulletinRecipeLockScreenList()
{
    auto controller = HTLockScreenManager::sharedInstance()->lockScreenViewController();
    return controller ? controller->notificationListController() : nullptr;
}

} // namespace

void HTBulletinRecipe::handleVolumeIncrease()
{
    if (auto list = htBulletinRecipeLockScreenList())
        list->handleVolumeIncrease();
    HTBulletinBannerController::sharedInstance()->handleVolumeIncrease();
}

void HTBulletinRecipe::handleVolumeDecrease()
{
    if (auto list = htBulletinRecipeLockScreenList())
        list->handleVolumeDecrease();
    HTBulletinBannerController::sharedInstance()->handleVolumeDecrease();
}
