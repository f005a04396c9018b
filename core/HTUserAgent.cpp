#include "core/HTUserAgent.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBulletinAlertHandlerRegistry.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "applications/HTDeactivationSettings.h"
#include "alerts/HTUIFullscreenAlertAdapter.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTUIController.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIFullscreenAlertController.h"
#include "homescreen/root/HTSearchBackdropView.h"
#include "homescreen/root/HTSearchBlurEffectView.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWFetchContentInBackgroundAction.h"
#include "usernotifications/UEUserNotificationServer.h"
#include "workspace/HTWorkspaceCallInterruption.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "core/HTCommon.h"
#include "device/HTWiFiManager.h"
#include "homescreen/HTIconController.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTIconController.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kUserAgentUnlockSource = 16;
constexpr int kPluginLockSource = 6;

// The completion, answering at most once however many paths tell it.
std::function<void(bool)> answeredOnce(std::function<void(bool)> completion)
{
    if (!completion)
        return nullptr;
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(completion));
    return [pending](bool opened) {
        if (auto completion = std::exchange(*pending, nullptr))
            completion(opened);
    };
}

void tell(const std::function<void(bool)>& completion, bool opened)
{
    if (completion)
        completion(opened);
}

void assertMainThread()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
}

bool uiLocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

constexpr const char* kBannerLaunchBusyReason = "BannerOpenAppFromUserAgent";

std::shared_ptr<HTLockScreenViewController> lockScreenViewController()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
}

std::shared_ptr<HTApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier)
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    return registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

// The activation flags each launch source sets.
std::vector<int> flagsOfSource(int source)
{
    switch (source) {
    case 1:
        return {HTActivationSettingFromLocked};
    case 3:
        return {HTActivationSettingFromBanner};
    case 4:
        return {HTActivationSettingFromAssistant, HTActivationSettingFromAuriga};
    case 5:
        return {HTActivationSettingFromCC};
    case 6:
    case 102:
        return {HTActivationSettingFromAuriga};
    case 7:
        return {HTActivationSettingFromSearchLaunchOrigin};
    default:
        return {};
    }
}

// The sources that launch while the user interface stays locked: the assistant and the car.
bool sourceMayLaunchWhileLocked(int source)
{
    return source == 4 || source == 6 || source == 102;
}

// Where the source's passcode bypass comes from: the lock-screen plug-in for its URLs, the car for
// applications it can play or show, the lock screen's pending action for bulletin launches.
bool passcodeBypassOfSource(int source, const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& url)
{
    auto lockScreen = lockScreenViewController();
    switch (source) {
    case 1: {
        auto plugin = url && lockScreen ? lockScreen->activeLockScreenPluginController() : nullptr;
        return plugin && plugin->wantsToOpenURLsWhilePasscodeLocked();
    }
    case 4:
    case 6:
    case 102: {
        if (application->supportsAurigaAudio())
            return true;
        auto car = HTAurigaScreenManager::sharedInstanceIfExists();
        auto screen = car ? car->currentScreenController() : nullptr;
        return screen && application->supportsAurigaFullScreenForConfiguration(screen->sessionConfiguration().get());
    }
    case 101: {
        // The action the unlock will run: a chosen notification's as much as a custom one.
        auto context = lockScreen ? lockScreen->currentLockScreenActionContext() : nullptr;
        return context && context->canBypassPinLock();
    }
    default:
        return false;
    }
}

} // namespace

std::shared_ptr<HTUserAgent> HTUserAgent::sharedUserAgent()
{
    assertMainThread();
    static FNProcessWide<HTUserAgent> shared;
    return shared.get();
}

HTUserAgent::HTUserAgent() : modalAlertRegistry_(std::make_shared<HTBulletinAlertHandlerRegistry>()) {}

// State

int HTUserAgent::activeInterfaceOrientation() const
{
    assertMainThread();
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth ? hearth->activeInterfaceOrientation() : 1;
}

void HTUserAgent::activateModalBulletinAlert(const std::shared_ptr<HTAlertItem>& alert)
{
    assertMainThread();
    HTAlertItem::activateAlertItem(alert);
}

