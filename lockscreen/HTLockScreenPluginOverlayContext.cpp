#include "lockscreen/HTLockScreenPluginOverlayContext.h"

#include "hearthui/HTAwayViewPluginController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenPluginOverlayViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"

namespace {

// Style 2 is dark text over a light wallpaper.
constexpr long kPluginOverlayDarkLegibilityStyle = 2;

void pluginOverlayContextUpdate(bool active, const std::weak_ptr<HTLockScreenViewController>& weakOwner,
                                const std::shared_ptr<HTAwayViewPluginController>& plugin, const std::string& requester,
                                const std::weak_ptr<HTLockScreenPluginOverlayContext>& weakContext)
{
    auto owner = weakOwner.lock();
    if (auto view = owner ? owner->lockScreenView() : nullptr) {
        view->setCameraGrabberHiddenForRequester(active && !plugin->allowsLockScreenCamera(), requester);
        view->setMediaControlsHiddenForRequester(active && !plugin->allowsLockScreenMediaControls(), requester);
        view->setSlideToUnlockBlurHiddenForRequester(plugin->overlayStyle() == 5, requester);
        view->setLogoutButtonHiddenForRequester(active && !plugin->allowsLogout(), requester);
    }
    auto context = weakContext.lock();
    const bool off = active && !plugin->wantsPlinthAutoUnlock();
    // Told only on a change, so the sensor hears one request each way.
    if (!context || off == context->disabledPlinthMatching())
        return;
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(off, requester);
    context->setDisabledPlinthMatching(off);
}

} // namespace

std::shared_ptr<HTLockScreenPluginOverlayContext> HTLockScreenPluginOverlayContext::withPluginNamePluginControllerLockScreenViewController(
    const std::string& name, const std::shared_ptr<HTAwayViewPluginController>& pluginController,
    const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController)
{
    std::shared_ptr<HTLockOverlayViewController> overlay;
    if (_pluginNeedsOverlay(*pluginController))
        overlay = HTLockScreenPluginOverlayViewController::withPluginController(pluginController);
    auto context = std::make_shared<HTLockScreenPluginOverlayContext>(std::move(overlay), kPluginOverlayPriority);
    std::weak_ptr<HTLockScreenViewController> weakOwner = lockScreenViewController;
    std::weak_ptr<HTLockScreenPluginOverlayContext> weakContext = context;
    context->setActivationBlock([weakOwner, pluginController, name, weakContext] {
        pluginOverlayContextUpdate(true, weakOwner, pluginController, name, weakContext);
    });
    context->setDeactivationBlock([weakOwner, pluginController, name, weakContext] {
        pluginOverlayContextUpdate(false, weakOwner, pluginController, name, weakContext);
    });
    return context;
}

bool HTLockScreenPluginOverlayContext::_pluginNeedsOverlay(const HTAwayViewPluginController& pluginController)
{
    switch (pluginController.overlayStyle()) {
    case 5:
        return false;
    case 4: {
        // Only where the plug-in's own legibility does not already match a dark-text wallpaper.
        auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
        auto wallpaperSettings = wallpaper ? wallpaper->legibilitySettingsForVariant(0) : nullptr;
        auto pluginSettings = pluginController.legibilitySettings();
        return wallpaperSettings && wallpaperSettings->style() == kPluginOverlayDarkLegibilityStyle &&
               !(pluginSettings && pluginSettings->style() == kPluginOverlayDarkLegibilityStyle);
    }
    default:
        return true;
    }
}
