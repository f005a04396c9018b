#include "controlcenter/HTControlCenterController.h"

#include "core/HTWindow.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

#include <utility>

namespace {

std::shared_ptr<HTControlCenterController>& controlCenterController()
{
    static auto* shared = new std::shared_ptr<HTControlCenterController>;
    return *shared;
}

const FNProcessStateReset kResetControlCenterController([] { FNProcessState::retire(std::exchange(controlCenterController(), nullptr)); });

} // namespace

std::shared_ptr<HTControlCenterController> HTControlCenterController::sharedInstance()
{
    if (!controlCenterController())
        controlCenterController() = std::make_shared<HTControlCenterController>();
    return controlCenterController();
}

std::shared_ptr<HTControlCenterController> HTControlCenterController::sharedInstanceIfExists()
{
    return controlCenterController();
}

void HTControlCenterController::notifyObservers(void (HTControlCenterObserver::*operation)())
{
    for (const auto& observer : observers_.allObjects())
        ((*observer).*operation)();
}

void HTControlCenterController::presentAnimated(bool)
{
    if (visible_)
        return;
    presented_ = true;
    notifyObservers(&HTControlCenterObserver::controlCenterWillPresent);
    notifyObservers(&HTControlCenterObserver::controlCenterWillBeginTransition);
    visible_ = true;
    notifyObservers(&HTControlCenterObserver::controlCenterDidFinishTransition);
}

void HTControlCenterController::dismissAnimatedWithAdditionalAnimationsCompletion(bool animated,
                                                                                  const Animations& additionalAnimations,
                                                                                  Completion completion)
{
    const bool wasVisible = visible_;
    if (wasVisible)
        notifyObservers(&HTControlCenterObserver::controlCenterWillBeginTransition);
    visible_ = false;
    std::weak_ptr<HTControlCenterController> weakSelf =
        std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        animated ? transitionAnimationDuration() : 0, additionalAnimations,
        [weakSelf, wasVisible, completion = std::move(completion)](bool) {
            auto self = weakSelf.lock();
            if (self && wasVisible) {
                self->presented_ = false;
                self->notifyObservers(&HTControlCenterObserver::controlCenterDidFinishTransition);
                self->notifyObservers(&HTControlCenterObserver::controlCenterDidDismiss);
                FNNotificationCenter::defaultCenter()->postNotificationName(HTControlCenterControllerDidDismissNotification);
            }
            if (completion)
                completion();
        });
}

const std::shared_ptr<HTWindow>& HTControlCenterController::window()
{
    if (!window_) {
        auto screen = PWScreen::mainScreen();
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(screen->bounds());
        auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier("com.varnel.hearth.controlcenter", settings);
        window_ = std::make_shared<HTWindow>(screen, nullptr, "ControlCenter", scene);
    }
    return window_;
}
