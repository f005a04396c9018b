/*
 * Decides which application may launch, finds the application for a URL, and starts activations
 * through the main workspace. HTWorkspaceCanLaunchApplication runs a fixed series of refusals,
 * drawing on the restriction, device lock and car display checks that can also be called on their
 * own. Activation wraps the application and its actions in an entity, builds a request for it and
 * has the main workspace execute that; it does not itself call the launch check. The busy and idle
 * queries share one test of the current transaction, and the demo launch uses them to choose
 * between activating at once and queueing an event.
 */
#include "workspace/HTWorkspaceActivation.h"

#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include "applicationregistry/ARApplicationWorkspace.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "applications/HTApplicationInfo.h"
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTPlatformController.h"
#include "core/HTSetupManager.h"
#include "device/HTBacklightController.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNString.h"
#include "foundation/FNURLScheme.h"
#include "hearthservices/HTSLocalNotificationArchiving.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "usernotifications/UEUserNotificationServer.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRequests.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceTransaction.h"

namespace {

constexpr const char* kRetiredPhotoApplication = "com.varnel.pictorium";
constexpr const char* kStoreDemoApplication = "com.varnel.ist.storvane";
constexpr const char* kDemoApplication = "com.varnel.DemoApp";
constexpr int kUnlockSourceDemo = 16;

const std::set<std::string>& lockExemptIdentifiers()
{
    static const std::set<std::string> identifiers = {"com.varnel.calculator", "com.varnel.clockapp", "com.varnel.camera"};
    return identifiers;
}

const std::set<std::string>& internalLockExemptIdentifiers()
{
    // Built on the first call, so the install type is read once and holds for the life of the
    // process; on anything but an internal install the set is empty.
    static const std::set<std::string> identifiers = HTPlatformController::sharedInstance()->isInternalInstall()
                                                         ? std::set<std::string>{"com.varnel.CarDisplaySim"}
                                                         : std::set<std::string>{};
    return identifiers;
}

// Returns false so that a check can store its code and leave in one statement; a null pointer
// means the caller does not want the code.
bool refuse(int* code, int value)
{
    if (code)
        *code = value;
    return false;
}

std::string telephoneNumber(const std::string& url)
{
    auto colon = url.find(':');
    std::string number = colon == std::string::npos ? std::string() : url.substr(colon + 1);
    while (number.starts_with("/"))
        number.erase(0, 1);
    return number;
}

// Asks only for an existing workspace, so before startup the answer is false. A finished
// transaction that is still the current one does not count as running.
bool transactionRunning()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    return workspace && workspace->currentTransaction() && !workspace->currentTransaction()->isComplete();
}

} // namespace

bool HTIsTelephonyURL(const std::string& url)
{
    const auto scheme = FNLowercasedURLScheme(url);
    return scheme == "tel" || scheme == "telprompt";
}

bool HTIsTelephonyPromptURL(const std::string& url)
{
    return FNLowercasedURLScheme(url) == "telprompt";
}

// Unlike the telephony test, this matches one scheme exactly: the audio and prompting variants
// have their own tests and answer false here.
bool HTIsVistelURL(const std::string& url)
{
    return FNLowercasedURLScheme(url) == "vistel";
}

bool HTIsVistelAudioURL(const std::string& url)
{
    return FNLowercasedURLScheme(url) == "vistel-audio";
}

bool HTIsVistelPromptURL(const std::string& url)
{
    return FNLowercasedURLScheme(url) == "vistelprompt";
}

bool HTIsVistelAudioPromptURL(const std::string& url)
{
    return FNLowercasedURLScheme(url) == "vistel-audioprompt";
}

bool HTIsEmergencyCallURL(const std::string& url)
{
    static const std::set<std::string> numbers = {"112", "911", "999"};
    return HTIsTelephonyURL(url) && numbers.contains(telephoneNumber(url));
}

bool HTWorkspaceActivateApplication(const std::shared_ptr<HTApplication>& application)
{
    return HTWorkspaceActivateApplicationWithActions(application, {}, nullptr);
}

void HTWorkspaceLaunchApplicationSuspendedIfNotRunning(const std::shared_ptr<HTApplication>& application)
{
    if (!application ||
        !SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(application->bundleIdentifier()).empty())
        return;
    HTWorkspaceLaunchApplicationSuspended(application);
}

