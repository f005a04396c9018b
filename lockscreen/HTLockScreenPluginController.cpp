#include "lockscreen/HTLockScreenPluginController.h"

#include "applications/HTApplication.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginLoader.h"
#include "lockscreen/HTLockScreenPluginOverlayContext.h"
#include "lockscreen/HTLockScreenPluginTransition.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWView.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace {

constexpr const char* kPhonePluginBundleName = "InCallLockScreen";
constexpr const char* kPluginControllerRequester = "PluginController";

} // namespace

HTLockScreenPluginController::HTLockScreenPluginController(const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController)
    : pluginLoader_(std::make_shared<HTLockScreenPluginLoader>()),
      transitionFactory_(std::make_shared<HTLockScreenPluginTransitionFactory>()),
      lockScreenViewController_(lockScreenViewController)
{
    auto center = FNNotificationCenter::defaultCenter();
    auto observe = [this, &center](const char* name, std::function<void(const FNNotification&)> handler) {
        observations_.push_back(center->addObserverForName(
            name, nullptr, nullptr, [handler = std::move(handler)](const auto& notification) { handler(*notification); }));
    };
    observe(HTAwayViewPluginVisibilityStatusChangeNotification, [this](const FNNotification&) { _refreshLockScreenPlugin(); });
    observe(HTLockScreenUIRelockedNotification, [this](const FNNotification&) {
        _disablePluginsPassingTestWithReason([](const HTLockScreenPlugin& plugin) { return plugin.controller()->shouldDisableOnRelock(); },
                                             HTAwayViewPluginDeactivatingForRelock);
    });
    observe(HTAwayViewPluginWantsToDisableNotification, [this](const FNNotification& notification) { _handlePluginDisable(notification); });
    observe(HTApplicationDidExitNotification, [this](const FNNotification& notification) { _handleApplicationExit(notification); });
}

HTLockScreenPluginController::~HTLockScreenPluginController()
{
    observations_.clear();
    _removeDisplayedPluginPermanently(true);
    _setActivePlugin(nullptr);
}

bool HTLockScreenPluginController::enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(
    const std::string& name, const FNValue& context, HTLockScreenPluginAnimationBlock block)
{
    if (!_loadLockScreenPluginWithNameActivationContext(name, context))
        return false;
    plugins_.at(name)->auxiliaryActivationAnimationBlock() = std::move(block);
    _refreshLockScreenPlugin();
    return true;
}

bool HTLockScreenPluginController::_loadLockScreenPluginWithNameActivationContext(const std::string& name, const FNValue& context)
{
    // A second request keeps the first one's controller and context.
    if (plugins_.contains(name))
        return false;
    auto controller = pluginLoader_->pluginControllerForNameActivationContext(name, context);
    if (!controller)
        return false;
    const FNValue& identifier = context[HTApplicationBundleIdentifierKey];
    controller->setEnablingApplicationBundleIdentifier(identifier.isString() ? std::optional{identifier.stringValue()} : std::nullopt);
    auto overlay = HTLockScreenPluginOverlayContext::withPluginNamePluginControllerLockScreenViewController(
        name, controller, lockScreenViewController_.lock());
    plugins_[name] = std::make_shared<HTLockScreenPlugin>(name, std::move(controller), std::move(overlay));
    return true;
}

bool HTLockScreenPluginController::disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
    const std::string& name, const FNValue& context, HTLockScreenPluginAnimationBlock block)
{
    const auto found = plugins_.find(name);
    if (found == plugins_.end())
        return false;
    // The active or displayed field keeps the record alive for the change away from it.
    const auto plugin = found->second;
    plugin->controller()->setDeactivationContext(context);
    plugin->auxiliaryDeactivationAnimationBlock() = std::move(block);
    plugins_.erase(found);
    _refreshLockScreenPlugin();
    return true;
}

void HTLockScreenPluginController::reset()
{
    _setActivePlugin(nullptr);
    _refreshLockScreenPlugin();
}

