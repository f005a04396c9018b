/*
 * Runs the login window: it launches the login application through a scene hoster, puts its
 * content in the container view and lays the charging view, the lost-mode plug-in and the thermal
 * warning over it. Activation starts the launch, and a failure leads to a delayed retry until the
 * content arrives. Notifications, wallpaper callbacks and scene delegate calls then drive the
 * rest. Each layer is a child view controller held in a member, which is set while the layer is
 * wanted and emptied before its removal begins. Layers hide the content under their own requester
 * name, so they can come and go independently.
 */
#include "login/HTLoginAppContainerViewController.h"

#include "applications/HTActivationSettings.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockScreenBatteryChargingView.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginLoader.h"
#include "lockscreen/HTLockScreenPluginOverlayViewController.h"
#include "lockscreen/HTLockScreenTemperatureWarningViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "login/HTLoginAppContainerView.h"
#include "groundwork/GWAnimationSettings.h"
#include "stagehand/SHSceneSettings.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"

#include <algorithm>

namespace {

// Used both to register with the wallpaper controller and to read legibility; callbacks for other
// variants are ignored.
constexpr int kLoginContainerLockVariant = 0;
constexpr const char* kLoginContainerACStatusChangedName = "HTUIACStatusChangedNotification";
constexpr const char* kLoginContainerAccessoryStatusChangedName = "HTUIExternalChargeAccessoryConnectedStatusChangedNotification";


} // namespace

// MARK: - Plug-in wrapper

HTLoginAppContainerPluginWrapperViewController::HTLoginAppContainerPluginWrapperViewController(std::string pluginName)
    : pluginName_(std::move(pluginName)), pluginLoader_(std::make_shared<HTLockScreenPluginLoader>())
{
    // A plug-in that can't be found leaves the controller, overlay and wrapper view null. The
    // caller checks plugin() before it shows anything.
    pluginController_ = pluginLoader_->pluginControllerForNameActivationContext(pluginName_, FNValue());
    if (!pluginController_)
        return;
    overlayController_ = HTLockScreenPluginOverlayViewController::withPluginController(pluginController_);
    if (overlayController_)
        overlayWrapperView_ = HTLoginAppContainerOverlayWrapperView::withFrameOverlayView(PWScreen::mainScreen()->bounds(),
                                                                                         overlayController_->overlayView());
}

void HTLoginAppContainerPluginWrapperViewController::loadView()
{
    // Both views may be null here; the wrapper view skips a null one.
    setView(HTLoginAppContainerPluginWrapperView::withFrameOverlayWrapperViewPluginView(
        PWScreen::mainScreen()->bounds(), overlayWrapperView_, pluginController_ ? pluginController_->view() : nullptr));
}

// MARK: - Creation

std::shared_ptr<HTLoginAppContainerViewController> HTLoginAppContainerViewController::make()
{
    return withSceneHoster(std::make_shared<HTLoginAppSceneHoster>());
}

std::shared_ptr<HTLoginAppContainerViewController>
HTLoginAppContainerViewController::withSceneHoster(std::shared_ptr<HTLoginAppSceneHosting> hoster)
{
    // Creation takes two steps because registering observers and delegates needs self(), and no
    // shared pointer owns the object until its constructor has returned. Code that constructs the
    // controller directly must call _finishCreation itself.
    auto controller = std::make_shared<HTLoginAppContainerViewController>(std::move(hoster));
    controller->_finishCreation();
    return controller;
}

HTLoginAppContainerViewController::HTLoginAppContainerViewController(std::shared_ptr<HTLoginAppSceneHosting> hoster)
    : sceneHoster_(std::move(hoster))
{
}

