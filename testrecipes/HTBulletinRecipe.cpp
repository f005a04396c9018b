#include "core/HTCommon.h"
#include "testrecipes/HTBulletinRecipe.h"

#include "bulletins/HTBulletinBannerController.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

namespace {

std::shared_ptr<HTLockScreenNotificationListController> htBulletinRecipeLockScreenList()
{
    auto controller = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController());
    return controller ? controller->notificationListController() : nullptr;
}

// Both buttons give the car screen the same test banner; nothing without an active car screen.
void htBulletinRecipeShowCarTestNotification()
{
    auto car = HTAurigaScreenManager::sharedInstance()->activeScreenController();
    if (auto list = car ? car->notificationController() : nullptr)
        list->_showTestNotificationWithTitle("Test notification");
}

} // namespace

void HTBulletinRecipe::handleVolumeIncrease()
{
    if (auto list = htBulletinRecipeLockScreenList())
        list->handleVolumeIncrease();
    HTBulletinBannerController::sharedInstance()->handleVolumeIncrease();
    htBulletinRecipeShowCarTestNotification();
}

void HTBulletinRecipe::handleVolumeDecrease()
{
    if (auto list = htBulletinRecipeLockScreenList())
        list->handleVolumeDecrease();
    HTBulletinBannerController::sharedInstance()->handleVolumeDecrease();
    htBulletinRecipeShowCarTestNotification();
}
