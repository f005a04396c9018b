#include "notificationcenter/HTNotificationCenterController.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <utility>

namespace {

std::shared_ptr<HTNotificationCenterController>& instance()
{
    static auto* shared = new std::shared_ptr<HTNotificationCenterController>;
    return *shared;
}

const FNProcessStateReset kResetInstance([] { FNProcessState::retire(std::exchange(instance(), nullptr)); });

} // namespace

std::shared_ptr<HTNotificationCenterController> HTNotificationCenterController::sharedInstance()
{
    if (!instance())
        instance() = std::make_shared<HTNotificationCenterController>();
    return instance();
}

std::shared_ptr<HTNotificationCenterController> HTNotificationCenterController::sharedInstanceIfExists()
{
    return instance();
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