void HTLoginAppContainerViewController::_finishCreation()
{
    // The blocks are stored in observations_, which this object owns, so a strong capture would
    // keep the controller alive for good.
    std::weak_ptr<HTLoginAppContainerViewController> weak = self();
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBacklightFadeFinishedNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto controller = weak.lock())
                controller->_handleBacklightFadeEnded();
        }));
    // Going on a charger with the screen on shows the charge, as the lock screen does.
    for (const char* name : {kLoginContainerACStatusChangedName, kLoginContainerAccessoryStatusChangedName})
        observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(name, nullptr, nullptr, [weak](const auto&) {
            auto controller = weak.lock();
            // Checked through viewIfLoaded so that a charger notification doesn't load the view.
            // With the screen off nothing happens here; startLockScreenFadeInAnimationForSource
            // can show the charge when the screen comes on.
            auto backlight = HTBacklightController::sharedInstanceIfExists();
            if (controller && controller->viewIfLoaded() && backlight && backlight->screenIsOn())
                controller->_updateBatteryChargingViewAnimated(true);
        }));
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAwayViewPluginWantsToDisableNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
            if (auto controller = weak.lock())
                controller->_handlePluginDisabled(notification ? notification->object() : nullptr);
        }));
    sceneHoster_->setDelegate(self());
    // Held weakly by the wallpaper controller: the observation ends with the login window.
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        wallpaper->addObserverForVariant(self(), kLoginContainerLockVariant);
    // A first report of mode 0 therefore counts as no change in sceneUpdatedIdleTimerMode.
    idleTimerMode_ = 0;
}

HTLoginAppContainerViewController::~HTLoginAppContainerViewController()
{
    // The retry block holds the controller weakly, so cancelling just drops a call that would do
    // nothing.
    if (retry_)
        retry_->cancel();
    // Covers a controller destroyed while still active; deactivate empties this member when it has
    // released the assertion itself.
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
}

std::shared_ptr<HTLoginAppContainerView> HTLoginAppContainerViewController::loginContainerView()
{
    // Callers use the result without a null check, so loadView must keep installing an
    // HTLoginAppContainerView.
    return std::dynamic_pointer_cast<HTLoginAppContainerView>(view());
}

void HTLoginAppContainerViewController::loadView()
{
    setView(std::make_shared<HTLoginAppContainerView>(PWScreen::mainScreen()->bounds()));
    // Comes after setView because _applyLegibility looks the container up through viewIfLoaded and
    // does nothing without it.
    _applyLegibility();
}

std::shared_ptr<HTAlertView> HTLoginAppContainerViewController::alertDisplayViewWithSize(FNSize size)
{
    auto container = loginContainerView();
    // Only the size changes; the container stays at the origin it had.
    const FNPoint origin = container->frame().origin;
    container->setFrame(FNRect::make(origin.x, origin.y, size.width, size.height));
    return container;
}

void HTLoginAppContainerViewController::viewWillAppear(bool animated)
{
    HTLockScreenViewControllerBase::viewWillAppear(animated);
    // A device that is already too hot shows the warning from the first frame, without a fade.
    _showOrHideThermalTrapUIAnimated(false);
    // The lost-mode plug-in comes back here through enableLockScreenBundleWithNameActivationContext.
    if (auto manager = HTLockScreenManager::sharedInstanceIfExists(); manager && manager->isInLostMode())
        manager->enableLostModePlugin();
}

void HTLoginAppContainerViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    HTLockScreenViewControllerBase::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    // The scene is updated only when the transition takes place in a window, since the new
    // orientation is read from that window.
    auto window = coordinator ? std::dynamic_pointer_cast<PWWindow>(coordinator->containerView()) : nullptr;
    if (!window)
        return;
    // Both values are read now and captured by copy, so the settings block doesn't depend on the
    // coordinator or window still being there when it runs.
    const double duration = coordinator->transitionDuration();
    const int orientation = window->_toWindowOrientation();
    sceneHoster_->updateSettingsWithTransitionBlockCompletion(
        [duration, orientation](SHSceneSettings& settings) -> std::shared_ptr<FNObject> {
            settings.setInterfaceOrientation(orientation);
            auto context = std::make_shared<PWApplicationSceneTransitionContext>();
            // The scene gets the duration of the window's own transition, so the hosted content
            // turns along with it.
            context->setAnimationSettings(GWAnimationSettings::settingsWithDuration(duration));
            context->setAnimationFence(PWWindow::_synchronizedDrawingFence());
            return context;
        },
        nullptr);
}

bool HTLoginAppContainerViewController::suppressesControlCenter() const
{
    return !HTDefaults::localDefaults()->controlCenterDefaults()->shouldAlwaysBeEnabled();
}

bool HTLoginAppContainerViewController::isSystemGesturePermittedForPresentingController(const FNObject* controller) const
{
    // Only the control centre, and only where it is forced on.
    if (suppressesControlCenter())
        return false;
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    // Compares identity, not type. Without a control centre the answer is false, even for a null
    // controller.
    return controlCenter && controller == controlCenter.get();
}

// MARK: - Activation