void HTUserAgent::notifyOnNextUserEvent()
{
    KLSHIDServicesNotifyOnNextUserEvent();
}

void HTUserAgent::updateInterfaceOrientationIfNecessary()
{
    assertMainThread();
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->updateNativeOrientation();
}

std::optional<std::string> HTUserAgent::foregroundApplicationDisplayID() const
{
    assertMainThread();
    auto front = HTWorkspaceFrontmostApplication();
    return front ? std::optional<std::string>(front->bundleIdentifier()) : std::nullopt;
}

std::optional<std::string> HTUserAgent::foregroundDisplayID() const
{
    assertMainThread();
    return HTWorkspaceActiveAlert() ? std::nullopt : foregroundApplicationDisplayID();
}

bool HTUserAgent::applicationInstalledForDisplayID(const std::string& bundleIdentifier) const
{
    assertMainThread();
    return applicationWithBundleIdentifier(bundleIdentifier) != nullptr;
}

bool HTUserAgent::hearthIsActive() const
{
    assertMainThread();
    return !HTWorkspaceTopmostDisplayStub() && !HTWorkspaceTopApplication();
}

bool HTUserAgent::alertIsActive() const
{
    assertMainThread();
    return HTWorkspaceActiveAlert() != nullptr;
}

bool HTUserAgent::deviceIsLocked() const
{
    assertMainThread();
    return uiLocked();
}

bool HTUserAgent::deviceIsPasscodeLocked() const
{
    assertMainThread();
    return HTDeviceLockController::sharedController()->isPasscodeLocked();
}

bool HTUserAgent::deviceIsBlocked() const
{
    assertMainThread();
    return HTDeviceLockController::sharedController()->isBlocked();
}

bool HTUserAgent::isScreenOn() const
{
    assertMainThread();
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    return backlight && backlight->screenIsOn() && !backlight->isPendingScreenUnblankAfterLYCommit();
}

bool HTUserAgent::isIdleTimerDisabledForReason(const std::string& reason) const
{
    assertMainThread();
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    return backlight && backlight->idleTimerDisabledReasons().count(reason) != 0;
}

std::optional<std::string> HTUserAgent::localizedDisplayNameForDisplayID(const std::string& bundleIdentifier) const
{
    assertMainThread();
    auto application = applicationWithBundleIdentifier(bundleIdentifier);
    return application ? std::optional<std::string>(application->displayName()) : std::nullopt;
}

// Commands

void HTUserAgent::setIdleTimerDisabledForReason(bool disabled, const std::string& reason)
{
    assertMainThread();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->setIdleTimerDisabledForReason(disabled, reason);
}

void HTUserAgent::setIdleText(const std::optional<std::string>& text)
{
    assertMainThread();
    if (auto icons = HTIconController::sharedInstanceIfExists())
        icons->setIdleModeText(text);
}

void HTUserAgent::setBadgeNumberOrStringForApplicationWithID(const FNValue& badge, const std::string& bundleIdentifier)
{
    assertMainThread();
    if (auto application = applicationWithBundleIdentifier(bundleIdentifier))
        application->setBadge(badge);
}

void HTUserAgent::dimScreen(bool dim)
{
    assertMainThread();
    if (!dim)
        undimScreen();
}

