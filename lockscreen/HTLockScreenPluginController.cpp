#include "lockscreen/HTLockScreenPluginController.h"

#include "applications/HTApplication.h"
#include "device/HTBacklightController.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginLoader.h"
#include "lockscreen/HTLockScreenPluginOverlayContext.h"
#include "lockscreen/HTLockScreenPluginTransition.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTLockScreenTestPluginSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

constexpr const char* kPhonePluginBundleName = "InCallLockScreen";
constexpr const char* kPluginControllerRequester = "PluginController";
constexpr const char* kTestPluginBundleName = "LockScreenTestPlugin";
constexpr const char* kLostModePluginBundleName = "LostfindTalyxLockScreen";

// Holds the enabled plug-ins' controllers so that the toolkit does not tell them of their view
// coming and going by itself: the plug-in controller tells them, once each way.
class HTLockScreenPluginHostViewController : public PWViewController {
public:
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
};

} // namespace

HTLockScreenPluginController::HTLockScreenPluginController(const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController)
    : pluginLoader_(std::make_shared<HTLockScreenPluginLoader>()),
      pluginHost_(std::make_shared<HTLockScreenPluginHostViewController>()),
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
    observe(HTLockScreenWillMoveToWindowNotification, [this](const FNNotification&) { _lockScreenWillMoveToWindow(); });
    observe(HTLockScreenDidMoveToWindowNotification, [this](const FNNotification&) { _lockScreenDidMoveToWindow(); });
    observe(HTAwayViewPluginLegibilitySettingsDidChangeNotification, [this](const FNNotification&) {
        if (auto owner = lockScreenViewController_.lock())
            owner->updateLegibility();
    });
    for (const char* name : {HTLockScreenHidingPasscodeViewDuringCallChangedNotification, HTLockScreenTelephoneCallUINeedsUpdateNotification,
                             HTLockScreenVistelCallUINeedsUpdateNotification})
        observe(name, [this](const FNNotification&) { _updateCallPluginPresentationStyle(); });
    observe(HTDevicePasscodeLockStateDidChangeNotification, [this](const FNNotification& notification) {
        // Only a device becoming passcode-locked can take the call plug-in's place away.
        const FNValue& wasLocked = notification.userInfo()[HTFDevicePasscodeLockStateWasPasscodeLockedKey];
        if (!wasLocked.isBoolean() || !wasLocked.boolValue())
            _updateCallPluginPresentationStyle();
    });
    testSettings_ = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenTestPluginSettings();
    testSettingsObserver_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
    if (testSettings_)
        testSettings_->addKeyObserver(testSettingsObserver_);
}