void HTLoginAppContainerViewController::activate()
{
    HTLockScreenViewControllerBase::activate();
    // A second activation without a deactivation between keeps the assertion it has, so one
    // invalidate is enough to release it.
    if (!hideStatusBarAssertion_)
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, kStatusBarHiddenLevel, kStatusBarHiddenReason);
    // When activation follows from another alert going away, the login scene is not launched
    // again; the deferral below is still switched on.
    if (!boolForActivationSetting(HTActivationSettingFromDeactivatingAlert))
        _setupLoginScene();
    sceneHoster_->setDeferHIDEvents(true);
}

void HTLoginAppContainerViewController::deactivate()
{
    HTLockScreenViewControllerBase::deactivate();
    sceneHoster_->setDeferHIDEvents(false);
    // Emptying the member lets the next activate take a new assertion and keeps the destructor
    // from invalidating this one again.
    if (auto assertion = std::exchange(hideStatusBarAssertion_, nullptr))
        assertion->invalidate();
}

void HTLoginAppContainerViewController::_setupLoginScene()
{
    // This is reached from activation, from the retry timer and from a scene deactivation.
    // Dropping a pending retry keeps it from starting another launch after this one.
    if (retry_) {
        retry_->cancel();
        retry_ = nullptr;
    }
    std::weak_ptr<HTLoginAppContainerViewController> weak = self();
    // There are three outcomes: success, no success but no error, and failure with an error. Only
    // the last one schedules a retry.
    sceneHoster_->launchLoginAppWithCompletion([weak](bool success, std::optional<FNError> error) {
        auto controller = weak.lock();
        if (!controller)
            return;
        if (success) {
            // Forgets earlier failures, so a later one starts again from kFirstRetryDelay.
            controller->lastRetryDelay_ = 0;
            // setContentView applies the current hide requests, so content arriving under a
            // warning stays transparent until the warning goes.
            controller->loginContainerView()->setContentView(controller->sceneHoster_->contentView());
            return;
        }
        if (!error) {
            // Already up: the content it shows stays, or comes back if it went.
            if (auto content = controller->sceneHoster_->contentView())
                controller->loginContainerView()->setContentView(content);
            return;
        }
        controller->_scheduleRetry(error);
    });
}

void HTLoginAppContainerViewController::_scheduleRetry(const std::optional<FNError>& error)
{
    FNLog("Failed to activate login scene, retrying; error = %@", error ? error->description : std::string());
    // A login application that keeps failing is tried less and less often, not in a busy loop.
    lastRetryDelay_ = lastRetryDelay_ <= 0 ? kFirstRetryDelay : std::min(lastRetryDelay_ * 2, kMaximumRetryDelay);
    std::weak_ptr<HTLoginAppContainerViewController> weak = self();
    // The wait doubles with each failure in a row: kFirstRetryDelay, then two times, then four
    // times that, until kMaximumRetryDelay caps it. The handle is kept so that a launch started
    // for another reason can cancel the wait.
    retry_ = FNQueue::main()->asyncAfter(lastRetryDelay_, [weak] {
        if (auto controller = weak.lock()) {
            // The timer has already fired, so the handle is dropped first and _setupLoginScene
            // finds nothing to cancel.
            controller->retry_ = nullptr;
            controller->_setupLoginScene();
        }
    });
}

// MARK: - The login application's settings

void HTLoginAppContainerViewController::sceneDeactivatedWithError(const std::optional<FNError>& error)
{
    FNLog("Login scene deactivated with error, relaunching it; error = %@", error ? error->description : std::string());
    // Relaunches at once; a delay comes in only if this launch reports an error. lastRetryDelay_
    // is left alone, so a run of failures goes on from where it was.
    _setupLoginScene();
}

void HTLoginAppContainerViewController::sceneUpdatedIdleTimerMode(int mode)
{
    // Without this check a login application that repeats its mode would restart the idle timers
    // each time.
    if (mode == idleTimerMode_)
        return;
    idleTimerMode_ = mode;
    if (auto backlight = HTBacklightController::sharedInstanceIfExists()) {
        backlight->resetIdleTimerAndUndim(false);
        backlight->resetLockScreenIdleTimer();
    }
}

void HTLoginAppContainerViewController::sceneUpdatedStatusBarUserName(const std::optional<std::string>& name)
{
    // An empty optional is passed on as it is, with no default name put in its place.
    HTStatusBarStateAggregator::sharedInstance()->setUserNameOverride(name);
}

