#pragma once

#include "workspace/HTSceneManager.h"

#include <memory>

class HTAurigaScreenController;

// The scene manager of a car display: the car's scene layout and its windows on the whole
// screen once the display has a car screen controller, the layout window in a local scene of its
// own (off the display while another view hosts it, as the lock-out does), and the back of car
// scenes turned into that controller's unhandled back.
class HTCarDisplaySceneManager : public HTSceneManager {
public:
    using HTSceneManager::HTSceneManager;

    // None while the display has no car screen controller.
    std::shared_ptr<HTSceneLayoutViewController> _newLayoutControllerForDisplay(const std::shared_ptr<SHSDisplay>& display) override;
    std::shared_ptr<HTWindowLayoutStrategy> _sceneWindowLayoutStrategy() override;
    std::shared_ptr<SHScene> _newSceneWindowScene() override;
    // A back from a car application scene, or any while now playing shows, is the car's.
    bool _handleActionForScene(const std::shared_ptr<PWAction>& action, const std::shared_ptr<SHScene>& scene) override;

private:
    std::shared_ptr<HTAurigaScreenController> screenController() const;
};