void HTUserAgent::undimScreen()
{
    assertMainThread();
    if (uiLocked()) {
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(
            kUserAgentUnlockSource, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
        return;
    }
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
}

void HTUserAgent::lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(bool, bool dim)
{
    assertMainThread();
    if (!dim) {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
            kPluginLockSource, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        return;
    }
    HTScreenFadeAnimationController::sharedInstance()->fadeOutWithCompletion([] {
        if (!HTScreenFadeAnimationController::sharedInstance()->isFadeInAnimationInProgress())
            HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(kPluginLockSource, FNValue());
    });
}

// Launching

bool HTUserAgent::canLaunchFromSourceWithURLBundleID(int, const std::optional<std::string>& url,
                                                     const std::optional<std::string>& bundleIdentifier)
{
    assertMainThread();
    if (url)
        return true;
    // An application still downloading cannot launch.
    auto placeholders = HTApplicationPlaceholderController::sharedInstanceIfExists();
    return bundleIdentifier && applicationWithBundleIdentifier(*bundleIdentifier) != nullptr &&
           !(placeholders && placeholders->placeholderForDisplayID(*bundleIdentifier));
}

bool HTUserAgent::launchApplicationFromSourceWithDisplayIDOptions(int source, const std::string& bundleIdentifier,
                                                                  const FNValue& options)
{
    assertMainThread();
    return _openApplicationWithURLFromSourceAnimatedOptions(bundleIdentifier, std::nullopt, source, true, options);
}

bool HTUserAgent::launchApplicationFromSourceWithURLOptions(int source, const std::string& url, const FNValue& options)
{
    assertMainThread();
    return _openApplicationWithURLFromSourceAnimatedOptions(std::nullopt, url, source, true, options);
}

bool HTUserAgent::_launchFromSourceWithURLBundleIDAllowUnlockAnimate(int source, const std::optional<std::string>& url,
                                                                     const std::optional<std::string>& bundleIdentifier,
                                                                     bool allowUnlock, bool animate)
{
    assertMainThread();
    const FNValue options = allowUnlock ? FNValue::dictionary({{HTUILaunchOptionKeyAllowUnlock, true}}) : FNValue();
    return _openApplicationWithURLFromSourceAnimatedOptions(bundleIdentifier, url, source, animate, options);
}

bool HTUserAgent::openURLAllowUnlockAnimated(const std::string& url, bool, bool animated)
{
    assertMainThread();
    return _openApplicationWithURLFromSourceAnimatedOptions(std::nullopt, url, 0, animated, FNValue());
}

bool HTUserAgent::launchFromBulletinWithURLBundleIDAllowUnlockAnimateLaunchOrigin(
    const std::optional<std::string>& url, const std::optional<std::string>& bundleIdentifier, bool allowUnlock,
    bool animate, int launchOrigin, std::function<void(bool)> completion)
{
    assertMainThread();
    auto settings = std::make_shared<HTActivationSettings>();
    std::vector<int> flags;
    switch (launchOrigin) {
    case 1:
        flags = {HTActivationSettingFromBulletinList};
        break;
    case 3:
        flags = {HTActivationSettingFromBanner};
        break;
    case 4:
        flags = {HTActivationSettingFromLocked};
        break;
    case 5:
        flags = {HTActivationSettingFromAuriga};
        break;
    case 6:
        flags = {HTActivationSettingFromBulletinList, HTActivationSettingFromLocked};
        break;
    default:
        break;
    }
    for (int flag : flags)
        settings->setFlagForActivationSetting(GWSettingFlagYes, flag);
    const FNValue options =
        allowUnlock ? FNValue::dictionary({{HTUILaunchOptionKeyActivationSettings, FNValueWithObject(settings)},
                                           {HTUILaunchOptionKeyAllowUnlock, true}})
                    : FNValue::dictionary({{HTUILaunchOptionKeyActivationSettings, FNValueWithObject(settings)}});
    return _openApplicationWithURLFromSourceAnimatedOptions(bundleIdentifier, url, launchOrigin == 5 ? 102 : 101,
                                                            animate, options, std::move(completion));
}

bool HTUserAgent::_openApplicationWithURLFromSourceAnimatedOptions(const std::optional<std::string>& bundleIdentifier,
                                                                   const std::optional<std::string>& url, int source,
                                                                   bool animated, const FNValue& options,
                                                                   std::function<void(bool)> completion)
{
    // The paths below may each tell the answer (an activation run twice over an unlock, say).
    completion = answeredOnce(std::move(completion));
    std::shared_ptr<HTApplication> application;
    if (url)
        application = HTWorkspaceApplicationForURL(*url);
    else if (bundleIdentifier)
        application = applicationWithBundleIdentifier(*bundleIdentifier);
    if (!application)
        return false;
    const std::string identifier = application->bundleIdentifier();
    if (!canLaunchFromSourceWithURLBundleID(source, url, identifier))
        return false;
    // Over the assistant's view a passcode-locked device asks for the passcode first.
    if (HTAssistantController::isAssistantViewVisible(1) && HTDeviceLockController::sharedController()->isPasscodeLocked()) {
        if (source == 3)
            HTBulletinWindowController::sharedInstance()->setBusyForReason(true, kBannerLaunchBusyReason);
        std::weak_ptr<HTUserAgent> weakSelf = std::static_pointer_cast<HTUserAgent>(shared_from_this());
        const bool prompted = HTUIController::sharedInstance()->promptUnlockForAppActivationWithCompletion(
            identifier, [weakSelf, application, url, source, animated, options, completion](bool unlocked) {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                if (!unlocked || !self->_launchStep(application, url, source, animated, options, completion))
                    tell(completion, false);
                if (source == 3)
                    self->_cleanupFromBannerLaunch();
            });
        if (source == 3) {
            if (prompted) {
                assistantVisibilityObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                    HTAssistantVisibilityDidChangeNotification, nullptr, nullptr, [weakSelf](const auto&) {
                        if (auto self = weakSelf.lock())
                            self->_cleanupFromBannerLaunch();
                    });
            } else {
                _cleanupFromBannerLaunch();
            }
        }
        return prompted;
    }
    return _launchStep(application, url, source, animated, options, std::move(completion));
}