std::shared_ptr<HTAwayViewPluginController> HTLockScreenPluginController::activePlugin() const
{
    return activePlugin_ ? activePlugin_->controller() : nullptr;
}

std::shared_ptr<HTAwayViewPluginController> HTLockScreenPluginController::displayedPlugin() const
{
    return displayedPlugin_ ? displayedPlugin_->controller() : nullptr;
}

std::optional<std::string> HTLockScreenPluginController::activePluginBundleName() const
{
    return activePlugin_ ? std::optional{activePlugin_->bundleName()} : std::nullopt;
}

bool HTLockScreenPluginController::isPhonePluginActive() const
{
    return activePlugin_ && activePlugin_->bundleName() == kPhonePluginBundleName;
}

bool HTLockScreenPluginController::activePluginHidesNotificationList() const
{
    return activePlugin_ && _pluginHidesNotificationList(activePlugin_->controller().get());
}

bool HTLockScreenPluginController::_pluginHidesNotificationList(const HTAwayViewPluginController* controller) const
{
    if (!controller)
        return false;
    const int behavior = controller->notificationBehavior();
    return behavior == 0 || behavior == 3 || (behavior == 2 && !lockScreenHasNotifications_);
}

void HTLockScreenPluginController::setLockScreenHasNotifications(bool hasNotifications)
{
    if (hasNotifications == lockScreenHasNotifications_)
        return;
    lockScreenHasNotifications_ = hasNotifications;
    if (!activePlugin_ || activePlugin_->controller()->notificationBehavior() != 2)
        return;
    _transitionBetweenExclusionaryPluginAndNotificationList(hasNotifications);
}

// An exclusionary plug-in and the list take turns: the one showing fades out, then, unless the
// list's content changed back meanwhile, the other fades in.
void HTLockScreenPluginController::_transitionBetweenExclusionaryPluginAndNotificationList(bool toList)
{
    std::weak_ptr<HTLockScreenView> weakView = _lockScreenView();
    if (weakView.expired())
        return;
    std::weak_ptr<HTLockScreenPluginController> weakSelf = std::static_pointer_cast<HTLockScreenPluginController>(shared_from_this());
    const double duration = fadeDuration_;
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [weakView, toList] {
            if (auto view = weakView.lock()) {
                if (toList)
                    view->setPluginViewHiddenForRequester(true, kPluginControllerRequester);
                else
                    view->setNotificationsHiddenForRequester(true, kPluginControllerRequester);
            }
        },
        [weakView, weakSelf, toList, duration](bool) {
            auto self = weakSelf.lock();
            if (!self || self->lockScreenHasNotifications_ != toList)
                return;
            PWView::animateWithDurationAnimations(duration, [weakView, toList] {
                if (auto view = weakView.lock()) {
                    if (toList)
                        view->setNotificationsHiddenForRequester(false, kPluginControllerRequester);
                    else
                        view->setPluginViewHiddenForRequester(false, kPluginControllerRequester);
                }
            });
        });
}

std::shared_ptr<HTLockScreenPlugin> HTLockScreenPluginController::_highestPriorityPluginIgnoringViewDisplay(bool ignore) const
{
    std::int32_t best = INT32_MIN;
    std::shared_ptr<HTLockScreenPlugin> chosen;
    for (const auto& [name, plugin] : plugins_) {
        const std::int32_t priority = plugin->controller()->pluginPriority();
        if (priority >= best && (ignore || plugin->controller()->viewCanBeDisplayed())) {
            chosen = plugin;
            best = priority;
        }
    }
    return chosen;
}

void HTLockScreenPluginController::_refreshLockScreenPlugin()
{
    _setActivePlugin(_highestPriorityPluginIgnoringViewDisplay(true));
    _setDisplayedPlugin(_highestPriorityPluginIgnoringViewDisplay(false));
}