HTLockScreenPluginController::~HTLockScreenPluginController()
{
    testSettingsObserver_->detach();
    if (testSettings_)
        testSettings_->removeKeyObserver(testSettingsObserver_);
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
    pluginHost_->addChildViewController(controller);
    controller->didMoveToParentViewController(pluginHost_);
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

bool HTLockScreenPluginController::isPluginVisible() const
{
    return displayedPlugin_ && displayedPlugin_->controller()->isViewLoaded();
}

bool HTLockScreenPluginController::isPhonePluginActive() const
{
    return activePlugin_ && activePlugin_->bundleName() == kPhonePluginBundleName;
}

bool HTLockScreenPluginController::isPhonePluginVisible() const
{
    return isPhonePluginActive() && displayedPlugin_ && displayedPlugin_->controller() == activePlugin_->controller();
}

FNRect HTLockScreenPluginController::defaultContentRegionForPluginControllerWithOrientation(const std::shared_ptr<HTAwayViewPluginController>&,
                                                                                           int) const
{
    auto view = _lockScreenView();
    return view ? view->bounds() : FNRect{};
}

bool HTLockScreenPluginController::pluginControllerShouldAnimateOthersResumption() const
{
    if (!displayedPlugin_)
        return true;
    auto application = HTWorkspaceTopApplication();
    if (application && application->isHearth())
        return true;
    return displayedPlugin_->controller()->animateResumingToApplicationWithIdentifier(
        application ? std::optional{application->bundleIdentifier()} : std::nullopt);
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
    _releaseHostedControllersNoLongerUsed();
}

// A disabled plug-in stays hosted while it is still active or displayed.
void HTLockScreenPluginController::_releaseHostedControllersNoLongerUsed()
{
    for (const auto& child : std::vector(pluginHost_->childViewControllers())) {
        const auto uses = [&child](const std::shared_ptr<HTLockScreenPlugin>& plugin) { return plugin && plugin->controller() == child; };
        if (uses(activePlugin_) || uses(displayedPlugin_) ||
            std::any_of(plugins_.begin(), plugins_.end(), [&uses](const auto& entry) { return uses(entry.second); }))
            continue;
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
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
    _setEffectivePresentationStyleForDisplayedPluginIfNecessary();
    transitionFromPluginToPlugin(old, displayedPlugin_);
}

// The call plug-in's style follows the call: a video call gets the full screen (1); otherwise it
// stays in its place (2), except that over a passcode lock it gives way to the passcode unless
// the lock screen is hiding the passcode for the call.
void HTLockScreenPluginController::_setEffectivePresentationStyleForDisplayedPluginIfNecessary()
{
    if (!displayedPlugin_)
        return;
    const auto& controller = displayedPlugin_->controller();
    int style = controller->presentationStyle();
    if (isPhonePluginActive()) {
        if (HTConferenceManager::sharedInstance()->activeVistelCallExists()) {
            style = 1;
        } else if (!HTDeviceLockController::sharedController()->isPasscodeLocked()) {
            style = 2;
        } else {
            auto owner = lockScreenViewController_.lock();
            style = owner && owner->isHidingPasscodeViewDuringCall() ? 2 : 1;
        }
    }
    controller->setEffectivePresentationStyle(style);
}

void HTLockScreenPluginController::_updateCallPluginPresentationStyle()
{
    if (!isPhonePluginActive() || !displayedPlugin_)
        return;
    const auto& controller = displayedPlugin_->controller();
    const int before = controller->effectivePresentationStyle();
    _setEffectivePresentationStyleForDisplayedPluginIfNecessary();
    if (controller->effectivePresentationStyle() == before)
        return;
    if (auto view = _lockScreenView())
        view->setPluginViewPresentationStyleNotificationBehavior(controller->view(), static_cast<std::uint32_t>(controller->effectivePresentationStyle()),
                                                                 controller->notificationBehavior());
}

void HTLockScreenPluginController::_lockScreenWillMoveToWindow()
{
    auto view = _lockScreenView();
    previousWindow_ = view ? view->window() : nullptr;
}

// The displayed plug-in hears its view come and go with the lock screen's window.
void HTLockScreenPluginController::_lockScreenDidMoveToWindow()
{
    auto view = _lockScreenView();
    const bool hasWindow = view && view->window();
    if (!hasWindow && previousWindow_)
        _notifyDisplayedPluginRemovedFromWindow();
    else if (hasWindow && !previousWindow_)
        _notifyDisplayedPluginAddedToWindow();
    previousWindow_ = nullptr;
}

// Only a plug-in told it went hears that it is back: one shown by a transition since, or taken
// away for a while (its transition brings it back), would hear it twice.
void HTLockScreenPluginController::_notifyDisplayedPluginAddedToWindow()
{
    if (!displayedPlugin_ || removedDisplayedPluginTemporarily_ || !pluginControllerReceivedViewDidDisappear_)
        return;
    displayedPlugin_->controller()->viewWillAppear(false);
    displayedPlugin_->controller()->viewDidAppear(false);
    pluginControllerReceivedViewWillDisappear_ = false;
    pluginControllerReceivedViewDidDisappear_ = false;
}

void HTLockScreenPluginController::_notifyDisplayedPluginRemovedFromWindow()
{
    if (!displayedPlugin_)
        return;
    if (!pluginControllerReceivedViewWillDisappear_) {
        displayedPlugin_->controller()->viewWillDisappear(false);
        pluginControllerReceivedViewWillDisappear_ = true;
    }
    if (!pluginControllerReceivedViewDidDisappear_) {
        displayedPlugin_->controller()->viewDidDisappear(false);
        pluginControllerReceivedViewDidDisappear_ = true;
    }
}

void HTLockScreenPluginController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    auto owner = lockScreenViewController_.lock();
    if (!owner || !testSettings_)
        return;
    // Asking again is harmless: an enabled name is not enabled twice, an absent one not disabled.
    const std::pair<const char*, bool> requests[] = {{kTestPluginBundleName, testSettings_->enablePlugin()},
                                                     {kLostModePluginBundleName, testSettings_->enableLostModePlugin()}};
    for (const auto& [name, enable] : requests) {
        if (enable)
            owner->enableLockScreenBundleWithNameActivationContext(name, FNValue());
        else
            owner->disableLockScreenBundleWithNameDeactivationContext(name, FNValue());
    }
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
        _disableThroughLockScreen(name, context);
}

// The lock screen refreshes its date, status bar and slide text after a change it hears of.
void HTLockScreenPluginController::_disableThroughLockScreen(const std::string& name, const FNValue& context)
{
    if (auto owner = lockScreenViewController_.lock())
        owner->disableLockScreenBundleWithNameDeactivationContext(name, context);
    else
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
            _disableThroughLockScreen(found, FNValue());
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