void HTUserAgent::_cleanupFromBannerLaunch()
{
    HTBulletinWindowController::sharedInstance()->setBusyForReason(false, kBannerLaunchBusyReason);
    assistantVisibilityObservation_.reset();
}

bool HTUserAgent::_launchStep(const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& url,
                              int source, bool animated, const FNValue& options, std::function<void(bool)> completion)
{
    const bool locked = uiLocked();
    const bool allowUnlock = options.isDictionary() && options[HTUILaunchOptionKeyAllowUnlock].boolValue();
    const bool pngLess = options.isDictionary() && options[HTUILaunchOptionKeyPNGLess].boolValue() && !locked;
    auto settings = _safeObject<HTActivationSettings>(options, HTUILaunchOptionKeyActivationSettings);
    if (!settings)
        settings = std::make_shared<HTActivationSettings>();
    for (int flag : flagsOfSource(source))
        settings->setFlagForActivationSetting(GWSettingFlagYes, flag);
    const bool bypass = passcodeBypassOfSource(source, application, url);

    // Taken on here, the open may still be refused further on; the completion hears how it ended.
    std::function<void(int)> result;
    if (completion)
        result = [completion](int code) { completion(code == HTActivationResultSuccess); };
    auto activate = [application, url, animated, settings, pngLess, result] {
        if (pngLess)
            settings->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateWithoutPNG);
        if (url) {
            if (auto hearth = Hearth::sharedApplicationIfExists())
                hearth->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
                    *url, nullptr, std::nullopt, false, animated, true, settings, result);
            return true;
        }
        application->applyActivationSettings(settings.get());
        return HTWorkspaceActivateApplicationWithActions(application, {}, result);
    };

    auto deviceLock = HTDeviceLockController::sharedController();
    if (allowUnlock && locked) {
        auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController();
        lockScreen->setInScreenOffMode(false);
        if (!deviceLock->isBlocked()) {
            std::shared_ptr<HTActivationSettings> kept;
            if (!deviceLock->isPasscodeLocked() && source == 3 && application == HTWorkspaceTopApplication()) {
                kept = application->copyActivationSettings();
                application->applyActivationSettings(settings.get());
            }
            auto ran = std::make_shared<bool>(false);
            auto answered = std::make_shared<bool>(false);
            auto context = std::make_shared<HTMutableLockScreenActionContext>();
            context->setIdentifier("HTUIUserAgent");
            context->setRequiresUIUnlock(true);
            // The launch goes ahead without the lock screen.
            context->setDeactivateAwayController(true);
            context->setCanBypassPinLock(bypass);
            context->setAction([ran, answered, activate] {
                *ran = true;
                *answered = activate();
            });
            lockScreen->setCustomLockScreenActionContext(context);
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(
                kUserAgentUnlockSource, FNValue::dictionary({{"HTUIUnlockOptionsBypassPasscodeKey", bypass}}));
            lockScreen->setCustomLockScreenActionContext(nullptr);
            if (uiLocked()) {
                if (kept)
                    application->applyActivationSettings(kept.get());
            } else if (*ran) {
                return *answered;
            }
        }
    }
    if ((!bypass && deviceLock->isPasscodeLockedOrBlocked()) || (!sourceMayLaunchWhileLocked(source) && uiLocked())) {
        FNLog("%s: Can't open %@ when device is locked, passcode locked or blocked.", "_openApplication:withURL:fromSource:animated:options:",
              url ? *url : std::string("(null)"));
        return false;
    }
    return activate();
}

