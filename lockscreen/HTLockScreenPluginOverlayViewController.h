#pragma once

#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>

class HTAwayViewPluginController;

// The lock overlay of a plug-in: an overlay view of the style the plug-in's overlay style asks for.
class HTLockScreenPluginOverlayViewController : public HTLockOverlayViewController {
public:
    // Nothing for a plug-in that wants no overlay (style 5).
    static std::shared_ptr<HTLockScreenPluginOverlayViewController>
    withPluginController(const std::shared_ptr<HTAwayViewPluginController>& pluginController);
    explicit HTLockScreenPluginOverlayViewController(std::shared_ptr<HTAwayViewPluginController> pluginController);

    const std::shared_ptr<HTAwayViewPluginController>& pluginController() const { return pluginController_; }
    // The overlay view style for a plug-in overlay style.
    static int overlayViewStyleForPluginOverlayStyle(int overlayStyle);

    // PWViewController
    void loadView() override;

private:
    std::shared_ptr<HTLockOverlayView> _newOverlayView() const;

    const std::shared_ptr<HTAwayViewPluginController> pluginController_;
};