// The result handler is called here only for an application that yields no entity. Otherwise it
// moves to the request, and has to be in place before execution, which may already report an
// outcome.
bool HTWorkspaceActivateApplicationWithActions(const std::shared_ptr<HTApplication>& application,
                                               const std::vector<std::shared_ptr<PWAction>>& actions,
                                               std::function<void(int)> result)
{
    auto entity = HTWorkspaceApplication::entityForApplicationActions(application, actions);
    auto workspace = HTMainWorkspace::sharedInstance();
    if (!entity) {
        if (result)
            result(HTActivationResultUnknownApplication);
        return false;
    }
    auto request = workspace->createRequestForApplicationActivationOptions(entity, 0);
    request->applicationContext()->setResultBlock(std::move(result));
    return workspace->executeTransitionRequest(request);
}

// Null means there is nothing to deliver: the value holds no data, the data does not unarchive, or
// the region check refuses.
std::shared_ptr<UESLocalNotification> HTWorkspaceLocalNotificationToDeliver(const FNValue& archived,
                                                                             const std::string& bundleIdentifier)
{
    const FNData* data = archived.asData();
    auto notification = data ? HTSLocalNotificationWhitelistedUnarchiveFromData(*data) : nullptr;
    // A region's notification needs the user's leave to watch regions.
    if (notification && notification->isTriggeredByRegion() && !UEIsAuthorizedForRegionMonitoring(bundleIdentifier))
        return nullptr;
    return notification;
}

// Two sources are consulted: the application restrictions, if the registry exists, and the
// carrier's list of disabled identifiers. Either one is enough.
bool HTWorkspaceIsBundleIdentifierRestricted(const std::string& bundleIdentifier)
{
    if (auto registry = HTApplicationController::sharedInstanceIfExists())
        if (registry->restrictionController()->isApplicationIdentifierRestricted(bundleIdentifier))
            return true;
    const FNValue disabled = HTDefaults::externalDefaults()->carrierDefaults()->disabledApplicationIDs();
    // A value that is not a list restricts nothing, and entries that are not strings are passed
    // over below.
    if (!disabled.isArray())
        return false;
    for (const auto& identifier : *disabled.asArray())
        if (identifier.isString() && identifier.stringValue() == bundleIdentifier)
            return true;
    return false;
}

namespace {

// A refused launch in plain words, for the terminal.
void sayRefusal(const std::shared_ptr<HTApplication>& application, const char* reason)
{
    // Accepts null, since the setup refusal comes before the check that there is an application at
    // all.
    FNLog("%@ does not open: %s", application ? application->displayName() : std::string("An application"), reason);
}

} // namespace

// The first check that refuses decides the code, so the order sets which reason is reported when
// several apply. The code is written on refusal only; a caller that reads it after success has to
// initialise it.
bool HTWorkspaceCanLaunchApplication(const std::shared_ptr<HTApplication>& application, bool background,
                                     const std::optional<std::string>& url, int* code)
{
    // Passes ahead of every other check, including setup, restrictions and the device lock.
    if (background && application && application->shouldLaunchSuspendedAlways())
        return true;
    if (HTSetupManager::sharedInstance()->isInSetupMode()) {
        // During setup three cases pass: the setup application, a background launch without a URL,
        // and an application marked launchable. A background launch with a URL is therefore
        // refused unless the application itself qualifies. Passing here does not end the checks.
        const bool allowed = (application && application->bundleIdentifier() == HTSetupApplicationBundleIdentifier) ||
                             (background && !url) || (application && application->isLaunchableDuringSetup());
        if (!allowed) {
            FNLogDebug("Cannot open URL in %@ while running setup.", application);
            sayRefusal(application, "the setup assistant is still running");
            return refuse(code, HTActivationResultSetupIncomplete);
        }
    }
    // A null application can get past the setup check, for instance as a background launch without
    // a URL; it has to stop here because the lines below dereference it.
    if (!application || HTWorkspaceIsShutDownWhenFinishedTerminating())
        return refuse(code, HTActivationResultNotNow);
    // Still being downloaded or installed.
    if (auto placeholders = HTApplicationPlaceholderController::sharedInstanceIfExists();
        placeholders && placeholders->placeholderForDisplayID(application->bundleIdentifier()))
        return refuse(code, HTActivationResultNotNow);
    if (application->isAnyTerminationAssertionHeld()) {
        FNLogDebug("Cannot launch %@ while a termination assertion is held on it", application);
        sayRefusal(application, "it is being ended");
        return refuse(code, HTActivationResultNotNow);
    }
    if (application->isUninstalled()) {
        FNLogDebug("Cannot launch %@ because it is being uninstalled", application);
        sayRefusal(application, "it is being uninstalled");
        return refuse(code, HTActivationResultNotNow);
    }
    if (HTWorkspaceIsBundleIdentifierRestricted(application->bundleIdentifier())) {
        FNLogDebug("Attempted to launch restricted application %@", application->bundleIdentifier());
        sayRefusal(application, "restrictions forbid it");
        return refuse(code, HTActivationResultRestricted);
    }
    if (background && application->suspendingUnsupported()) {
        FNLogDebug("Attempted to launch application %@ suspended, but it declares PWApplicationExitsOnSuspend", application);
        sayRefusal(application, "it cannot run in the background");
        return refuse(code, HTActivationResultNotSupported);
    }
    // An activation from the car display is excused from the device lock, but only if the car
    // supports the application. The excuse reaches no other check.
    const bool fromCar = application->boolForActivationSetting(HTActivationSettingFromAuriga) &&
                         !HTWorkspaceIsApplicationUnsupportedByAuriga(application);
    if (HTWorkspaceIsApplicationBlockedByDeviceLock(application, url) && !fromCar) {
        FNLogDebug("Attempted to activate application %@ while device locked", application);
        sayRefusal(application, "the device is locked");
        return refuse(code, HTActivationResultSecurity);
    }
    if (application->bundleIdentifier() == kRetiredPhotoApplication)
        return refuse(code, HTActivationResultNotSupported);
    return true;
}

