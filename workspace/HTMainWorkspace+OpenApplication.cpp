#include "workspace/HTMainWorkspace.h"

#include "applications/HTBackgroundMultitaskingManager.h"
#include "toolkit/PWFetchContentInBackgroundAction.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTProcessSettings.h"
#include "assistant/HTAssistantController.h"
#include "core/HTPlatformController.h"
#include "core/HTSetupManager.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "hearthuiservices/HTUICommon.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "keelson/KLSOpenApplicationOptions.h"
#include "layout/HTLayoutState.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "usernotifications/UEUserNotificationServer.h"
#include "workspace/HTExtensionPointHandler.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTOpenRequestOptions.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "car/HTAurigaScreenManager.h"
#include "device/HTSyncController.h"

namespace {

// Posted once an application says it has handled the notification action it was woken for.
constexpr const char* kHTApplicationFinishedBackgroundNotificationAction = "HTApplicationFinishedBackgroundNotificationAction";

// The answer that a notification action was handled, for whoever waits on the application.
void postFinishedBackgroundNotificationAction(const std::string& bundleIdentifier)
{
    FNQueue::main()->async([bundleIdentifier] {
        FNNotificationCenter::defaultCenter()->postNotificationName(
            kHTApplicationFinishedBackgroundNotificationAction, nullptr,
            FNValue::dictionary({{kHTNotificationKeyDisplayIdentifier, bundleIdentifier}}));
    });
}

} // namespace

using namespace HTOpenRequestOptions;

namespace {

constexpr const char* kCarLaunchOrigin = "__HTWorkspaceLaunchOriginAuriga";

bool isCarLaunchOrigin(const std::optional<std::string>& origin)
{
    return origin && (*origin == HTBulletinResponseOriginAuriga || *origin == "AAPCommandLaunchOriginAuriga" ||
                      *origin == kCarLaunchOrigin);
}

// A requested layout role: none (0), primary or side, with the side variants.
struct RequestedRole {
    HTLayoutRole role = HTLayoutRoleUndefined;
    bool large = false;
    bool pinned = false;
    bool valid = true;
};

RequestedRole requestedRole(const FNValue& options)
{
    RequestedRole requested;
    if (!options.contains(HTSOpenApplicationOptionKeyLayoutRole))
        return requested;
    const auto role = stringOption(options, HTSOpenApplicationOptionKeyLayoutRole);
    if (role == HTSOpenApplicationLayoutRolePrimary)
        requested.role = HTLayoutRolePrimary;
    else if (role == HTSOpenApplicationLayoutRoleSideLarge)
        requested = {HTLayoutRoleSide, true, true, true};
    else if (role == HTSOpenApplicationLayoutRoleSideNarrow)
        requested = {HTLayoutRoleSide, false, true, true};
    else if (role == HTSOpenApplicationLayoutRoleSideNarrowOverlay)
        requested = {HTLayoutRoleSide, false, false, true};
    else
        requested.valid = false;
    return requested;
}

std::string roleText(const FNValue& options)
{
    return options[HTSOpenApplicationOptionKeyLayoutRole].description();
}

bool isBackgroundRequest(const FNValue& options)
{
    return boolOption(options, SHSOpenApplicationOptionKeyActivateSuspended) ||
           dictionaryOption(options, SHSOpenApplicationOptionKeyActivateForEvent)
               .contains(KLSActivateForEventOptionTypeBackgroundContentFetching);
}

bool isBackgroundFetchRequest(const FNValue& options)
{
    return dictionaryOption(options, SHSOpenApplicationOptionKeyActivateForEvent)
        .contains(KLSActivateForEventOptionTypeBackgroundContentFetching);
}

bool isSetupBlocking(const std::shared_ptr<HTApplication>& application)
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto setup = registry ? registry->setupApplication() : nullptr;
    const bool setupRunning = HTSetupManager::sharedInstance()->isInSetupMode() || (setup && setup->isRunning());
    return setupRunning && !(application && application->isLaunchableDuringSetup());
}

bool isUILocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

bool screenIsOn()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    return !backlight || backlight->screenIsOn();
}

} // namespace

