#include "testrecipes/HTRaiseToListenTestRecipe.h"

#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

namespace {

void htRaiseToListenTrigger()
{
    auto controller = HTLockScreenManager::sharedInstance()->lockScreenViewController();
    if (auto list = controller ? controller->notificationListController() : nullptr)
        list->didReceiveRaiseGesture();
}

} // namespace

void HTRaiseToListenTestRecipe::handleVolumeIncrease()
{
    htRaiseToListenTrigger();
}

void HTRaiseToListenTestRecipe::handleVolumeDecrease()
{
    htRaiseToListenTrigger();
}
