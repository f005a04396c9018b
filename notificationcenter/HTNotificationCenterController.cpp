#include "notificationcenter/HTNotificationCenterController.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <utility>

namespace {

std::shared_ptr<HTNotificationCenterController>& notificationCenterController()
{
    static auto* shared = new std::shared_ptr<HTNotificationCenterController>;
    return *shared;
}

const FNProcessStateReset kResetNotificationCenterController([] { FNProcessState::retire(std::exchange(notificationCenterController(), nullptr)); });

} // namespace

std::shared_ptr<HTNotificationCenterController> HTNotificationCenterController::sharedInstance()
{
    if (!notificationCenterController())
        notificationCenterController() = std::make_shared<HTNotificationCenterController>();
    return notificationCenterController();
}

std::shared_ptr<HTNotificationCenterController> HTNotificationCenterController::sharedInstanceIfExists()
{
    return notificationCenterController();
}

void HTNotificationCenterController::presentAnimated(bool)
{
    visible_ = true;
}

void HTNotificationCenterController::dismissAnimatedCompletion(bool animated, Completion completion)
{
    const bool wasVisible = visible_;
    visible_ = false;
    if (!completion)
        return;
    if (!wasVisible || !animated) {
        completion();
        return;
    }
    FNQueue::main()->asyncAfter(transitionAnimationDuration(), std::move(completion));
}
