#include "services/HTMachApplicationRequests.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTBackgroundMultitaskingManager.h"
#include "applications/HTDeactivationSettings.h"
#include "assistant/HTVoiceControlController.h"
#include "applications/HTWebApplication.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTCommon.h"
#include "core/HTPlatformController.h"
#include "core/Hearth.h"
#include "device/HTResetManager.h"
#include "device/HTWiFiManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNLog.h"
#include "groundwork/GWAuditToken.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTIconModel.h"
#include "foundation/FNQueue.h"
#include "gestures/HTReachabilityManager.h"
#include "keelson/KLSHIDServices.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "switcher/HTAppSwitcherService.h"
#include "stagehand/SHServiceClientAuthenticator.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"


namespace {

constexpr char kSwitcherServiceEntitlement[] = "com.varnel.hearth.switcherServiceRegistrar";
constexpr char kTypingActiveEntitlement[] = "com.varnel.hearth.setTypingActive";
constexpr char kExternalAccessoryEntitlement[] = "com.varnel.hearth.appusingexternalaccessory";
constexpr char kWipeDeviceEntitlement[] = "com.varnel.hearth.wipedevice";

std::shared_ptr<HTApplication> requestApplicationWithBundleIdentifier(const std::optional<std::string>& bundleIdentifier)
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    return registry && bundleIdentifier ? registry->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
}

// 0 when the text was copied out, 4 when there is none or it does not fit.
int requestAnswerText(MPServerCall& call, const std::optional<std::string>& text)
{
    return text && call.setString(0, *text) ? kHTMachResultSuccess : kHTMachResultInvalidArgument;
}

// Only a system application powers the device down or reboots it. A daemon the system-client
// check passes is answered 0 and changes nothing: any process with no entitlement at all passes
// that check. Anyone else is refused with 5 and a log line.
int requestShutDown(MPServerCall& call, const char* handler, void (*shutDown)(Hearth&))
{
    if (auto caller = HTApplicationForAuditToken(call.token()); caller && caller->isSystemApplication()) {
        if (auto shell = Hearth::sharedApplicationIfExists())
            shutDown(*shell);
        return kHTMachResultSuccess;
    }
    return HTMachAuthenticateSystemClient(call.token(), handler, [handler] {
        FNLog("%@ ignored: the caller is no system application", std::string(handler));
        return kHTMachResultSuccess;
    });
}

// The calling application takes the button's presses itself, or no longer; a caller that is no
// application changes nothing.
int requestRegisterCallerForButton(MPServerCall& call,
                                   void (Hearth::*registerApplication)(const std::shared_ptr<FNObject>&, bool))
{
    auto caller = HTApplicationForAuditToken(call.token());
    auto shell = Hearth::sharedApplicationIfExists();
    if (caller && shell)
        ((*shell).*registerApplication)(caller, call.int32(0) != 0);
    return kHTMachResultSuccess;
}

// The wired-accessory protocols an application declares in its Info.plist; texts only.
constexpr char kAccessoryProtocolsInfoKey[] = "HTSupportedExternalAccessoryProtocols";

FNValue requestAccessoryProtocols(const HTApplication& application)
{
    FNValue protocols = FNValue::array();
    const auto& info = application._appInfo();
    if (const auto* declared = info ? info->infoDictionary()[kAccessoryProtocolsInfoKey].asArray() : nullptr)
        for (const FNValue& protocol : *declared)
            if (protocol.asString())
                protocols.append(protocol);
    return protocols;
}

} // namespace

int _HTXXWiredAccessoryProtocolsForDisplayIdentifier(MPServerCall& call)
{
    // An identifier no application has answers no value at all.
    auto application = requestApplicationWithBundleIdentifier(call.string(0));
    return application ? HTMachReplyWithPropertyList(call, requestAccessoryProtocols(*application)) : kHTMachResultSuccess;
}

