#include "testrecipes/HTRaiseToListenTestRecipe.h"

#include "core/HTCommon.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

namespace {

void htRaiseToListenTrigger()
{
    auto controller = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController());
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
