#include "lockscreen/HTLockScreenPluginOverlayViewController.h"

#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockOverlayView.h"

#include <utility>

std::shared_ptr<HTLockScreenPluginOverlayViewController>
HTLockScreenPluginOverlayViewController::withPluginController(const std::shared_ptr<HTAwayViewPluginController>& pluginController)
{
    if (!pluginController || pluginController->overlayStyle() == 5)
        return nullptr;
    return std::make_shared<HTLockScreenPluginOverlayViewController>(pluginController);
}

HTLockScreenPluginOverlayViewController::HTLockScreenPluginOverlayViewController(std::shared_ptr<HTAwayViewPluginController> pluginController)
    : pluginController_(std::move(pluginController))
{
}

int HTLockScreenPluginOverlayViewController::overlayViewStyleForPluginOverlayStyle(int overlayStyle)
{
    switch (overlayStyle) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

void HTLockScreenPluginOverlayViewController::loadView()
{
    setView(_newOverlayView());
}

std::shared_ptr<HTLockOverlayView> HTLockScreenPluginOverlayViewController::_newOverlayView() const
{
    const int overlayStyle = pluginController_->overlayStyle();
    if (overlayStyle == 5)
        return nullptr;
    return HTLockOverlayView::withFrameStyle(FNRect{}, overlayViewStyleForPluginOverlayStyle(overlayStyle));
}
