#include "core/HTUserAgent.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBulletinAlertHandlerRegistry.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "core/HTCommon.h"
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

namespace {

constexpr int kUserAgentUnlockSource = 16;
constexpr int kPluginLockSource = 6;

void assertMainThread()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
}

bool uiLocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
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
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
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
    // No application is ever a placeholder still downloading yet.
    return bundleIdentifier && applicationWithBundleIdentifier(*bundleIdentifier) != nullptr;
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
    bool animate, int launchOrigin)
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
                                                            animate, options);
}

bool HTUserAgent::_openApplicationWithURLFromSourceAnimatedOptions(const std::optional<std::string>& bundleIdentifier,
                                                                   const std::optional<std::string>& url, int source,
                                                                   bool animated, const FNValue& options)
{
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
    // No assistant plug-in view ever shows yet, so no unlock prompt comes first.
    return _launchStep(application, url, source, animated, options);
}

bool HTUserAgent::_launchStep(const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& url,
                              int source, bool animated, const FNValue& options)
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

    auto activate = [application, url, animated, settings, pngLess] {
        if (pngLess)
            settings->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateWithoutPNG);
        if (url) {
            if (auto hearth = Hearth::sharedApplicationIfExists())
                hearth->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
                    *url, nullptr, std::nullopt, false, animated, true, settings, nullptr);
            return true;
        }
        application->applyActivationSettings(settings.get());
        return HTWorkspaceActivateApplication(application);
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