void HTLoginAppContainerViewController::sceneUpdatedRotationMode(int mode)
{
    // Mode 1 turns the override on and any other value turns it off. Both use the same reason, so
    // the second call undoes the first.
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(mode == 1, kRotationLockReason);
}

// MARK: - Legibility

void HTLoginAppContainerViewController::_applyLegibility()
{
    // Either may be missing. If the view isn't loaded yet nothing is lost, because loadView calls
    // this again once the container exists.
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    auto container = std::dynamic_pointer_cast<HTLoginAppContainerView>(viewIfLoaded());
    if (wallpaper && container)
        container->setLegibilitySettings(wallpaper->legibilitySettingsForVariant(kLoginContainerLockVariant));
}

void HTLoginAppContainerViewController::wallpaperDidChangeForVariant(int variant)
{
    if (variant == kLoginContainerLockVariant)
        _applyLegibility();
}

void HTLoginAppContainerViewController::wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>&,
                                                                                       int variant)
{
    // The settings passed in are not used; _applyLegibility reads them from the wallpaper
    // controller, so both callbacks take the same path.
    if (variant == kLoginContainerLockVariant)
        _applyLegibility();
}

// MARK: - Screen on, charging

void HTLoginAppContainerViewController::startLockScreenFadeInAnimationForSource(int source)
{
    // Sources other than these two don't bring up the charging view. One that is already there is
    // left as it is. There is no animation because the screen is only now coming on.
    if ((source == 13 || source == 14) && !batteryChargingViewController_)
        _updateBatteryChargingViewAnimated(false);
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    auto fade = HTScreenFadeAnimationController::sharedInstance();
    // Prepared only while the screen is off and no fade runs, so a fade already in progress isn't
    // started over.
    if (backlight && !backlight->screenIsOn() && !fade->isFadeInAnimationInProgress())
        fade->prepareToFadeInWithTimeAlphaDateAlphaStatusBarAlphaLockScreenViewExistingDateViewCompletion(0, 0, 0, nullptr, nullptr,
                                                                                                           nullptr);
}

// Brings the charging view in line with the charger, and may be called repeatedly: the controller
// is made once and added once, while the charge level is refreshed on each call made on power.
void HTLoginAppContainerViewController::_updateBatteryChargingViewAnimated(bool animated)
{
    const double duration = animated ? kChargingFadeDuration : 0;
    auto ui = HTUIController::sharedInstanceIfExists();
    // A missing UI controller counts as not charging. In both cases a charging view still present
    // is removed without a fade.
    if (!ui || !ui->isConnectedToExternalChargingSource()) {
        if (batteryChargingViewController_)
            _cleanupBatteryChargingViewWithDuration(0);
        return;
    }
    auto container = loginContainerView();
    if (!batteryChargingViewController_) {
        batteryChargingViewController_ = std::make_shared<HTLockScreenBatteryChargingViewController>(true);
        batteryChargingViewController_->setDelegate(self());
    }
    // Guards against adding the child twice when a second charger notification arrives while the
    // charge shows.
    if (!batteryChargingViewController_->parentViewController()) {
        addChildViewController(batteryChargingViewController_);
        // Called for its effect: the view is loaded before chargingView() is asked for below.
        batteryChargingViewController_->view();
        container->setBatteryChargingView(batteryChargingViewController_->chargingView());
        batteryChargingViewController_->didMoveToParentViewController(self());
    }
    batteryChargingViewController_->showChargeLevelWithBatteryVisible(true);
    // Each call starts the charging view transparent again, including when it was already showing,
    // and the completion below brings it back.
    auto chargingView = batteryChargingViewController_->chargingView();
    if (chargingView)
        chargingView->setAlpha(0);
    std::weak_ptr<HTLoginAppContainerView> weakContainer = container;
    std::weak_ptr<HTLockScreenBatteryChargingView> weakCharging = chargingView;
    // Two fades in sequence: the content goes out first and the charging view comes in when that
    // has finished, so they don't overlap. Animated, this takes twice kChargingFadeDuration; with
    // a duration of 0 neither step is drawn out.
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [weakContainer] {
            if (auto view = weakContainer.lock())
                view->setContentHiddenForRequester(true, kHTLoginContainerChargingRequester);
        },
        [weakCharging, duration](bool) {
            PWView::animateWithDurationAnimations(duration, [weakCharging] {
                // The view is held weakly, so if it was taken away and released during the first
                // fade there is nothing left to show.
                if (auto charging = weakCharging.lock())
                    charging->setAlpha(1);
            });
        });
}

