/*
 * Gives the default in and out animations, which end at once by posting their notification, and
 * the replay of a stored deactivation.
 */
#include "hearthui/HTUIFullscreenAlertController.h"

#include "foundation/FNNotificationCenter.h"

#include <utility>

void HTUIFullscreenAlertController::animateViewIn()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTPluginFullscreenAlertDidAnimateInNotification,
                                                                shared_from_this());
}

void HTUIFullscreenAlertController::animateViewOut()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTPluginFullscreenAlertAnimatedOutNotification,
                                                                shared_from_this());
}

void HTUIFullscreenAlertController::invokePendingDeactivation()
{
    // Emptied before the call, so the invocation can store a new deactivation without losing it.
    auto pending = std::exchange(pendingDeactivation_, std::nullopt);
    if (pending && pending->invoke)
        pending->invoke();
}