// The exceptions for setup, suspended launches, the lock screen corner and phone URLs come before
// the blocked test, so they hold even on a blocked device. The identifier lists come after it and
// help only while the passcode is what locks the device.
bool HTWorkspaceIsApplicationBlockedByDeviceLock(const std::shared_ptr<HTApplication>& application,
                                                 const std::optional<std::string>& url)
{
    auto lock = HTDeviceLockController::sharedController();
    if (!application || !lock->isPasscodeLockedOrBlocked())
        return false;
    if (application->bundleIdentifier() == HTSetupApplicationBundleIdentifier ||
        application->boolForActivationSetting(HTActivationSettingSuspended) ||
        application->boolForActivationSetting(HTActivationSettingFromLockScreenBottomCorner))
        return false;
    // For a phone-like application with a URL the scheme alone decides: "tel:5551" is let through,
    // an https URL is blocked. Without a URL it is treated like other applications.
    if (application->behavesLikePhone() && url)
        return !(HTIsTelephonyURL(*url) || HTIsVistelURL(*url) || HTIsVistelAudioURL(*url) || HTIsEmergencyCallURL(*url));
    // A device that failed attempts blocked lets nothing through, whatever its passcode state.
    if (lock->isBlocked() || !lock->isPasscodeLocked())
        return true;
    return !HTWorkspaceIsApplicationAllowedWhileLocked(application);
}

bool HTWorkspaceIsApplicationAllowedWhileLocked(const std::shared_ptr<HTApplication>& application)
{
    return application && (lockExemptIdentifiers().contains(application->bundleIdentifier()) ||
                           internalLockExemptIdentifiers().contains(application->bundleIdentifier()));
}

bool HTWorkspaceIsInternalApplicationAllowedWhileLocked(const std::shared_ptr<HTApplication>& application)
{
    // Leaves out the general list, so on an ordinary install this is false for every application.
    return application && internalLockExemptIdentifiers().contains(application->bundleIdentifier());
}

bool HTWorkspaceIsApplicationUnsupportedByAuriga(const std::shared_ptr<HTApplication>& application)
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto controller = manager ? manager->currentScreenController() : nullptr;
    auto configuration = controller ? controller->sessionConfiguration() : nullptr;
    // Without a session for a paired vehicle every application counts as unsupported, and
    // HTWorkspaceCanLaunchApplication then grants no excuse from the device lock.
    if (!application || !configuration || !configuration->isPairedVehicle())
        return true;
    return !application->supportsAurigaFullScreenForConfiguration(configuration.get()) && !application->supportsAurigaAudio();
}

std::shared_ptr<HTApplication> HTWorkspaceApplicationForIdentifier(const std::string& bundleIdentifier)
{
    return HTMainWorkspace::sharedInstance()->_applicationForIdentifier(bundleIdentifier);
}