int _HTXXDisplayIdentifiersForWiredAccessoryProtocol(MPServerCall& call)
{
    const std::optional<std::string> protocol = call.string(0);
    auto registry = HTApplicationController::sharedInstanceIfExists();
    if (!protocol)
        return kHTMachResultSuccess;
    FNValue identifiers = FNValue::array();
    for (const auto& application : registry ? registry->allApplications() : std::vector<std::shared_ptr<HTApplication>>{}) {
        const FNValue protocols = requestAccessoryProtocols(*application);
        for (const FNValue& declared : *protocols.asArray())
            if (declared.asString() == *protocol) {
                identifiers.append(application->bundleIdentifier());
                break;
            }
    }
    return HTMachReplyWithPropertyList(call, identifiers);
}

int _HTXXDisplayIdentifierForPID(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXDisplayIdentifierForPID", [&] {
        auto registry = HTApplicationController::sharedInstanceIfExists();
        auto application = registry ? registry->applicationWithPid(call.int32(0)) : nullptr;
        if (!application || !call.setString(0, application->bundleIdentifier()))
            call.setString(0, "");
        return kHTMachResultSuccess;
    });
}

int _HTXXDisplayIdentifiersForPID(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXDisplayIdentifiersForPID", [&] {
        FNValue identifiers = FNValue::array();
        const std::int32_t pid = call.int32(0);
        // The registry belongs to the main thread.
        FNQueue::main()->sync([&] {
            auto registry = HTApplicationController::sharedInstanceIfExists();
            if (auto application = registry ? registry->applicationWithPid(pid) : nullptr)
                identifiers.append(application->bundleIdentifier());
        });
        return HTMachReplyWithPropertyList(call, identifiers);
    });
}

int _HTXXApplicationDisplayIdentifiers(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXApplicationDisplayIdentifiers", [&] {
        const bool onlyRunning = call.uint8(0) != 0;
        const bool internalOnly = call.uint8(1) != 0;
        FNValue identifiers = FNValue::array();
        auto registry = HTApplicationController::sharedInstanceIfExists();
        auto platform = HTPlatformController::sharedInstance();
        if (registry && !(internalOnly && !platform->isInternalInstall())) {
            auto model = HTIconController::sharedInstance()->model();
            for (const auto& application : onlyRunning ? registry->runningApplications() : registry->allApplications()) {
                if (!onlyRunning) {
                    auto icon = model ? model->applicationIconForBundleIdentifier(application->bundleIdentifier()) : nullptr;
                    if (!icon || !model->isIconVisible(icon))
                        continue;
                }
                identifiers.append(application->bundleIdentifier());
            }
        }
        return HTMachReplyWithPropertyList(call, identifiers);
    });
}

int _HTXXFrontmostApplicationDisplayIdentifier(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXFrontmostApplicationDisplayIdentifier", [&] {
        auto frontmost = HTWorkspaceCurrentApplication();
        return requestAnswerText(call, frontmost ? std::optional(frontmost->bundleIdentifier()) : std::nullopt);
    });
}

int _HTXXBundlePathForDisplayIdentifier(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXBundlePathForDisplayIdentifier", [&] {
        auto application = requestApplicationWithBundleIdentifier(call.string(0));
        return requestAnswerText(call, application ? std::optional(application->path()) : std::nullopt);
    });
}

int _HTXXLocalizedApplicationNameForDisplayIdentifier(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXLocalizedApplicationNameForDisplayIdentifier", [&] {
        const std::optional<std::string> identifier = call.string(0);
        std::optional<std::string> name;
        // The registry and the icon model belong to the main thread.
        FNQueue::main()->sync([&] {
            if (!identifier)
                return;
            if (auto application = requestApplicationWithBundleIdentifier(identifier)) {
                name = application->displayName();
                return;
            }
            auto clip = HTWebApplication::_webClipIdentifierFromWebAppIdentifier(*identifier);
            auto model = clip ? HTIconController::sharedInstance()->model() : nullptr;
            if (auto icon = model ? model->bookmarkIconForWebClipIdentifier(*clip) : nullptr)
                name = icon->displayNameForLocation(0);
        });
        return requestAnswerText(call, name);
    });
}