// Lock-screen plug-ins

FNRect HTUserAgent::defaultContentRegionForAwayViewPluginWithOrientation(
    const std::shared_ptr<HTAwayViewPluginController>& plugin, int orientation) const
{
    assertMainThread();
    auto controller = lockScreenViewController();
    return controller ? controller->pluginController()->defaultContentRegionForPluginControllerWithOrientation(plugin, orientation)
                      : FNRect{};
}

void HTUserAgent::adjustLockScreenContentByOffsetForAwayViewPluginWithAnimationDuration(
    double offset, const std::shared_ptr<HTAwayViewPluginController>&, double duration)
{
    assertMainThread();
    if (auto controller = lockScreenViewController())
        controller->adjustLockScreenContentByOffsetForPluginControllerWithAnimationDuration(offset, duration);
}

void HTUserAgent::updateLockScreenInterfaceIfNecessary()
{
    assertMainThread();
    if (auto controller = lockScreenViewController())
        controller->updateInterfaceIfNecessary();
}

std::shared_ptr<FNQueue> HTUserAgent::wifiRunLoopRef() const
{
    return HTWiFiManager::sharedInstance()->wifiCallbackQueue();
}

void HTUserAgent::updateCustomSubtitleTextForAwayViewPlugin(const std::shared_ptr<HTAwayViewPluginController>&)
{
    assertMainThread();
    if (auto controller = lockScreenViewController())
        controller->updateCustomSubtitleTextForAwayViewPlugin();
}

void HTUserAgent::enableLockScreenBundleNamedActivationContext(const std::string& name, const FNValue& context)
{
    assertMainThread();
    if (auto controller = lockScreenViewController())
        controller->enableLockScreenBundleWithNameActivationContext(name, context);
}

void HTUserAgent::disableLockScreenBundleNamedDeactivationContext(const std::string& name, const FNValue& context)
{
    assertMainThread();
    if (auto controller = lockScreenViewController())
        controller->disableLockScreenBundleWithNameDeactivationContext(name, context);
}

// Remote alerts and search views

void HTUserAgent::activateRemoteAlertServiceOptionsActivationHandlerDeactivationHandler(
    const std::string& serviceName, const FNValue& options, std::function<void(bool)> activationHandler,
    std::function<void(bool)> deactivationHandler)
{
    assertMainThread();
    HTWorkspaceActivateRemoteAlert(serviceName, options, std::move(activationHandler), std::move(deactivationHandler));
}

bool HTUserAgent::isNamedRemoteAlertServiceActiveControllerClassName(const std::string& serviceName,
                                                                     const std::string& viewControllerClassName) const
{
    assertMainThread();
    return HTWorkspaceIsRemoteAlertServiceActive(serviceName, viewControllerClassName);
}

std::shared_ptr<PWView> HTUserAgent::searchBlurEffectView() const
{
    return std::make_shared<HTSearchBlurEffectView>();
}

std::shared_ptr<PWView> HTUserAgent::searchBackdropView() const
{
    return std::make_shared<HTSearchBackdropView>(FNRect{});
}

