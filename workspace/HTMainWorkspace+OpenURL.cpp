#include "workspace/HTMainWorkspace.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTCommon.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListCodec.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "workspace/HTOpenRequestOptions.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"
#include "car/HTAurigaScreenManager.h"

#include <algorithm>


using namespace HTOpenRequestOptions;

namespace {

bool originHas(const std::shared_ptr<SHProcessHandle>& origin, const char* entitlement)
{
    return origin && origin->hasEntitlement(entitlement);
}

// The entitlement lines are private: only with the shell's private logging on.
void logMissingEntitlement(const char* format, const char* entitlement)
{
    if (HTFLogEnabled())
        FNLog(format, entitlement);
}

// A URL from another process is text a URL can be: UTF-8 without control bytes (escapes of them
// are the URL's own business). Anything else is damaged and opens nothing.
bool isOpenableURLText(const std::string& url)
{
    if (url.empty() || !FNIsValidUTF8(url))
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

} // namespace

void HTMainWorkspace::systemServiceHandleOpenURLRequestApplicationOptionsOriginWithResult(
    const std::shared_ptr<SHSystemService>&, const std::string& url, const std::optional<std::string>& bundleIdentifier,
    const FNValue& options, const std::shared_ptr<SHProcessHandle>& origin, ResultBlock result)
{
    if (!isOpenableURLText(url)) {
        auto requester = origin ? HTApplicationForAuditToken(origin->realToken()) : nullptr;
        FNLog("Refusing to open a malformed URL of %zu bytes from %@", url.size(),
              requester ? requester->bundleIdentifier() : std::string(origin ? "another process" : "nobody"));
        if (result)
            result(HTActivationResultInvalidRequest);
        return;
    }
    HTWorkspaceHandleOpenURLRequest(url, bundleIdentifier, options, nullptr, origin, std::move(result));
}

void HTMainWorkspace::_handleOpenURLRequestApplicationOptionsActivationSettingsOriginWithResult(
    const std::string& url, const std::optional<std::string>& bundleIdentifier, const FNValue& options,
    const std::shared_ptr<HTActivationSettings>& activationSettings, const std::shared_ptr<SHProcessHandle>& origin,
    ResultBlock result)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    auto answer = [&result](int code) {
        if (result)
            result(code);
    };
    FNValue payloadOptions = dictionaryOption(options, SHSOpenApplicationOptionKeyPayloadOptions);
    const FNValue annotation = dictionaryOption(options, SHSOpenApplicationOptionKeyPayloadAnnotation);
    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto dataActivation = registry ? registry->dataActivation() : nullptr;
    const bool isDataActivation = dataActivation && bundleIdentifier &&
                                  FNLowercasedASCIIString(*bundleIdentifier) ==
                                      FNLowercasedASCIIString(dataActivation->bundleIdentifier());
    const bool sensitive = isDataActivation || boolOption(options, SHSOpenApplicationOptionKeyIsSensitiveURL);
    if (sensitive && !originHas(origin, kHTOpenSensitiveURLEntitlement)) {
        logMissingEntitlement("Entitlement %@ required to open private URLs.", kHTOpenSensitiveURLEntitlement);
        answer(HTActivationResultSecurity);
        return;
    }
    const bool publicOnlyCandidate = !HTIsTelephonyURL(url) || !originHas(origin, kHTAllowAllCallURLsEntitlement);

    auto requester = origin ? HTApplicationForAuditToken(origin->realToken()) : nullptr;
    if (!isDataActivation && requester && !HTWorkspaceForegroundApplications().contains(requester) &&
        !originHas(origin, kHTOpenURLInBackgroundEntitlement)) {
        logMissingEntitlement("Entitlement %@ required to open URLs while backgrounded.", kHTOpenURLInBackgroundEntitlement);
        answer(HTActivationResultSecurity);
        return;
    }

