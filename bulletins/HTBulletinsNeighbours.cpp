/*
 * Forwards questions from the bulletin code to the notification centre, the plug-in manager and
 * the lock screen. Where a subsystem is looked up with sharedInstanceIfExists, its absence counts
 * as a no rather than an error.
 */
#include "bulletins/HTBulletinsNeighbours.h"

#include "assistant/HTUIPluginManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTNotificationCenterController.h"

bool HTNeighbourNotificationCenterGrabberIsVisible()
{
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    return centre && centre->isGrabberVisible();
}

bool HTNeighbourUIPluginSuppressesNotifications()
{
    return HTUIPluginManager::sharedInstance()->suppressingNotifications();
}

bool HTNeighbourLockScreenPermitsNotificationCenterGesture()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager ? manager->lockScreenAlertIfExists() : nullptr;
    return lockScreen && lockScreen->isSystemGesturePermittedForPresentingController(HTNotificationCenterController::sharedInstanceIfExists().get());
}

void HTNeighbourRequestDeviceUnlockWithCompletion(const std::function<void(bool unlocked)>& completion)
{
    if (auto manager = HTLockScreenManager::sharedInstanceIfExists()) {
        manager->applicationRequestedDeviceUnlockWithCompletion(completion);
        return;
    }
    // With no manager the completion runs before this function returns, so callers must be ready
    // for an immediate answer.
    if (completion)
        completion(false);
}