void HTLoginAppContainerViewController::_cleanupBatteryChargingViewWithDuration(double duration)
{
    // The member is emptied first, so a further call during the teardown, such as one from the
    // charging delegate, finds null and returns.
    auto controller = std::exchange(batteryChargingViewController_, nullptr);
    if (!controller)
        return;
    controller->prepareForDismissal();
    controller->willMoveToParentViewController(nullptr);
    controller->removeFromParentViewController();
    auto container = loginContainerView();
    // The charging view leaves at once; the duration applies only to the return of the content,
    // which stays transparent if the plug-in or the warning still hides it.
    container->setBatteryChargingView(nullptr);
    std::weak_ptr<HTLoginAppContainerView> weakContainer = container;
    PWView::animateWithDurationAnimations(duration, [weakContainer] {
        if (auto view = weakContainer.lock())
            view->setContentHiddenForRequester(false, kHTLoginContainerChargingRequester);
    });
}

void HTLoginAppContainerViewController::chargingViewControllerFadedOutContent(HTLockScreenBatteryChargingViewController&)
{
    // The charging view has already faded its own content when this arrives, so removing it causes
    // no visible jump and the login content can fade in.
    _cleanupBatteryChargingViewWithDuration(kChargingFadeDuration);
}

void HTLoginAppContainerViewController::_handleBacklightFadeEnded()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // The notification is acted on only when the fade left the screen off. Nobody sees the change
    // then, so no animation is needed.
    if (backlight && !backlight->screenIsOn())
        _cleanupBatteryChargingViewWithDuration(0);
}

// MARK: - Lost-mode plug-in

void HTLoginAppContainerViewController::enableLockScreenBundleWithNameActivationContext(const std::string& name, const FNValue&)
{
    // Only the lost-mode plug-in is accepted. viewWillAppear may ask for it each time the window
    // appears, and a repeat while it is up must not build a second wrapper.
    if (pluginWrapperViewController_ || name != HTLockScreenLostModePluginName)
        return;
    auto wrapper = std::make_shared<HTLoginAppContainerPluginWrapperViewController>(name);
    // Returning before the member is set leaves the way open for a later call to try again.
    if (!wrapper->plugin()) {
        FNLog("Login window: no lock screen plugin named %@ to show", name);
        return;
    }
    pluginWrapperViewController_ = wrapper;
    auto container = loginContainerView();
    addChildViewController(wrapper);
    container->setPluginView(wrapper->view());
    wrapper->didMoveToParentViewController(self());
    auto pluginView = wrapper->view();
    // Must follow setPluginView, which sets the alpha itself through updatePluginAlpha and would
    // undo the starting value of this fade.
    pluginView->setAlpha(0);
    // The warning keeps the plug-in transparent while it shows.
    const bool warningShown = thermalWarningViewController_ != nullptr;
    std::weak_ptr<HTLoginAppContainerView> weakContainer = container;
    std::weak_ptr<PWView> weakPlugin = pluginView;
    // With a warning up, the plug-in stays at alpha 0 and is made visible when the container's
    // warning slot is cleared. The content is hidden in either case, under the plug-in's own name.
    PWView::animateWithDurationAnimations(kPluginFadeDuration, [weakContainer, weakPlugin, warningShown] {
        if (auto plugin = weakPlugin.lock(); plugin && !warningShown)
            plugin->setAlpha(1);
        if (auto view = weakContainer.lock())
            view->setContentHiddenForRequester(true, kHTLoginContainerPluginRequester);
    });
}

void HTLoginAppContainerViewController::disableLockScreenBundleWithNameDeactivationContext(const std::string& name, const FNValue&)
{
    if (!pluginWrapperViewController_ || name != HTLockScreenLostModePluginName)
        return;
    // Cleared before the fade, so the plug-in can be enabled again while the old wrapper is still
    // fading out.
    auto wrapper = std::exchange(pluginWrapperViewController_, nullptr);
    _fadeOutLayer(wrapper, wrapper->view(), kPluginFadeDuration, kHTLoginContainerPluginRequester, &HTLoginAppContainerView::pluginView,
                  &HTLoginAppContainerView::setPluginView);
}