// Failure codes, written if the caller passes a pointer: -2 for a URL without a scheme, -3 when no
// application handles the scheme, -4 for a restricted application and -1 for an identifier the
// workspace does not know. resolvedURL is touched only when an application is returned.
std::shared_ptr<HTApplication> HTWorkspaceApplicationForURL(const std::string& url, int* code, std::string* resolvedURL)
{
    int result = 0;
    std::string resolved;
    std::string bundleIdentifier;
    const std::string scheme = FNLowercasedURLScheme(url);
    if (scheme.empty()) {
        if (code)
            *code = -2;
        return nullptr;
    }
    if (scheme == "search") {
        // "search://<bundle id>/..." names its application itself.
        std::string rest = url.substr(url.find(':') + 1);
        if (rest.starts_with("//")) {
            rest.erase(0, 2);
            bundleIdentifier = rest.substr(0, rest.find_first_of("/?#"));
        }
        // A host that cannot be a bundle identifier names no application.
        if (SHIsValidBundleIdentifier(bundleIdentifier)) {
            resolved = url;
        } else {
            bundleIdentifier.clear();
            result = -2;
        }
    }
    if (bundleIdentifier.empty()) {
        auto registry = ARApplicationWorkspace::defaultWorkspace();
        resolved = registry->URLOverrideForURL(url);
        // The scheme is read again because the override may have changed it.
        auto handlers = registry->applicationsAvailableForHandlingURLScheme(FNLowercasedURLScheme(resolved));
        if (handlers.empty()) {
            if (code)
                *code = -3;
            return nullptr;
        }
        // The registry's first handler wins; front() relies on the empty case having returned
        // above.
        bundleIdentifier = handlers.front()->applicationIdentifier();
    }
    std::shared_ptr<HTApplication> application;
    // Restriction is tested before the lookup, so a restricted identifier gives -4 whether or not
    // the workspace knows the application.
    if (HTWorkspaceIsBundleIdentifierRestricted(bundleIdentifier)) {
        FNLog("Unable to launch url %@ due to restrictions on %@", url, bundleIdentifier);
        result = -4;
    } else {
        application = HTMainWorkspace::sharedInstance()->_applicationForIdentifier(bundleIdentifier);
        if (!application)
            result = -1;
    }
    if (code)
        *code = result;
    if (application && resolvedURL)
        *resolvedURL = resolved;
    return application;
}

std::shared_ptr<HTApplication> HTWorkspaceApplicationForURLWithActivationURL(const std::string& url)
{
    std::string resolved;
    auto application = HTWorkspaceApplicationForURL(url, nullptr, &resolved);
    // A side effect on the shared application object: the URL, after any override, is stored in
    // its activation settings.
    if (application)
        application->setObjectForActivationSetting(FNValue(resolved), HTActivationSettingUrl);
    return application;
}

// The home screen shows an icon for every installed application that is not hidden.
std::optional<std::string> HTWorkspaceDisplayIdentifierForURLScheme(const std::string& scheme, bool publicOnly)
{
    const std::string lowered = FNLowercasedASCIIString(scheme);
    auto registry = ARApplicationWorkspace::defaultWorkspace();
    if (publicOnly && !registry->publicURLSchemes().contains(lowered))
        return std::nullopt;
    auto handlers = registry->applicationsAvailableForHandlingURLScheme(lowered);
    if (handlers.empty())
        return std::nullopt;
    // Only the first handler is considered: if it is unknown or hidden, the answer is none even
    // when another application handles the scheme.
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(
        handlers.front()->applicationIdentifier());
    if (!application || application->hasTag("hidden"))
        return std::nullopt;
    return application->bundleIdentifier();
}

bool HTWorkspaceHasRunningTransaction()
{
    return transactionRunning();
}

// The exact opposite of HTWorkspaceIsIdle; a change to one has to be made to the other.
bool HTWorkspaceIsBusy()
{
    return !HTWorkspaceIsSystemBootComplete() || transactionRunning();
}

bool HTWorkspaceIsIdle()
{
    return HTWorkspaceIsSystemBootComplete() && !transactionRunning();
}

bool HTWorkspaceAllowsApplicationLaunch()
{
    return HTWorkspaceIsIdle();
}

