#include "lockscreen/HTLockScreenViewController.h"

#include "device/HTMediaController.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenNowPlayingPluginController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <utility>

namespace {

constexpr const char* kPluginsDisablingUnlockRequester = "PluginDisablingUnlock";

} // namespace

bool HTLockScreenViewController::isLockScreenPluginViewVisible() const
{
    const auto displayed = pluginController_ ? pluginController_->displayedPlugin() : nullptr;
    return displayed && displayed->isViewLoaded();
}

std::shared_ptr<HTAwayViewPluginController> HTLockScreenViewController::activeLockScreenPluginController() const
{
    return pluginController_ ? pluginController_->activePlugin() : nullptr;
}

void HTLockScreenViewController::enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(
    const std::string& name, const FNValue& context, HTLockScreenPluginAnimationBlock block)
{
    if (pluginController_ &&
        pluginController_->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(name, context, std::move(block))) {
        _updateDateTimerStatusBarAndLockSlider();
        _updateLegibility();
    }
}

void HTLockScreenViewController::disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
    const std::string& name, const FNValue& context, HTLockScreenPluginAnimationBlock block)
{
    if (pluginController_ &&
        pluginController_->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(name, context,
                                                                                                             std::move(block))) {
        _updateDateTimerStatusBarAndLockSlider();
        _updateLegibility();
    }
}

void HTLockScreenViewController::adjustLockScreenContentByOffsetForPluginControllerWithAnimationDuration(double offset, double duration)
{
    if (auto view = lockScreenView())
        view->setNotificationViewOffsetWithAnimationDuration(offset, duration);
}

void HTLockScreenViewController::_setNowPlayingControllerEnabled(bool enabled)
{
    if (enabled && !nowPlayingController_) {
        nowPlayingController_ = HTLockScreenNowPlayingPluginController::withLockScreenViewControllerMediaController(
            std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()), HTMediaController::sharedInstance());
        _setMediaControlsVisible(true);
    } else if (!enabled && nowPlayingController_) {
        nowPlayingController_->invalidateDisableTimer();
        nowPlayingController_ = nullptr;
    }
}

void HTLockScreenViewController::_resetActivePlugin()
{
    if (!pluginController_)
        return;
    pluginController_->setAllowDisplayOfPlugins(true);
    pluginController_->setLockScreenHasNotifications(hasNotifications());
    pluginController_->reset();
}

void HTLockScreenViewController::_removeActivePluginView()
{
    if (auto plugin = activeLockScreenPluginController())
        plugin->purgeView();
}

void HTLockScreenViewController::pluginControllerActivePluginDidChange(HTLockScreenPluginController&,
                                                                       const std::shared_ptr<HTAwayViewPluginController>& plugin)
{
    // The corners answer the new plug-in (whether it allows the camera, for one).
    _addCameraGrabberIfNecessary();
    _addBottomLeftGrabberIfNecessaryForAutoUnlock(false);
    _setHintManagerEnabledIfPossible(true);
    if (notificationListController_)
        notificationListController_->setActivePlugin(plugin);
    if (auto view = lockScreenView()) {
        const bool disallows = plugin && !plugin->allowsUnlocking();
        view->setSlideToUnlockHiddenForRequester(disallows, kPluginsDisablingUnlockRequester);
        view->setScrollingDisabledForRequester(disallows, kPluginsDisablingUnlockRequester);
    }
    if (HTWorkspaceActiveAlert().get() == this)
        HTMainStatusBarStateProvider::sharedInstance()->enableTime(shouldShowLockStatusBarTime());
}