void HTMainWorkspace::systemServiceHandleOpenApplicationRequestOptionsOriginWithResult(
    const std::shared_ptr<SHSystemService>&, const std::optional<std::string>& bundleIdentifier, const FNValue& options,
    const std::shared_ptr<SHProcessHandle>& origin, ResultBlock result)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    // Who asked, and whether it was on the car screen, as things stood when the request came.
    auto process = origin ? SHProcessManager::sharedInstance()->processForPID(origin->pid()) : nullptr;
    auto requester = process ? HTWorkspaceApplicationForIdentifier(process->bundleIdentifier()) : nullptr;
    const bool requesterOnCarScreen = requester && HTAurigaScreenManager::applicationRunsFullScreenOnActiveScreen(requester);
    SHWorkspaceLogger::sharedInstance()->logAtLevel(
        3, "", FNFormat("Received openApplication request for \"%@\" from %@", bundleIdentifier.value_or("(null)"),
                        process ? process->description() : std::string("(null)")));

    FNValue requestOptions = options.isDictionary() ? options : FNValue::dictionary();
    auto self = this->self();
    auto event = SHWorkspaceEvent::eventWithNameHandler(
        FNFormat("SHSystemService-OpenApplicationRequest: %@", bundleIdentifier.value_or("(null)")),
        [self, bundleIdentifier, requestOptions, origin, result, requesterOnCarScreen] {
            FNValue eventOptions = requestOptions;
            // A car origin is ours to give: a requester's own claim to one is not trusted, as it
            // would let a launch past the lock.
            if (isCarLaunchOrigin(stringOption(eventOptions, SHSOpenApplicationOptionKeyLaunchOrigin)))
                eventOptions.remove(SHSOpenApplicationOptionKeyLaunchOrigin);
            if (requesterOnCarScreen && !eventOptions.contains(SHSOpenApplicationOptionKeyLaunchOrigin))
                eventOptions.set(SHSOpenApplicationOptionKeyLaunchOrigin, kCarLaunchOrigin);
            self->_handleOpenApplicationRequestOptionsOriginWithResult(bundleIdentifier, eventOptions, origin, result,
                                                                      requesterOnCarScreen);
        });
    if (isBackgroundRequest(requestOptions))
        event->execute();
    else
        eventQueue()->executeOrAppendEvent(event);
}

std::shared_ptr<HTApplication> HTMainWorkspace::_validateRequestToOpenApplicationOptionsOriginErrorCode(
    const std::optional<std::string>& bundleIdentifier, const FNValue& options,
    const std::shared_ptr<SHProcessHandle>& origin, int* errorCode)
{
    int ignored = 0;
    int& code = errorCode ? *errorCode : ignored;
    code = HTActivationResultSuccess;
    auto registry = HTApplicationController::sharedInstanceIfExists();
    std::shared_ptr<HTApplication> application;
    if (bundleIdentifier) {
        application = registry ? registry->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
        if (!application) {
            FNLog("Unknown application display identifier %@.", *bundleIdentifier);
            code = HTActivationResultUnknownApplication;
            return nullptr;
        }
    }
    const bool background = isBackgroundRequest(options);
    const bool backgroundFetch = isBackgroundFetchRequest(options);
    const bool payloadURL = options.contains(SHSOpenApplicationOptionKeyPayloadURL);
    const FNValue debugging = dictionaryOption(options, SHSOpenApplicationOptionKeyDebuggingOptions);
    const bool debug = boolOption(debugging, KLSDebugOptionKeyDebugOnNextLaunch);
    const bool cancelDebug = boolOption(debugging, KLSDebugOptionKeyCancelDebugOnNextLaunch);

    // What a process is started with is a debugger's to say, or the shell's own (its test recipes).
    if (debugging.count() > 0 &&
        !(origin && (origin->isSystemApplication() || origin->hasEntitlement(kHTDebugApplicationsEntitlement)))) {
        FNLog("Entitlement %@ required to pass debugging options.", kHTDebugApplicationsEntitlement);
        code = HTActivationResultSecurity;
        return nullptr;
    }
    if (isSetupBlocking(application)) {
        FNLog("Device setup is not yet complete.");
        code = HTActivationResultSetupIncomplete;
        return nullptr;
    }
    if (debug || cancelDebug || (application && application->isAnyTerminationAssertionHeld())) {
        if (background || payloadURL || (debug && cancelDebug)) {
            FNLogDebug("Invalid arguments passed with HTSApplicationDebugOnNextLaunch or HTSApplicationDebugOnNextLaunch.");
            code = HTActivationResultInvalidRequest;
            return nullptr;
        }
    } else {
        if (HTSyncController::sharedInstance()->isInUse()) {
            FNLog("Can't launch %@ when syncing.", bundleIdentifier.value_or("(null)"));
            code = HTActivationResultNotNow;
            return nullptr;
        }
        if (!background && !HTWorkspaceIsIdle()) {
            code = HTActivationResultNotNow;
            return nullptr;
        }
        if (background && application && application->suspendingUnsupported()) {
            FNLog("Unable to launch %@ suspended because this app declares PWApplicationExitsOnSuspend.", *bundleIdentifier);
            code = HTActivationResultRestricted;
            return nullptr;
        }
    }
    if (!application)
        return nullptr;
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell ? shell->isBundleIdentifierRestrictionDisabled(*bundleIdentifier)
              : HTWorkspaceIsBundleIdentifierRestricted(*bundleIdentifier)) {
        FNLog("Unable to launch %@ because it is disabled or restricted.", *bundleIdentifier);
        code = HTActivationResultRestricted;
        return nullptr;
    }
    if (backgroundFetch && !HTBackgroundMultitaskingManager::shouldFakeAdoption() && !application->supportsFetchBackgroundMode() &&
        !application->isSystemApplication()) {
        FNLog("Unable to launch %@ because this app doesn't declare the proper PWBackgroundMode", *bundleIdentifier);
        code = HTActivationResultRestricted;
        return nullptr;
    }
    return application;
}

