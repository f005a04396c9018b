#pragma once

#include "animations/HTUIBlockAnimationController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTDismissOverlaysAnimationController;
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
    // Which of the layout's animations it runs, for descriptions and audit histories.
    const std::string& animationName() const { return animationName_; }
    void setAnimationName(std::string name) { animationName_ = std::move(name); }

    // The layout controller's view.
    std::shared_ptr<PWView> containerView() const override;

protected:
    // The succinct form, then the animation's name when it has one.
    std::optional<std::string> _ownDescription() const override;
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _setupStartDependencies() override;

private:
    const std::shared_ptr<HTSceneLayoutViewController> layoutController_;
    std::string animationName_;
    // The overlays (control centre, notification centre) put away before the layout moves.
    std::shared_ptr<HTDismissOverlaysAnimationController> dismissOverlays_;
};
