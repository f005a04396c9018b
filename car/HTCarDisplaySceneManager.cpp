/*
 * Supplies a car display with its layout controller, window strategy and window scene, and routes
 * back actions. The car screen controller is looked up anew for each use and never stored. When
 * there is none, the layout controller and the strategy come back null and a back action takes the
 * ordinary path of the base class.
 */
#include "car/HTCarDisplaySceneManager.h"

#include "car/HTAurigaNowPlayingLayoutElementViewController.h"
#include "car/HTAurigaSceneLayoutViewController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTCarWindowLayoutStrategy.h"

#include "foundation/FNFormat.h"
#include "layout/HTLayoutElementViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

std::shared_ptr<HTAurigaScreenController> HTCarDisplaySceneManager::screenController() const
{
    // Either step can come up empty, with no manager or no controller for this display, so callers
    // must check the result.
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    return manager ? manager->screenControllerForDisplay(display()) : nullptr;
}

std::shared_ptr<HTSceneLayoutViewController> HTCarDisplaySceneManager::_newLayoutControllerForDisplay(
    const std::shared_ptr<SHSDisplay>& display)
{
    auto controller = screenController();
    if (!controller)
        return nullptr;
    // Now-playing entities name their view controller class by a string, so the class is
    // registered before a layout controller that may have to show one exists. This runs again for
    // each layout controller made.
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

// The scene's identifier contains this object's address, so two managers alive at the same time
// never ask for the same one.
std::shared_ptr<SHScene> HTCarDisplaySceneManager::_newSceneWindowScene()
{
    auto settings = std::make_shared<SHSceneSettings>();
    // Without a screen the scene starts with an empty frame.
    settings->setFrame(screen() ? screen()->bounds() : FNRect{});
    settings->setLevel(PWWindowLevelNormal);
    settings->setInterfaceOrientation(1);
    // A local scene with no client process: the shell draws the window itself.
    auto scene = sceneManager()->createSceneWithIdentifierDisplayClientProcessSettings(
        FNFormat("com.varnel.hearth.car.layout-%p", static_cast<const void*>(this)), display(), nullptr, settings);
    // If no scene or no host comes back, no handler is installed and the scene is returned as it
    // is, possibly null.
    if (const auto host = scene ? scene->contextHostManager() : nullptr) {
        // The handler is handed to the scene's host, so it holds the manager weakly: it does not
        // keep the manager alive, and a hosting change after the manager is gone does nothing.
        std::weak_ptr<HTCarDisplaySceneManager> weakSelf = std::static_pointer_cast<HTCarDisplaySceneManager>(shared_from_this());
        host->setHostingDidChangeHandler([weakSelf] {
            if (auto self = weakSelf.lock())
                self->_updateWindowVisibility();
        });
    }
    return scene;
}

bool HTCarDisplaySceneManager::_handleActionForScene(const std::shared_ptr<PWAction>& action, const std::shared_ptr<SHScene>& scene)
{
    // While now playing shows, the sending scene is not looked at; otherwise it must be among the
    // external foreground application scenes. A back that fails both tests goes to the base class
    // like other actions.
    if (action && action->actionType() == PWActionTypeBack)
        if (auto controller = screenController())
            if (controller->isShowingNowPlaying() || externalForegroundApplicationScenes().contains(scene)) {
                controller->handleUnhandledBack();
                // Reported as handled, so the base class does not act on the same back again.
                return true;
            }
    return HTSceneManager::_handleActionForScene(action, scene);
}