    auto lockScreen = HTLockScreenManager::sharedInstance();
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool unlockAsked = boolOption(options, SHSOpenApplicationOptionKeyUnlockDevice) ||
                             boolOption(options, HTSApplicationLaunchFromURLOptionUnlockDeviceKey);
    if (unlockAsked && lockScreen->isUILocked()) {
        lockScreen->lockScreenViewController()->setInScreenOffMode(false);
        if (!deviceLock->isBlocked()) {
            auto backlight = HTBacklightController::sharedInstanceIfExists();
            const bool screenOn = !backlight || backlight->screenIsOn();
            lockScreen->unlockUIFromSourceWithOptions(16, FNValue::dictionary({{HTUIUnlockOptionsNoPasscodeAnimationKey, !screenOn}}));
        }
    }

    std::shared_ptr<HTApplication> target;
    if (isDataActivation)
        target = dataActivation;
    else if (bundleIdentifier && registry)
        target = registry->applicationWithBundleIdentifier(*bundleIdentifier);

    bool carLaunch = false;
    if (requester && HTAurigaScreenManager::applicationRunsFullScreenOnActiveScreen(requester) && target &&
        !HTWorkspaceIsApplicationUnsupportedByAuriga(target)) {
        target->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
        carLaunch = true;
    }

    if (!carLaunch && (deviceLock->isPasscodeLockedOrBlocked() || lockScreen->isUILocked())) {
        if (options.contains(SHSOpenApplicationOptionKeyPromptUnlockDevice)) {
            FNValue again = options.isDictionary() ? options : FNValue::dictionary();
            again.remove(SHSOpenApplicationOptionKeyUnlockDevice);
            again.remove(SHSOpenApplicationOptionKeyPromptUnlockDevice);
            auto self = this->self();
            _promptUnlockWithHandler([self, url, bundleIdentifier, again, activationSettings, origin] {
                self->_handleOpenURLRequestApplicationOptionsActivationSettingsOriginWithResult(url, bundleIdentifier, again,
                                                                                                activationSettings, origin,
                                                                                                nullptr);
            });
            answer(HTActivationResultSuccess);
            return;
        }
        if (!originHas(origin, kHTOpenURLsWhenLockedEntitlement)) {
            logMissingEntitlement("Entitlement %@ required to open URLs while locked.", kHTOpenURLsWhenLockedEntitlement);
            answer(HTActivationResultSecurity);
            return;
        }
    }

    if (bundleIdentifier && !target && *bundleIdentifier != "com.varnel.hearth") {
        answer(HTActivationResultUnknownApplication);
        return;
    }

    if (target && boolOption(options, HTSOpenURLOptionKeyUseLiveContentDuringTransition))
        target->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimatePreviousWithoutPNG);
    if (boolOption(options, HTSApplicationLaunchOptionAppLinkOpenStrategyChangedKey)) {
        if (!payloadOptions.isDictionary())
            payloadOptions = FNValue::dictionary();
        payloadOptions.set(PWApplicationLaunchOptionsAppLinkOpenStrategyChangedKey, true);
    }
    if (target) {
        target->setObjectForActivationSetting(payloadOptions, HTActivationSettingLaunchOptions);
        target->setObjectForActivationSetting(annotation, HTActivationSettingAnnotation);
        target->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromOpenURLRequest);
    }

    if (isDataActivation) {
        target->setObjectForActivationSetting(FNValue(url), HTActivationSettingUrl);
        target->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
        HTWorkspaceActivateApplicationWithActions(target, {}, std::move(result));
        return;
    }
    auto shell = Hearth::sharedApplicationIfExists();
    if (!shell) {
        answer(HTActivationResultNotNow);
        return;
    }
    std::optional<std::string> sender;
    if (requester)
        sender = requester->bundleIdentifier();
    shell->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
        url, target, sender, sensitive ? false : publicOnlyCandidate, true, true, activationSettings, std::move(result));
}