int _HTXXSuspendFrontmostApp(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXSuspendFrontmostApp", [&] {
        auto frontmost = HTWorkspaceCurrentApplication();
        if (!frontmost)
            return kHTMachResultFailure;
        HTWorkspaceSuspendApplicationIfForeground(frontmost);
        return kHTMachResultSuccess;
    });
}

int _HTXXSuspend(MPServerCall& call)
{
    return HTMachAuthenticateApplicationClient(call.token(), "_HTXXSuspend", [&] {
        auto caller = HTApplicationForAuditToken(call.token());
        if (caller && HTWorkspaceForegroundApplications().contains(caller))
            HTWorkspaceSuspendApplicationIfForeground(caller);
        return kHTMachResultSuccess;
    });
}

int _HTXXDataReset(MPServerCall& call)
{
    int result = kHTMachResultFailure;
    SHServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenForEntitlementWithResult(
        call.token(), kWipeDeviceEntitlement, [&](bool granted, const std::string&) {
            if (!granted) {
                FNLog("Entitlement %@ required to use %@", std::string(kWipeDeviceEntitlement), std::string("_HTXXDataReset"));
                return;
            }
            auto manager = HTResetManager::sharedInstance();
            manager->setMode(call.int32(0));
            manager->beginReset();
            result = kHTMachResultSuccess;
        });
    return result;
}

int _HTXXInterruptKeybagRefetch(MPServerCall& call)
{
    static constexpr const char* handler = "_HTXXInterruptKeybagRefetch";
    // A refused caller hears 5; one that passed hears 0 whether or not a refetch was interrupted.
    int result = kHTMachResultFailure;
    SHServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenWithResult(
        call.token(), [&](bool authenticated, const std::string& account) {
            if (!authenticated) {
                FNLog("Authentication failure: %@ is not permitted to call %@", account, std::string(handler));
                return;
            }
            result = kHTMachResultSuccess;
            auto shell = Hearth::sharedApplicationIfExists();
            if (!shell || !shell->isKeybagRefetchTransactionActive()) {
                FNLog("%@ - no keybag refetch active (requested from %@)", std::string(handler), account);
                return;
            }
            if (HTWorkspaceInterruptCurrentTransaction(FNFormat("interruptKeybagRefetch from %@", account)))
                return;
            if (auto logger = SHWorkspaceLogger::sharedInstance(); logger->level() > 2)
                logger->logAtLevel(3, "", FNFormat("%@ - failed to interrupt keybag refetch (requested from %@)",
                                                   std::string(handler), account));
        });
    return result;
}

int _HTXXNoteNetworkUsage(MPServerCall& call)
{
    auto caller = HTApplicationForAuditToken(call.token());
    if (!caller)
        return kHTMachResultSuccess;
    bool airplaneStep = true;
    bool notificationStep = true;
    if (call.uint8(0) != 0) {
        const std::int64_t flags = caller->dataUsage();
        notificationStep = !(flags & 2);
        airplaneStep = flags == 0;
    }
    if (airplaneStep) {
        auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
        if (telephony && telephony->isInAirplaneMode() && !HTWiFiManager::sharedInstance()->isPowered())
            caller->showLaunchAlertForType(1);
    }
    if (notificationStep)
        FNNotificationCenter::defaultCenter()->postNotificationName(
            HTApplicationNetworkFlagsChangedNotification, caller,
            FNValue::dictionary({{kHTNotificationKeyDisplayIdentifier, caller->bundleIdentifier()}}));
    return kHTMachResultSuccess;
}

int _HTXXSetUsesBackgroundNetwork(MPServerCall& call)
{
    const bool uses = call.uint8(0) != 0;
    // A clear from an application that is not networking in the background is dropped.
    if (auto caller = HTApplicationForAuditToken(call.token()); caller && (uses || (caller->dataUsage() & 8)))
        caller->setUsesBackgroundNetwork(uses);
    return kHTMachResultSuccess;
}

