#include "notificationcenter/HTNotificationCenterController.h"

#include "core/HTWindow.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWScreen.h"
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
    auto finish = [wasVisible, completion = std::move(completion)] {
        if (wasVisible)
            FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerDidDismissNotification);
        if (completion)
            completion();
    };
    if (!wasVisible || !animated) {
        finish();
        return;
    }
    FNQueue::main()->asyncAfter(transitionAnimationDuration(), std::move(finish));
}

const std::shared_ptr<HTWindow>& HTNotificationCenterController::window()
{
    if (!window_) {
        auto screen = PWScreen::mainScreen();
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(screen->bounds());
        auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier("com.varnel.hearth.notificationcenter", settings);
        window_ = std::make_shared<HTWindow>(screen, nullptr, "NotificationCenter", scene);
    }
    return window_;
}