void HTLockScreenPluginController::_setActivePlugin(const std::shared_ptr<HTLockScreenPlugin>& plugin)
{
    if (plugin == activePlugin_)
        return;
    activePlugin_ = plugin;
    if (auto view = _lockScreenView()) {
        const auto* c = plugin ? plugin->controller().get() : nullptr;
        view->setCameraGrabberHiddenForRequester(c && !c->allowsLockScreenCamera(), kPluginControllerRequester);
        view->setTopGrabberHiddenForRequester(c && (!c->allowsNotificationCenter() || c->shouldShowLockStatusBarTime()),
                                              kPluginControllerRequester);
        view->setBottomGrabberHiddenForRequester(c && !c->allowsControlCenter(), kPluginControllerRequester);
    }
    _updateNotificationListForNewlyActivatedPlugin();
    if (auto delegate = delegate_.lock())
        delegate->pluginControllerActivePluginDidChange(*this, activePlugin());
}

std::shared_ptr<HTLockScreenView> HTLockScreenPluginController::_lockScreenView() const
{
    auto owner = lockScreenViewController_.lock();
    return owner ? owner->lockScreenView() : nullptr;
}

void HTLockScreenPluginController::_updateNotificationListForNewlyActivatedPlugin()
{
    auto view = _lockScreenView();
    if (!view)
        return;
    const auto* c = activePlugin_ ? activePlugin_->controller().get() : nullptr;
    view->setPluginViewHiddenForRequester(c && c->notificationBehavior() == 2 && lockScreenHasNotifications_, kPluginControllerRequester);
    view->setNotificationsHiddenForRequester(_pluginHidesNotificationList(c), kPluginControllerRequester);
}

void HTLockScreenPluginController::_setDisplayedPlugin(const std::shared_ptr<HTLockScreenPlugin>& plugin)
{
    if ((plugin == displayedPlugin_ && !removedDisplayedPluginTemporarily_) || !allowDisplayOfPlugins_)
        return;
    // Shown only into a lock-screen view; taking one down needs none.
    if (plugin && !_lockScreenView())
        return;
    if (removedDisplayedPluginTemporarily_) {
        removedDisplayedPluginTemporarily_ = false;
        transitionFromPluginToPlugin(nullptr, displayedPlugin_);
        return;
    }
    auto old = std::exchange(displayedPlugin_, plugin);
    if (old && !pluginControllerReceivedViewWillDisappear_)
        old->controller()->viewWillDisappear(false);
    pluginControllerReceivedViewWillDisappear_ = false;
    pluginControllerReceivedViewDidDisappear_ = false;
    if (displayedPlugin_)
        displayedPlugin_->controller()->setEffectivePresentationStyle(displayedPlugin_->controller()->presentationStyle());
    transitionFromPluginToPlugin(old, displayedPlugin_);
}

void HTLockScreenPluginController::transitionFromPluginToPlugin(const std::shared_ptr<HTLockScreenPlugin>& from,
                                                                const std::shared_ptr<HTLockScreenPlugin>& to)
{
    auto context = std::make_shared<HTLockScreenPluginTransitionContext>();
    context->fromPlugin = from;
    context->toPlugin = to;
    context->lockScreenViewController = lockScreenViewController_.lock();
    transitionFactory_->transitionWithContext(context)->beginTransition();
}

void HTLockScreenPluginController::_removeDisplayedPluginPermanently(bool permanent)
{
    if (!displayedPlugin_)
        return;
    const auto& controller = displayedPlugin_->controller();
    if (!pluginControllerReceivedViewWillDisappear_)
        controller->viewWillDisappear(false);
    if (!pluginControllerReceivedViewDidDisappear_)
        controller->viewDidDisappear(false);
    if (permanent) {
        removedDisplayedPluginTemporarily_ = false;
        displayedPlugin_ = nullptr;
    } else {
        removedDisplayedPluginTemporarily_ = true;
    }
    pluginControllerReceivedViewWillDisappear_ = false;
    pluginControllerReceivedViewDidDisappear_ = false;
}