int _HTXXGetUsesBackgroundNetwork(MPServerCall& call)
{
    auto caller = HTApplicationForAuditToken(call.token());
    call.setUInt8(0, caller ? static_cast<std::uint8_t>(caller->dataUsage() & 8) : 0);
    return kHTMachResultSuccess;
}

int _HTXXSetApplicationNetworkFlags(MPServerCall& call)
{
    if (auto caller = HTApplicationForAuditToken(call.token())) {
        caller->setUsesEdgeNetwork(call.uint8(0) != 0);
        caller->setUsesWiFiNetwork(call.uint8(1) != 0);
    }
    return kHTMachResultSuccess;
}

int _HTXXGetApplicationNetworkFlags(MPServerCall& call)
{
    auto caller = HTApplicationForAuditToken(call.token());
    const std::int64_t flags = caller ? caller->dataUsage() : 0;
    call.setUInt8(0, static_cast<std::uint8_t>(flags & 1));
    call.setUInt8(1, static_cast<std::uint8_t>(flags & 2));
    return kHTMachResultSuccess;
}

int _HTXXSetAppIsConnectedToEA(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kExternalAccessoryEntitlement, "_HTXXSetAppIsConnectedToEA"))
        return kHTMachResultFailure;
    if (auto process = SHProcessManager::sharedInstance()->processForPID(call.int32(0)))
        process->setConnectedToWiredAccessory(call.uint8(1) != 0);
    return kHTMachResultSuccess;
}

int _HTXXReboot(MPServerCall& call)
{
    return requestShutDown(call, "_HTXXReboot", [](Hearth& shell) { shell.reboot(); });
}

int _HTXXShutDown(MPServerCall& call)
{
    return requestShutDown(call, "_HTXXShutDown", [](Hearth& shell) { shell.powerDown(); });
}

int _HTXXGetRingerSwitchState(MPServerCall& call)
{
    call.setInt32(0, KLSHIDServicesGetRingerState());
    return kHTMachResultSuccess;
}

int _HTXXSetWantsVolumeButtonEvents(MPServerCall& call)
{
    return requestRegisterCallerForButton(call, &Hearth::setAppRegisteredForVolumeEventsIsActive);
}

int _HTXXSetWantsLockButtonEvents(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kHTLockButtonEventsEntitlement, "_HTXXSetWantsLockButtonEvents"))
        return kHTMachResultFailure;
    return requestRegisterCallerForButton(call, &Hearth::setAppRegisteredForLockButtonEventsIsActive);
}

int _HTXXAppSwitcherServiceRegister(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kSwitcherServiceEntitlement, "_HTXXAppSwitcherServiceRegister"))
        return kHTMachResultFailure;
    auto service = HTAppSwitcherService::switcherServiceWithNameViewServiceClassName(call.string(1).value_or(""),
                                                                                    call.string(2).value_or(""));
    return HTMachHoldWhileClientPortLives(
        call.takeRight(0), "_HTXXAppSwitcherServiceRegister", [service] { HTAppSwitcherServiceManager::sharedInstance()->registerService(service); },
        [service] { HTAppSwitcherServiceManager::sharedInstance()->unregisterService(service); });
}

int _HTXXSetReachabilitySupported(MPServerCall& call)
{
    if (auto caller = HTApplicationForAuditToken(call.token()))
        caller->setReachabilitySupported(call.uint8(0) != 0);
    return kHTMachResultSuccess;
}

int _HTXXGetReachabilityEnabled(MPServerCall& call)
{
    call.setUInt8(0, HTReachabilityManager::sharedInstance()->reachabilityEnabled() ? 1 : 0);
    return kHTMachResultSuccess;
}

int _HTXXSetReachabilityEnabled(MPServerCall& call)
{
    HTReachabilityManager::sharedInstance()->setReachabilityEnabled(call.uint8(0) != 0);
    return kHTMachResultSuccess;
}

int _HTXXDeactivateReachability(MPServerCall&)
{
    FNQueue::main()->async([] { HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(nullptr); });
    return kHTMachResultSuccess;
}

