#include "car/HTCarDisplaySceneManager.h"

#include "car/HTAurigaNowPlayingLayoutElementViewController.h"
#include "car/HTAurigaSceneLayoutViewController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTCarWindowLayoutStrategy.h"

#include "layout/HTLayoutElementViewController.h"
#include "toolkit/PWAction.h"

std::shared_ptr<HTAurigaScreenController> HTCarDisplaySceneManager::screenController() const
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    return manager ? manager->screenControllerForDisplay(display()) : nullptr;
}

std::shared_ptr<HTSceneLayoutViewController> HTCarDisplaySceneManager::_newLayoutControllerForDisplay(
    const std::shared_ptr<SHSDisplay>& display)
{
    auto controller = screenController();
    if (!controller)
        return nullptr;
    HTAurigaNowPlayingLayoutElementViewController::registerViewControllerClass();
    return std::make_shared<HTAurigaSceneLayoutViewController>(display, controller->sessionConfiguration());
}

std::shared_ptr<HTWindowLayoutStrategy> HTCarDisplaySceneManager::_sceneWindowLayoutStrategy()
{
    auto controller = screenController();
    if (!controller)
        return nullptr;
    return HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(controller->sessionConfiguration(),
                                                                      HTCarWindowLayoutStrategy::kLayoutFullScreen);
}

bool HTCarDisplaySceneManager::_handleActionForScene(const std::shared_ptr<PWAction>& action, const std::shared_ptr<SHScene>& scene)
{
    if (action && action->actionType() == PWActionTypeBack)
        if (auto controller = screenController())
            if (controller->isShowingNowPlaying() || externalForegroundApplicationScenes().contains(scene)) {
                controller->handleUnhandledBack();
                return true;
            }
    return HTSceneManager::_handleActionForScene(action, scene);
}