// Shared removal for the plug-in and the warning. The caller must already have emptied its own
// member; the getter and setter say which container slot the layer sits in.
void HTLoginAppContainerViewController::_fadeOutLayer(std::shared_ptr<PWViewController> child, std::shared_ptr<PWView> layer,
                                                      double duration, const char* requester, LayerGetter shown, LayerSetter clear)
{
    std::weak_ptr<HTLoginAppContainerView> weakContainer = loginContainerView();
    // Child and layer are captured strongly because the caller has given up its references and
    // both must last until the fade ends. The container is held weakly, so the fade doesn't
    // prolong its life.
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [weakContainer, layer, requester] {
            layer->setAlpha(0);
            if (auto view = weakContainer.lock())
                view->setContentHiddenForRequester(false, requester);
        },
        [weakContainer, child, layer, shown, clear](bool) {
            child->willMoveToParentViewController(nullptr);
            child->removeFromParentViewController();
            // Only if no new layer took its place meanwhile.
            auto view = weakContainer.lock();
            // If the plug-in is disabled and enabled again within the fade, the slot already holds
            // the new view. Clearing it without this comparison would remove the new layer when
            // the old fade completes.
            if (view && ((*view).*shown)() == layer)
                ((*view).*clear)(nullptr);
        });
}

void HTLoginAppContainerViewController::_handlePluginDisabled(const std::shared_ptr<FNObject>& object)
{
    // The notification may come from any plug-in, so its object is compared with the one shown
    // here. A notification without an object is ignored.
    if (pluginWrapperViewController_ && object && object == pluginWrapperViewController_->plugin())
        disableLockScreenBundleWithNameDeactivationContext(pluginWrapperViewController_->pluginName(), FNValue());
}

// MARK: - Too hot

void HTLoginAppContainerViewController::noteDeviceBlockedStatusUpdated()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // Fades only while the screen is on; with it off, or without a backlight controller, the
    // change is immediate.
    _showOrHideThermalTrapUIAnimated(backlight && backlight->screenIsOn());
}

// Acts on a change only. Blocked with no warning shows one, and not blocked with a warning removes
// it; in the other two cases the method returns without touching the views, so it can be called at
// any time.
void HTLoginAppContainerViewController::_showOrHideThermalTrapUIAnimated(bool animated)
{
    const double duration = animated ? kThermalFadeDuration : 0;
    const bool blocked = HTDeviceLockController::sharedController()->isBlockedForThermalCondition();
    auto container = loginContainerView();
    std::weak_ptr<HTLoginAppContainerView> weakContainer = container;
    if (blocked && !thermalWarningViewController_) {
        thermalWarningViewController_ = std::make_shared<HTLockScreenTemperatureWarningViewController>();
        thermalWarningView_ =
            HTLoginAppContainerOverlayWrapperView::withFrameOverlayView(container->bounds(), thermalWarningViewController_->overlayView());
        addChildViewController(thermalWarningViewController_);
        // This also makes a plug-in transparent straight away, before the warning begins to fade
        // in.
        container->setThermalWarningView(thermalWarningView_);
        thermalWarningViewController_->didMoveToParentViewController(self());
        // Set after the view is in place, so the animation below runs from 0 to 1.
        thermalWarningView_->setAlpha(0);
        std::weak_ptr<HTLoginAppContainerOverlayWrapperView> weakWarning = thermalWarningView_;
        PWView::animateWithDurationAnimations(duration, [weakContainer, weakWarning] {
            if (auto warning = weakWarning.lock())
                warning->setAlpha(1);
            if (auto view = weakContainer.lock())
                view->setContentHiddenForRequester(true, kHTLoginContainerThermalRequester);
        });
        return;
    }
    if (blocked || !thermalWarningViewController_)
        return;
    // Both members are emptied before the fade. A device that gets too hot again during it then
    // builds a new warning, and a plug-in enabled meanwhile sees that no warning is wanted.
    auto controller = std::exchange(thermalWarningViewController_, nullptr);
    auto warning = std::exchange(thermalWarningView_, nullptr);
    // The slot is cleared when the fade completes, and that is when setThermalWarningView gives
    // the plug-in its alpha back.
    _fadeOutLayer(controller, warning, duration, kHTLoginContainerThermalRequester, &HTLoginAppContainerView::thermalWarningView,
                  &HTLoginAppContainerView::setThermalWarningView);
}