int _HTXXSetMinimumBackgroundFetchInterval(MPServerCall& call)
{
    const double seconds = call.float64(0);
    FNQueue::main()->async([token = call.token(), seconds] {
        // Only an application has a fetch interval of its own.
        if (auto caller = HTApplicationForAuditToken(token))
            HTBackgroundMultitaskingManager::sharedInstance()->applicationDidSetMinimumFetchInterval(caller->bundleIdentifier(), seconds);
    });
    return kHTMachResultSuccess;
}

int _HTXXSetControlCenterAmbiguousActivationMargin(MPServerCall& call)
{
    const float margin = call.float32(0);
    FNQueue::main()->async([token = call.token(), margin] {
        auto caller = HTApplicationForAuditToken(token);
        auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
        if (caller && controlCenter)
            controlCenter->setAmbiguousActivationMarginForApp(margin, caller);
    });
    return kHTMachResultSuccess;
}

int _HTXXSetTypingActive(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kTypingActiveEntitlement, "_HTXXSetTypingActive"))
        return kHTMachResultFailure;
    const bool active = call.uint8(0) != 0;
    FNQueue::main()->async([token = call.token(), active] {
        if (auto caller = HTApplicationForAuditToken(token)) {
            FNLog("Ignoring change to typing-active state from application \"%@\"", caller->bundleIdentifier());
            return;
        }
        if (auto shell = Hearth::sharedApplicationIfExists())
            shell->setTypingActive(active);
    });
    return kHTMachResultSuccess;
}

int _HTXXSetDeactivationAnimationDelay(MPServerCall& call)
{
    if (auto caller = HTApplicationForAuditToken(call.token()))
        caller->setObjectForDeactivationSetting(FNValue(call.float64(0)), HTDeactivationSettingAppAnimationDelay);
    return kHTMachResultSuccess;
}

int _HTXXActiveInterfaceOrientation(MPServerCall& call)
{
    auto shell = Hearth::sharedApplicationIfExists();
    call.setInt32(0, shell ? shell->activeInterfaceOrientation() : 0);
    return kHTMachResultSuccess;
}

int _HTXXGetActiveInterfaceOrientation(MPServerCall& call)
{
    return _HTXXActiveInterfaceOrientation(call);
}

int _HTXXOverrideDefaultInterfaceOrientation(MPServerCall&)
{
    // An application's default orientation is its own to keep: the override changes nothing.
    return kHTMachResultSuccess;
}

int _HTXXRemoveDefaultInterfaceOrientationOverride(MPServerCall&)
{
    return kHTMachResultSuccess;
}

int _HTXXSetVoiceControlEnabled(MPServerCall& call)
{
    if (auto caller = HTApplicationForAuditToken(call.token()); caller && caller->isSystemApplication())
        HTVoiceDisabledBundles::setAppDisabledVoiceControl(call.uint8(0) == 0, caller->bundleIdentifier());
    return kHTMachResultSuccess;
}

int _HTXXSetMenuButtonIntercept(MPServerCall& call)
{
    auto caller = HTApplicationForAuditToken(call.token());
    auto shell = Hearth::sharedApplicationIfExists();
    if (!caller || !caller->isSystemApplication() || !shell)
        return kHTMachResultSuccess;
    std::optional<Hearth::MenuButtonInterceptApp> intercepting;
    if (call.uint8(0) != 0)
        intercepting = Hearth::MenuButtonInterceptApp{caller->bundleIdentifier(), call.token()->pid()};
    shell->setMenuButtonInterceptAppForever(intercepting, call.uint8(1) != 0);
    return kHTMachResultSuccess;
}

int _HTXXIgnoredStringAndInteger(MPServerCall&)
{
    return kHTMachResultSuccess;
}

int _HTXXIgnoredPropertyList(MPServerCall&)
{
    return kHTMachResultSuccess;
}

int _HTXXUnsupportedTwoStrings(MPServerCall&)
{
    return kHTMachResultFailure;
}

int _HTXXUnsupportedThreeStrings(MPServerCall&)
{
    return kHTMachResultFailure;
}

int _HTXXUnsupportedDouble(MPServerCall&)
{
    return kHTMachResultFailure;
}
