#pragma once

#include "animations/HTUIBlockAnimationController.h"

#include <functional>
#include <memory>

class HTSceneLayoutViewController;

// The animation of a layout transition: runs one of its layout controller's animations with its
// settings, after any overlays in the way have been dismissed.
class HTSceneLayoutTransitionAnimationController : public HTUIBlockAnimationController {
public:
    using LayoutAnimation = std::function<void(const std::shared_ptr<HTWorkspaceTransitionRequest>& provider,
                                               const std::shared_ptr<HTSceneLayoutViewController>& layoutController,
                                               const std::shared_ptr<const GWAnimationSettings>& settings,
                                               std::function<void(bool finished)> completion)>;

    // The animation is required.
    HTSceneLayoutTransitionAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> provider,
                                               std::shared_ptr<HTSceneLayoutViewController> layoutController,
                                               std::shared_ptr<const GWAnimationSettings> settings, LayoutAnimation animation);

    const std::shared_ptr<HTSceneLayoutViewController>& layoutController() const { return layoutController_; }

    // The layout controller's view.
    std::shared_ptr<PWView> containerView() const override;

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;

private:
    const std::shared_ptr<HTSceneLayoutViewController> layoutController_;
};