bool HTWorkspaceInterruptCurrentTransaction(const std::string& reason)
{
    if (!HTWorkspaceIsSystemBootComplete() || !transactionRunning())
        return false;
    // transactionRunning has shown that both the workspace and its transaction exist, so neither
    // needs a null check here.
    auto transaction = HTMainWorkspace::_instanceIfExists()->currentTransaction();
    if (!transaction->isInterruptible())
        return false;
    transaction->interruptWithReason(reason);
    return true;
}

std::string HTWorkspaceBusyDescription()
{
    // Boot is tested first, so a transaction running during boot is not mentioned.
    if (!HTWorkspaceIsSystemBootComplete())
        return "System boot is not complete";
    if (transactionRunning())
        return FNFormat("Ongoing transaction: %@", HTMainWorkspace::_instanceIfExists()->currentTransaction());
    return "Not Busy";
}

bool HTWorkspaceCanUserLaunchIcon(bool fromCarDisplay)
{
    if (HTWorkspaceIsBusy())
        return false;
    // From the car display an icon may be launched whether or not the home screen is showing.
    return fromCarDisplay || HTWorkspaceIsShowingHomeScreen();
}

unsigned HTWorkspaceStatusBarStyleOverridesToCancel()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    return workspace ? workspace->_statusBarStyleOverridesToCancel() : 0;
}

unsigned HTWorkspaceStatusBarStyleOverridesToCancelWithoutAlerts()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    return workspace ? workspace->_statusBarStyleOverridesToCancelWithoutConsideringAlerts() : 0;
}

namespace {

// Run again from the head of the event queue, a busy workspace (boot not complete yet) gets the
// activation request queued behind the event instead of another event, so the launch never loops.
bool launchDemoApp(bool fromQueue)
{
    auto workspace = HTMainWorkspace::sharedInstance();
    // Drops a launch that is still queued, so repeated calls do not pile up.
    workspace->eventQueue()->cancelEventsWithName("LaunchDemoApp");
    auto registry = HTApplicationController::sharedInstance();
    auto application = registry->applicationWithBundleIdentifier(kStoreDemoApplication);
    if (!application) {
        static FNProcessFact<bool> demoMoviePresent([] {
            return FNFileManager::defaultManager()->fileExistsAtPath(
                FNPathByAppendingComponent(FNDevice::homeDirectory(), "Demo.mov"));
        });
        // The fallback application is considered only if Demo.mov is in the home directory.
        if (demoMoviePresent.get())
            application = registry->applicationWithBundleIdentifier(kDemoApplication);
        if (!application)
            return false;
    }
    // Done before the check for the current application, so the screen wakes and unlocks even if
    // the demo is already in front.
    HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(true);
    auto lockScreen = HTLockScreenManager::sharedInstance();
    if (lockScreen->isUILocked())
        lockScreen->unlockUIFromSourceWithOptions(kUnlockSourceDemo, FNValue());
    if (HTWorkspaceCurrentApplication() == application)
        return true;
    // A first call on a busy workspace queues an event and returns true; the event calls again
    // with fromQueue set and goes straight to activation, busy or not. True therefore means
    // started or queued, not that the application is in front.
    if (HTWorkspaceIsBusy() && !fromQueue)
        workspace->eventQueue()->executeOrPrependEvent(
            SHWorkspaceEvent::eventWithNameHandler("LaunchDemoApp", [] { launchDemoApp(true); }));
    else
        HTWorkspaceActivateApplication(application);
    return true;
}

} // namespace

bool HTWorkspaceLaunchDemoApp()
{
    return launchDemoApp(false);
}

void HTWorkspaceRegisterExtensionPointHandler(const std::shared_ptr<HTExtensionPointHandler>& handler,
                                              const std::string& extensionPoint)
{
    // Made before the workspace started (a bare unit under test), a handler has nobody to ask it.
    if (auto workspace = HTMainWorkspace::_instanceIfExists())
        workspace->_registerHandlerForExtensionPoint(handler, extensionPoint);
}

void HTWorkspaceUnregisterExtensionPointHandler(const std::shared_ptr<HTExtensionPointHandler>& handler,
                                                const std::string& extensionPoint)
{
    HTMainWorkspace::sharedInstance()->_unregisterHandlerForExtensionPoint(handler, extensionPoint);
}

std::optional<std::set<std::int32_t>> HTWorkspaceForegroundPidsWhenDisplaySecureModeWasEnabled()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    // No value stands both for a missing workspace and for a workspace that has none to report; an
    // empty set is a different answer.
    return workspace ? workspace->foregroundAppPidsWhenDisplaySecureModeWasEnabled() : std::nullopt;
}