void HTLockScreenPluginController::handleUIUnlock()
{
    _disablePluginsPassingTestWithReason([](const HTLockScreenPlugin& plugin) { return plugin.controller()->shouldDisableOnUnlock(); },
                                         HTAwayViewPluginDeactivatingForUnlock);
    _removeDisplayedPluginPermanently(true);
}

void HTLockScreenPluginController::handleLockScreenTemporarilyDismissed()
{
    _removeDisplayedPluginPermanently(false);
    pluginControllerReceivedViewWillDisappear_ = true;
    pluginControllerReceivedViewDidDisappear_ = true;
}

void HTLockScreenPluginController::_disablePluginsPassingTestWithReason(const std::function<bool(const HTLockScreenPlugin&)>& test,
                                                                       const char* reason)
{
    const FNValue context = FNValue::dictionary({{HTAwayViewPluginDeactivationReasonKey, FNValue(reason)}});
    std::vector<std::string> names;
    for (const auto& [name, plugin] : plugins_) {
        if (test(*plugin))
            names.push_back(name);
    }
    for (const auto& name : names)
        disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(name, context);
}

void HTLockScreenPluginController::_handleApplicationExit(const FNNotification& notification)
{
    auto application = std::dynamic_pointer_cast<HTApplication>(notification.object());
    if (!application)
        return;
    const std::optional<std::string> identifier{application->bundleIdentifier()};
    _disablePluginsPassingTestWithReason(
        [&identifier](const HTLockScreenPlugin& plugin) { return plugin.controller()->enablingApplicationBundleIdentifier() == identifier; },
        HTAwayViewPluginDeactivatingForApplicationExit);
}

void HTLockScreenPluginController::_handlePluginDisable(const FNNotification& notification)
{
    for (const auto& [name, plugin] : plugins_) {
        if (plugin->controller() == notification.object()) {
            const std::string found = name;
            disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(found, FNValue());
            return;
        }
    }
}

bool HTLockScreenPluginController::sendEventToPlugin(const std::function<bool(HTAwayViewPluginController&)>& event)
{
    if (!activePlugin_)
        return false;
    bool handled = event(*activePlugin_->controller());
    if (!handled && displayedPlugin_ && activePlugin_ != displayedPlugin_)
        handled = event(*displayedPlugin_->controller());
    return handled;
}

bool HTLockScreenPluginController::handleMenuButtonTap()
{
    return sendEventToPlugin([](HTAwayViewPluginController& plugin) { return plugin.handleMenuButtonTap(); });
}

bool HTLockScreenPluginController::handleMenuButtonDoubleTap()
{
    return sendEventToPlugin([](HTAwayViewPluginController& plugin) { return plugin.handleMenuButtonDoubleTap(); });
}

bool HTLockScreenPluginController::wantsMenuButtonHeldEvent()
{
    return sendEventToPlugin([](HTAwayViewPluginController& plugin) { return plugin.wantsMenuButtonHeldEvent(); });
}

bool HTLockScreenPluginController::handleMenuButtonHeld()
{
    return sendEventToPlugin([](HTAwayViewPluginController& plugin) { return plugin.handleMenuButtonHeld(); });
}

bool HTLockScreenPluginController::handleLockButtonPressed()
{
    return sendEventToPlugin([](HTAwayViewPluginController& plugin) { return plugin.handleLockButtonPressed(); });
}

bool HTLockScreenPluginController::handleVolumeUpButtonPressed()
{
    return sendEventToPlugin([](HTAwayViewPluginController& plugin) { return plugin.handleVolumeUpButtonPressed(); });
}

bool HTLockScreenPluginController::handleVolumeDownButtonPressed()
{
    return sendEventToPlugin([](HTAwayViewPluginController& plugin) { return plugin.handleVolumeDownButtonPressed(); });
}

bool HTLockScreenPluginController::handleHeadsetButtonPressed(bool down)
{
    return sendEventToPlugin([down](HTAwayViewPluginController& plugin) { return plugin.handleHeadsetButtonPressed(down); });
}