// Launches from bulletins, calls and animated URLs

bool HTUserAgent::launchFromPushOrLocalBulletinActionIdentifierUserResponseOrigin(
    const std::shared_ptr<POBulletin>& bulletin, const std::optional<std::string>& actionIdentifier,
    const FNValue& userResponse, int origin)
{
    assertMainThread();
    auto application = bulletin ? applicationWithBundleIdentifier(bulletin->sectionID()) : nullptr;
    if (!application)
        return false;
    const std::string bundleIdentifier = application->bundleIdentifier();
    const FNValue& context = bulletin->context();
    const FNValue& launchImage = context[kPOBulletinContextLaunchImageKey];
    const FNValue& remote = context[kPOBulletinContextRemoteNotificationKey];
    const auto local = HTWorkspaceLocalNotificationToDeliver(context[kPOBulletinContextLocalNotificationKey], bundleIdentifier);
    std::vector<std::shared_ptr<PWAction>> actions;
    if (remote.isDictionary()) {
        if (actionIdentifier)
            actions.push_back(std::make_shared<PWHandleRemoteNotificationAction>(remote, *actionIdentifier, userResponse, nullptr));
        else
            actions.push_back(std::make_shared<PWHandleRemoteNotificationAction>(remote, nullptr));
    } else if (local) {
        const bool region = local->isTriggeredByRegion();
        auto handler = [bundleIdentifier, region](const std::shared_ptr<FNObject>&) {
            if (region)
                UETriggerLocationArrow(bundleIdentifier);
        };
        if (actionIdentifier)
            actions.push_back(std::make_shared<PWHandleLocalNotificationAction>(local, *actionIdentifier, userResponse, handler));
        else
            actions.push_back(std::make_shared<PWHandleLocalNotificationAction>(local, handler));
    }
    if (origin == 1)
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBulletinList);
    else if (origin == 5)
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
    else if (origin == 3)
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBanner);
    application->setObjectForActivationSetting(launchImage.isString() ? launchImage : FNValue(), HTActivationSettingLaunchImageName);
    return HTWorkspaceActivateApplicationWithActions(application, actions, nullptr);
}

bool HTUserAgent::launchDisplayWithURLForCallSender(const std::string& url, bool forCall, const std::shared_ptr<FNObject>& sender)
{
    assertMainThread();
    auto application = HTWorkspaceApplicationForURLWithActivationURL(url);
    if (!application)
        return false;
    if (forCall) {
        if (application == HTWorkspaceTopApplication() && uiLocked())
            HTWorkspaceSetLockInterrupted(true);
        // The sliding alert that asked comes back once the call's application has come up.
        if (auto sliding = std::dynamic_pointer_cast<HTUISlidingFullscreenAlertController>(sender)) {
            if (auto adapter = HTUIFullscreenAlertAdapter::_adapterForController(sliding)) {
                adapter->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
                adapter->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
            }
        }
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNoAnimate);
    }
    HTWorkspaceActivateApplication(application);
    return true;
}

void HTUserAgent::openURLAnimateInScaleStartDurationAnimateOut(const std::string& url, bool animateIn, float scale,
                                                               double start, float duration, bool animateOut)
{
    assertMainThread();
    auto application = HTWorkspaceApplicationForURLWithActivationURL(url);
    if (!application)
        return;
    if (animateIn) {
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
        if (scale > 0)
            FNLog("openURL:animateIn:scale:start:duration:animateOut: -- scale will now be ignored.");
        if (duration > 0)
            application->setObjectForActivationSetting(FNValue(double(duration)), HTActivationSettingAnimationDurationForOthersSuspension);
        if (start > 0)
            application->setObjectForActivationSetting(FNValue(start), HTActivationSettingAnimationStartForOthersSuspension);
    } else {
        application->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingAnimateOthersSuspension);
    }
    application->setFlagForDeactivationSetting(animateOut ? GWSettingFlagYes : GWSettingFlagNo,
                                               HTDeactivationSettingAlertAnimateOthersResumption);
    HTWorkspaceActivateApplication(application);
}