void HTMainWorkspace::_handleOpenApplicationRequestOptionsOriginWithResult(const std::optional<std::string>& bundleIdentifier,
                                                                          const FNValue& options,
                                                                          const std::shared_ptr<SHProcessHandle>& origin,
                                                                          ResultBlock result, bool fromCarScreen)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    auto answer = [&result](int code) {
        if (result)
            result(code);
    };
    int code = 0;
    auto application = _validateRequestToOpenApplicationOptionsOriginErrorCode(bundleIdentifier, options, origin, &code);
    // A refusal holds also for a request naming no application (debugging options without the
    // entitlement would otherwise still launch an extension).
    if (code != HTActivationResultSuccess || (bundleIdentifier && !application)) {
        answer(code);
        return;
    }

    // Layout roles: the target is the primary application; an additional one goes at the side.
    const RequestedRole primaryRole = requestedRole(options);
    if (!primaryRole.valid) {
        FNLog("layout role '%@' is unsupported'", roleText(options));
        answer(HTActivationResultInvalidRequest);
        return;
    }
    if (primaryRole.role == HTLayoutRoleSide) {
        FNLog("target bundleID must have the primary app role");
        answer(HTActivationResultInvalidRequest);
        return;
    }
    std::shared_ptr<HTApplication> additional;
    RequestedRole additionalRole;
    const FNValue additionalApplications = dictionaryOption(options, HTSOpenApplicationOptionKeyAdditionalApplications);
    if (additionalApplications.count() > 0) {
        auto platform = HTPlatformController::sharedInstance();
        if (!platform->isMosaicDevice()) {
            FNLog("this device doesn't support additional apps");
            answer(HTActivationResultInvalidRequest);
            return;
        }
        if (additionalApplications.count() != 1) {
            FNLog("only one additional app supported right now");
            answer(HTActivationResultInvalidRequest);
            return;
        }
        if (primaryRole.role != HTLayoutRolePrimary) {
            FNLog("must specify a primary app with additional apps");
            answer(HTActivationResultInvalidRequest);
            return;
        }
        const auto& [additionalIdentifier, additionalValue] = *additionalApplications.asDictionary()->begin();
        const FNValue additionalOptions = additionalValue.isDictionary() ? additionalValue : FNValue::dictionary();
        additionalRole = requestedRole(additionalOptions);
        if (!additionalRole.valid || additionalRole.role == HTLayoutRoleUndefined) {
            FNLog("invalid additional app role '%@'", roleText(additionalOptions));
            answer(HTActivationResultInvalidRequest);
            return;
        }
        if (additionalRole.role != HTLayoutRoleSide) {
            FNLog("only role currently supported for additional app is side");
            answer(HTActivationResultInvalidRequest);
            return;
        }
        if (!HTWorkspaceApplicationForIdentifier(std::string(additionalIdentifier))) {
            FNLog("Unknown additional application display identifier %@.", std::string(additionalIdentifier));
            answer(HTActivationResultUnknownApplication);
            return;
        }
        int additionalCode = 0;
        additional = _validateRequestToOpenApplicationOptionsOriginErrorCode(std::string(additionalIdentifier),
                                                                             additionalOptions, origin, &additionalCode);
        if (!additional) {
            answer(additionalCode);
            return;
        }
    }

    FNValue working = options;
    const bool background = isBackgroundRequest(options);
    if (additional && boolOption(options, SHSOpenApplicationOptionKeyActivateSuspended)) {
        FNLog("Can't launch suspended with additional applications");
        answer(HTActivationResultInvalidRequest);
        return;
    }
    if (additional && dictionaryOption(options, SHSOpenApplicationOptionKeyActivateForEvent).isDictionary()) {
        FNLog("Can't launch for events with additional applications");
        answer(HTActivationResultInvalidRequest);
        return;
    }
    if (background) {
        working.remove(SHSOpenApplicationOptionKeyUnlockDevice);
        working.remove(SHSOpenApplicationOptionKeyPromptUnlockDevice);
        working.remove(HTSApplicationLaunchFromURLOptionUnlockDeviceKey);
    }

    std::vector<std::shared_ptr<PWAction>> actions;
    const FNValue requestedActions = arrayOption(working, SHSOpenApplicationOptionKeyActions);
    if (const auto* items = requestedActions.asArray())
        for (const FNValue& item : *items)
            if (auto action = item.asObjectOf<PWAction>())
                actions.push_back(action);
    // The fetch starts once the launch has been answered, whatever the answer.
    std::shared_ptr<HTBackgroundFetchExternalRequest> fetchRequest;
    if (isBackgroundFetchRequest(working)) {
        fetchRequest = HTBackgroundFetchExternalRequest::initForBundleID(*bundleIdentifier);
        actions.push_back(fetchRequest->action());
    }
    const auto payloadURL = stringOption(working, SHSOpenApplicationOptionKeyPayloadURL);
    const FNValue appLink = working[SHSOpenApplicationOptionKeyAppLink];
    const FNValue browserAppLinkState = dictionaryOption(working, SHSOpenApplicationOptionKeyBrowserAppLinkState);
    const FNValue payloadOptions = dictionaryOption(working, SHSOpenApplicationOptionKeyPayloadOptions);
    const FNValue annotation = working[SHSOpenApplicationOptionKeyPayloadAnnotation];
    const bool unlockDevice = boolOption(working, SHSOpenApplicationOptionKeyUnlockDevice);
    const bool revealIcon = boolOption(working, HTSApplicationLaunchOptionRevealIconKey);
    const auto launchOrigin = stringOption(working, SHSOpenApplicationOptionKeyLaunchOrigin);
    const FNValue debugging = dictionaryOption(working, SHSOpenApplicationOptionKeyDebuggingOptions);
    const bool debug = boolOption(debugging, KLSDebugOptionKeyDebugOnNextLaunch);
    const bool cancelDebug = boolOption(debugging, KLSDebugOptionKeyCancelDebugOnNextLaunch);
    // Only the car origin this workspace gave counts; the entry took away any other claim to it.
    const bool carOrigin = fromCarScreen && isCarLaunchOrigin(launchOrigin);
    const bool mayLaunchUnderLock = application && (HTWorkspaceIsInternalApplicationAllowedWhileLocked(application) ||
                                                    (carOrigin && !HTWorkspaceIsApplicationUnsupportedByAuriga(application)));
    const bool assistantVisible = HTAssistantController::isAssistantVisible();

    if (isSetupBlocking(application)) {
        FNLog("Device setup is not yet complete.");
        answer(HTActivationResultSetupIncomplete);
        return;
    }

    auto deviceLock = HTDeviceLockController::sharedController();
    bool launchNow = true;
    if (debug || cancelDebug || (application && application->isAnyTerminationAssertionHeld())) {
        launchNow = false;
    } else if ((mayLaunchUnderLock || unlockDevice) && isUILocked()) {
        auto lockScreen = HTLockScreenManager::sharedInstance();
        if (!background)
            lockScreen->unlockUIFromSourceWithOptions(16, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
        if (unlockDevice && !deviceLock->isBlocked() && !assistantVisible)
            lockScreen->unlockUIFromSourceWithOptions(16, FNValue());
    }

    if (revealIcon && bundleIdentifier) {
        auto icons = HTIconController::sharedInstance();
        if (auto icon = icons->model()->applicationIconForBundleIdentifier(*bundleIdentifier))
            icons->scrollToIconListContainingIconAnimate(icon, false);
    }

    const bool lockAllows = !launchNow || background || mayLaunchUnderLock ||
                            (!deviceLock->isPasscodeLockedOrBlocked() && (assistantVisible || !isUILocked()));
    if (!lockAllows) {
        if (working.contains(SHSOpenApplicationOptionKeyPromptUnlockDevice)) {
            FNValue again = options;
            again.remove(SHSOpenApplicationOptionKeyUnlockDevice);
            again.remove(SHSOpenApplicationOptionKeyPromptUnlockDevice);
            auto self = this->self();
            _promptUnlockWithHandler([self, bundleIdentifier, again, origin, fromCarScreen] {
                self->_handleOpenApplicationRequestOptionsOriginWithResult(bundleIdentifier, again, origin, nullptr,
                                                                          fromCarScreen);
            });
            answer(HTActivationResultSuccess);
            return;
        }
        FNLog("%s: Can't launch %@ when device is locked, passcode locked or blocked.",
              "-[HTMainWorkspace _handleOpenApplicationRequest:options:origin:withResult:]",
              bundleIdentifier.value_or("(null)"));
        answer(HTActivationResultSetupIncomplete);
        return;
    }
    if (!background) {
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetIdleTimerAndUndim(true);
    }

    const std::int64_t classicMode = integerOption(working, SHSOpenApplicationOptionKeyActivateAsClassic).value_or(0);
    if (additional && classicMode != 0 && classicMode != -1) {
        FNLog("%s: Can't launch in classic mode when we have additional applications",
              "-[HTMainWorkspace _handleOpenApplicationRequest:options:origin:withResult:]");
        answer(HTActivationResultInvalidRequest);
        return;
    }
    const auto urlSession = stringOption(payloadOptions, PWApplicationLaunchOptionsURLSessionKey);
    if (additional && urlSession) {
        FNLog("%s: Can't activate for URL session when we have additional applications",
              "-[HTMainWorkspace _handleOpenApplicationRequest:options:origin:withResult:]");
        answer(HTActivationResultInvalidRequest);
        return;
    }
    const bool notification = working.contains(SHSOpenApplicationOptionKeyNotificationAction) ||
                              working.contains(SHSOpenApplicationOptionKeyRemoteNotification) ||
                              working.contains(SHSOpenApplicationOptionKeyLocalNotification);
    if (additional && notification) {
        FNLog("%s: Can't activate for notifications when we have additional applications",
              "-[HTMainWorkspace _handleOpenApplicationRequest:options:origin:withResult:]");
        answer(HTActivationResultInvalidRequest);
        return;
    }

    const bool supportsClassic = application && classicMode != 0 && application->_supportsClassicMode(static_cast<std::int32_t>(classicMode));
    if (supportsClassic && application->tags().contains("hidden") && application->currentClassicMode() != classicMode &&
        application->isRunning())
        HTWorkspaceTerminateApplication(application, 5, false, "exit for classic mode relaunch");

    if (urlSession)
        actions.push_back(std::make_shared<PWHandleBackgroundURLSessionAction>(*urlSession));
    const auto notificationAction = stringOption(working, SHSOpenApplicationOptionKeyNotificationAction);
    const FNValue remoteNotification = dictionaryOption(working, SHSOpenApplicationOptionKeyRemoteNotification);
    const std::string finished = bundleIdentifier.value_or("");
    const auto localNotification = HTWorkspaceLocalNotificationToDeliver(working[SHSOpenApplicationOptionKeyLocalNotification], finished);
    const bool regionTriggered = localNotification && localNotification->isTriggeredByRegion();
    const FNValue userResponse = payloadOptions[SHSOpenApplicationOptionKeyNotificationActionResponse];
    if (notificationAction) {
        // The application says when it has handled the action the user chose.
        if (remoteNotification.count() > 0)
            actions.push_back(std::make_shared<PWHandleRemoteNotificationAction>(
                remoteNotification, *notificationAction, userResponse,
                [finished](const std::shared_ptr<FNObject>&) { postFinishedBackgroundNotificationAction(finished); }));
        if (localNotification)
            actions.push_back(std::make_shared<PWHandleLocalNotificationAction>(
                localNotification, *notificationAction, userResponse, [finished, regionTriggered](const std::shared_ptr<FNObject>&) {
                    if (regionTriggered)
                        UETriggerLocationArrow(finished);
                    postFinishedBackgroundNotificationAction(finished);
                }));
    } else if (remoteNotification.count() > 0) {
        actions.push_back(std::make_shared<PWHandleRemoteNotificationAction>(remoteNotification, nullptr));
    } else if (localNotification) {
        actions.push_back(std::make_shared<PWHandleLocalNotificationAction>(localNotification, nullptr));
    }
    if (payloadURL)
        actions.push_back(std::make_shared<PWOpenURLAction>(*payloadURL));

    // An extension is launched in the place of an application.
    bool launchedExtension = false;
    const auto extensionBundle = stringOption(debugging, SHSDebugOptionKeyExtensionBundleID);
    const auto extensionPoint = stringOption(debugging, SHSDebugOptionKeyExtensionPointID);
    if (!bundleIdentifier && extensionBundle && !extensionBundle->empty() && extensionPoint && !extensionPoint->empty()) {
        if (auto handler = _handlerForExtensionPoint(*extensionPoint)) {
            handler->launchExtensionWithBundleIDOptionsCompletion(*extensionBundle, FNValue(), {});
            launchedExtension = true;
        }
    }

    if (application) {
        if (cancelDebug) {
            application->setObjectForActivationSetting(FNValue(), HTActivationSettingAnnotation);
            application->clearProcessSettings();
        } else {
            auto setObject = [&](int key, const FNValue& value) {
                application->setObjectForProcessSetting(value.isNull() ? FNValue() : value, key);
            };
            setObject(HTProcessSettingArguments, arrayOption(debugging, KLSDebugOptionKeyArguments));
            setObject(HTProcessSettingEnvironment, dictionaryOption(debugging, KLSDebugOptionKeyEnvironment));
            auto path = [&](const char* key) {
                auto text = stringOption(debugging, key);
                return text ? FNValue(*text) : FNValue();
            };
            setObject(HTProcessSettingStandardOut, path(KLSDebugOptionKeyStandardOutPath));
            setObject(HTProcessSettingStandardError, path(KLSDebugOptionKeyStandardErrorPath));
            application->setObjectForActivationSetting(annotation, HTActivationSettingAnnotation);
            application->setFlagForProcessSetting(boolOption(debugging, KLSDebugOptionKeyDisableASLR) ? GWSettingFlagYes
                                                                                                      : GWSettingFlagNotSet,
                                                  HTProcessSettingDisableASLR);
            application->setFlagForProcessSetting(boolOption(debugging, KLSDebugOptionKeyWaitForDebugger)
                                                      ? GWSettingFlagYes
                                                      : GWSettingFlagNotSet,
                                                  HTProcessSettingWaitForDebugger);
        }
        if (supportsClassic)
            application->setObjectForActivationSetting(FNValue(classicMode), HTActivationSettingClassicOverride);
        application->setObjectForActivationSetting(payloadURL ? FNValue(*payloadURL) : FNValue(), HTActivationSettingUrl);
        application->setObjectForActivationSetting(appLink, HTActivationSettingAppLink);
        application->setObjectForActivationSetting(browserAppLinkState, HTActivationSettingBrowserAppLinkState);
        application->setFlagForActivationSetting(background ? GWSettingFlagYes : GWSettingFlagNo, HTActivationSettingSuspended);
        application->setObjectForActivationSetting(payloadOptions, HTActivationSettingLaunchOptions);
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromOpenApplicationRequest);
        if (launchOrigin == HTBulletinResponseOriginBanner)
            application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBanner);
        if (launchOrigin == HTBulletinResponseOriginList)
            application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBulletinList);
        if (carOrigin)
            application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
        if (launchOrigin == HTSAppLaunchOriginLumen)
            application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromSearchLaunchOrigin);
        const auto launchImage = stringOption(working, SHSOpenApplicationOptionKeyLaunchImageName);
        application->setObjectForActivationSetting(launchImage ? FNValue(*launchImage) : FNValue(),
                                                   HTActivationSettingLaunchImageName);
        if (!background && assistantVisible)
            application->applyActivationSettings(HTAssistantController::activationSettings().get());
    }

    if (!application) {
        if (!actions.empty()) {
            if (auto shell = Hearth::sharedApplicationIfExists(); shell && shell->_mainScene())
                shell->_mainScene()->sendActions(actions);
            answer(HTActivationResultSuccess);
        } else if (launchedExtension) {
            answer(HTActivationResultSuccess);
        } else {
            HTWorkspaceActivateHearthWithOptions(false, false, false, result);
        }
        return;
    }
    if (!launchNow) {
        answer(HTActivationResultNotSupported);
        return;
    }

    auto entity = HTWorkspaceApplication::entityForApplicationActions(application, actions);
    std::shared_ptr<HTWorkspaceApplication> additionalEntity;
    if (additional) {
        // The width and pinning asked for go into the settings the entity takes when it is made.
        const bool pinning = HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->enablePinningSideApps();
        if (pinning) {
            additional->setFlagForActivationSetting(additionalRole.large ? GWSettingFlagYes : GWSettingFlagNotSet,
                                                    HTActivationSettingResizeSideAppLarge);
            additional->setFlagForActivationSetting(additionalRole.large ? GWSettingFlagNotSet : GWSettingFlagYes,
                                                    HTActivationSettingResizeSideAppNarrow);
            additional->setFlagForActivationSetting(additionalRole.pinned ? GWSettingFlagYes : GWSettingFlagNo,
                                                    HTActivationSettingPinSideApp);
        } else {
            additional->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingResizeSideAppNarrow);
        }
        additionalEntity = HTWorkspaceApplication::entityForApplication(additional);
        if (!(additionalEntity->supportedLayoutRoles() & (1u << HTLayoutRoleSide))) {
            answer(HTActivationResultInvalidRequest);
            return;
        }
    }
    const bool backgroundActivation = background || application->boolForActivationSetting(HTActivationSettingSuspended);
    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(
        createRequestForApplicationActivationOptions(entity, backgroundActivation ? 2 : 0));
    request->setAuditToken(origin ? origin->realToken() : nullptr);
    auto requesterProcess = origin ? SHProcessManager::sharedInstance()->processForPID(origin->pid()) : nullptr;
    request->setEventLabelWithFormat("OpenApplication(%@)ForRequester(%@)", *bundleIdentifier,
                                     requesterProcess ? requesterProcess->description() : FNFormat("%d", origin ? origin->pid() : 0));
    request->applicationContext()->setResultBlock([result, fetchRequest](int code) {
        if (result)
            result(code);
        if (fetchRequest)
            fetchRequest->execute();
    });
    _determineSourceForTransitionRequest(request);
    if (request->source() == 0)
        request->setSource(14);
    const bool explicitPrimary = primaryRole.role == HTLayoutRolePrimary;
    auto self = this->self();
    executeTransitionRequestWithValidator(
        request, [self, explicitPrimary, entity, additionalEntity](const std::shared_ptr<HTWorkspaceTransitionRequest>& validated) {
            if (explicitPrimary) {
                validated->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                    context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
                    if (additionalEntity)
                        context.setEntityForLayoutRole(additionalEntity, HTLayoutRoleSide);
                    else if (auto state = self->layoutState(); state && state->layoutContainsRole(HTLayoutRoleSide))
                        context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
                });
            }
            return true;
        });
}

void HTMainWorkspace::_promptUnlockWithHandler(std::function<void()> action)
{
    auto context = std::make_shared<HTMutableLockScreenActionContext>();
    context->setIdentifier("promptUnlockDevice");
    context->setRequiresUIUnlock(true);
    context->setDeactivateAwayController(true);
    context->setCanBypassPinLock(false);
    // The unlock's own transition runs first: the launch waits for it in the event queue.
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    context->setAction([weakSelf, action = std::move(action)] {
        if (auto self = weakSelf.lock())
            self->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("PromptUnlockDeviceAction", action));
    });
    auto lockScreen = HTLockScreenManager::sharedInstance();
    auto controller = lockScreen->lockScreenViewController();
    controller->setCustomLockScreenActionContext(context);
    if (screenIsOn()) {
        controller->setPasscodeLockVisibleAnimated(true, true);
    } else {
        controller->setPasscodeLockVisibleAnimated(true, false);
        lockScreen->unlockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
    }
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetLockScreenIdleTimer();
}
