/*
 * Decides whether a shell feature may be used at this moment by asking the controllers for
 * locking, calls, alerts, sessions and device management. A capability number is routed to one
 * test, which as a rule stops at the first obstacle and writes the reason into the caller's
 * string, if there is one. Several tests build on a shared check for setup mode and login
 * sessions, and two let a local setting overrule their refusal. Workspace transitions have an
 * entry of their own and are limited only in a login session. Lock, call and alert states are
 * asked anew on every call, so an answer holds only for that moment.
 */
#include "core/HTPolicyAggregator.h"

#include "assistant/HTAssistantController.h"
#include "assistant/HTVoiceControlController.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTMiniAlertController.h"
#include "alerts/HTAlert.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "core/HTCommon.h"
#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "core/HTDeviceClass.h"
#include "core/HTSetupManager.h"
#include "switcher/HTCommandTabController.h"
#include "core/Hearth.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNFormat.h"
#include "foundation/FNString.h"
#include "groundwork/GWSettings.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "login/HTUserSessionController.h"
#include "managedconfig/MNProfileConnection.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceCallInterruption.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "controlcenter/HTControlCenterController.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTInCallAlertManager.h"
#include "telephony/HTTelephonyManager.h"

#include <set>

namespace {

// The plug-in active on the lock screen, if any, decides what it allows.
std::shared_ptr<HTAwayViewPluginController> activeLockScreenPlugin()
{
    // Asks only for a view controller that already exists. With none, or with one of another type,
    // there is no plug-in, and the callers take that as no objection.
    auto lockScreen = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists());
    return lockScreen ? lockScreen->activeLockScreenPluginController() : nullptr;
}

// No control centre made yet is none available.
bool controlCenterIsAvailableWhileLocked()
{
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    return controlCenter && controlCenter->isAvailableWhileLocked();
}

} // namespace

namespace {

// Answers no with the explanation when the caller asked for one.
bool refuse(std::string* explanation, const std::string& why)
{
    // The string is written only on a refusal, so callers must not read it after a yes. The fixed
    // false result lets a test refuse in a single return statement.
    if (explanation)
        *explanation = why;
    return false;
}


// Applications that may start during a login session. Being listed is not enough: the launch must
// also be a suspended one, as _isWhitelistedApplicationAllowedToLaunchInLoginWindow checks.
const std::set<std::string>& loginWindowApplications()
{
    static const std::set<std::string> identifiers = {"com.varnel.managedconfiguration.MDMRemoteAlertService"};
    return identifiers;
}

// The local setting that turns a refusal into a yes for system gestures and the control centre;
// both ask it only after their ordinary test has failed.
bool shouldAlwaysBeEnabled()
{
    return HTDefaults::localDefaults()->controlCenterDefaults()->shouldAlwaysBeEnabled();
}

} // namespace

// Only stores the display. The session controller and the profile connection are looked up when a
// test first needs them.
HTPolicyAggregator::HTPolicyAggregator(std::shared_ptr<SHSDisplay> display) : display_(std::move(display)) {}

std::shared_ptr<HTUserSessionController> HTPolicyAggregator::_userSessionController()
{
    // The controller is held weakly, so this object does not keep it alive; once it is gone, or
    // before it was first found, the application is asked again. The result is null while there is
    // no application object, and callers must check for that.
    auto controller = userSessionController_.lock();
    if (!controller)
        if (auto application = Hearth::sharedApplicationIfExists())
            userSessionController_ = controller = application->userSessionController();
    return controller;
}

std::shared_ptr<MNProfileConnection> HTPolicyAggregator::_profileConnection()
{
    // Unlike the session controller, the connection is held strongly and kept for good once it has
    // been obtained.
    if (!profileConnection_)
        profileConnection_ = MNProfileConnection::sharedConnection();
    return profileConnection_;
}

bool HTPolicyAggregator::isLoginSession()
{
    auto sessions = _userSessionController();
    // Without a session controller the answer is no, so the tests that refuse in a login session
    // do not refuse on this ground.
    return sessions && sessions->isLoginSession();
}

int HTPolicyAggregator::sessionType()
{
    auto sessions = _userSessionController();
    // Zero also stands for a missing controller. The tests here compare only with 2, so a missing
    // controller never counts as an ephemeral session.
    return sessions ? sessions->sessionType() : 0;
}

// The base condition for many of the capabilities. Setup mode is tested first, so when both
// conditions hold the explanation names setup mode.
bool HTPolicyAggregator::_hasFullySetUpUserWithExplanation(std::string* explanation)
{
    if (HTSetupManager::sharedInstance()->isInSetupMode())
        return refuse(explanation, "In setup mode");
    if (isLoginSession())
        return refuse(explanation, "In login session");
    return true;
}

bool HTPolicyAggregator::allowsCapabilityExplanation(int capability, std::string* explanation)
{
    switch (capability) {
    case HTPolicyCapabilitySuggestedApplication:
        return _allowsCapabilitySuggestedApplicationWithExplanation(explanation);
    case HTPolicyCapabilityLockScreenBulletin:
    case HTPolicyCapabilityUnlockToPluginSpecifiedApplication:
    case HTPolicyCapabilityAssistantEnabled:
    case HTPolicyCapabilitySendMediaCommand:
    case HTPolicyCapabilityLumen:
        // These five have no condition beyond a user who is fully set up.
        return _hasFullySetUpUserWithExplanation(explanation);
    case HTPolicyCapabilityAssistant:
        return _allowsCapabilityAssistantWithExplanation(explanation);
    case HTPolicyCapabilitySystemGesture:
        return _allowsCapabilitySystemGestureWithExplanation(explanation);
    case HTPolicyCapabilityVoiceControl:
        return _allowsCapabilityVoiceControlWithExplanation(explanation);
    case HTPolicyCapabilityLockScreenCameraSupported:
        return _allowsCapabilityLockScreenCameraSupportedWithExplanation(explanation);
    case HTPolicyCapabilityLockScreenCamera:
        return _allowsCapabilityLockScreenCameraWithExplanation(explanation);
    case HTPolicyCapabilityNotificationCenter:
        // The notification centre uses the common test as it is; the control centre below adds the
        // lock state and the overruling setting to it.
        return _allowsNotificationOrControlCenterWithExplanation(explanation);
    case HTPolicyCapabilityControlCenter:
        return _allowsCapabilityControlCenterWithExplanation(explanation);
    case HTPolicyCapabilityLogout:
        return _allowsCapabilityLogoutWithExplanation(explanation);
    case HTPolicyCapabilityLoginWindow:
        return _allowsCapabilityLoginWindowWithExplanation(explanation);
    case HTPolicyCapabilityHomeScreenEditing:
        return _allowsCapabilityHomeScreenEditingWithExplanation(explanation);
    case HTPolicyCapabilityScreenshot:
        return _allowsCapabilityScreenshotWithExplanation(explanation);
    case HTPolicyCapabilityCommandTab:
        return _allowsCapabilityCommandTabWithExplanation(explanation);
    default:
        // A number without a case is refused, and the explanation stays as the caller passed it
        // in.
        return false;
    }
}

bool HTPolicyAggregator::_allowsCapabilitySuggestedApplicationWithExplanation(std::string* explanation)
{
    // The nested test has already written its reason, so a plain false is enough here; calling
    // refuse() would overwrite it.
    if (!_hasFullySetUpUserWithExplanation(explanation))
        return false;
    if (HTLockScreenManager::sharedInstance()->isInLostMode())
        return refuse(explanation, "In lost mode");
    return true;
}

// The conditions run in a fixed order and the first that fails supplies the text, so moving one
// changes which reason is reported when several hold.
bool HTPolicyAggregator::_allowsCapabilityAssistantWithExplanation(std::string* explanation)
{
    if (!HTAssistantController::supportedAndEnabled())
        return refuse(explanation, "Assistant not supported or disabled");
    if (!_hasFullySetUpUserWithExplanation(explanation))
        return false;
    if (HTLockScreenManager::sharedInstance()->lockScreenViewController()->isMakingEmergencyCall())
        return refuse(explanation, "Making an emergency call");
    if (HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp())
        return refuse(explanation, "Voice control disabled by current application");
    // Passing false avoids creating the telephony manager just to answer a question; without one
    // there is neither a call nor an incoming call.
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    const bool inCall = telephony && telephony->inCall();
    const bool incoming = telephony && telephony->incomingCallExists();
    if (inCall || incoming)
        return refuse(explanation, FNFormat("In call: %s / incoming call exists: %s", FNYesNo(inCall), FNYesNo(incoming)));
    const bool lockInterrupted = HTWorkspaceIsLockInterrupted();
    auto inCallAlerts = HTInCallAlertManager::sharedInstance();
    const bool endingCall = inCallAlerts->isEndingCallForLockButtonPress();
    // An interrupted lock or a call being ended refuses only while an in-call alert is active.
    // With lockInterrupted true and no such alert, the test goes on to the next condition.
    if ((lockInterrupted || endingCall) && inCallAlerts->currentActiveInCallAlert())
        return refuse(explanation, FNFormat("Call interrupted lock: %s / ending call for lock button press: %s",
                                            FNYesNo(lockInterrupted), FNYesNo(endingCall)));
    if (HTConferenceManager::sharedInstance()->inVistel())
        return refuse(explanation, "In conference");
    // An ordinary alert counts only on an unlocked tablet. The super modal alert tested next
    // refuses on every device, locked or not.
    if (HTDeviceIsTablet() && !HTLockScreenManager::sharedInstance()->isUILocked() &&
        HTAlertItemsController::sharedInstance()->hasVisibleAlert())
        return refuse(explanation, "Showing a modal alert on the Slabra");
    if (HTAlertItemsController::sharedInstance()->hasVisibleSuperModalAlert())
        return refuse(explanation, "Super modal alert visible");
    // Only an active plug-in can object; without one this condition is passed over. The active
    // alert below is treated the same way.
    if (auto plugin = activeLockScreenPlugin(); plugin && !plugin->allowsVesper())
        return refuse(explanation, "Active away view plugin has disabled assistant");
    if (auto alert = HTWorkspaceActiveAlert(); alert && alert->suppressesVesper())
        return refuse(explanation, "Active alert has disabled assistant");
    return true;
}

bool HTPolicyAggregator::_allowsCapabilitySystemGestureWithExplanation(std::string* explanation)
{
    // The reason is collected locally because the setting below may still overrule the refusal;
    // the caller's string then stays untouched although an inner test failed.
    std::string why;
    bool allowed = _hasFullySetUpUserWithExplanation(&why);
    // Tested only if the user check passed, so the demo lock does not replace an earlier reason.
    if (allowed && HTDemoStoreApplicationLockEnabled) {
        allowed = false;
        why = "We are in store demo app lock mode";
    }
    if (allowed || shouldAlwaysBeEnabled())
        return true;
    return refuse(explanation, why);
}

bool HTPolicyAggregator::_allowsCapabilityVoiceControlWithExplanation(std::string* explanation)
{
    if (!_hasFullySetUpUserWithExplanation(explanation))
        return false;
    if (!DQGetBoolAnswer("voice-control"))
        return refuse(explanation, "DQ says the device doesn't have the VC capability");
    // Voice control gives way to the assistant: a device on which the assistant is supported and
    // enabled is refused here, even if the assistant's own test would refuse at this moment.
    if (HTAssistantController::supportedAndEnabled())
        return refuse(explanation, "Vesper is supported and enabled");
    if (HTDefaults::localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock())
        return refuse(explanation, "We are disabled for remote lock");
    if (HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp())
        return refuse(explanation, "Disabled by the currently running app");
    // As in the assistant test, the manager is not created for this question, and a missing one
    // means no call.
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    const bool inCall = telephony && telephony->inCall();
    const bool incoming = telephony && telephony->incomingCallExists();
    if (inCall || incoming)
        return refuse(explanation, FNFormat("We are inCall: %@ incomingCall: %@", FNYesNo(inCall), FNYesNo(incoming)));
    if (HTConferenceManager::sharedInstance()->inVistel())
        return refuse(explanation, "We are in a Vistel call");
    return true;
}

bool HTPolicyAggregator::_allowsCapabilityLockScreenCameraSupportedWithExplanation(std::string* explanation)
{
    // The device is asked once per aggregator. The optional records that an answer exists, not
    // that it is yes, so a stored false is not asked for again either.
    if (!hasCameraCapability_)
        hasCameraCapability_ = DQGetBoolAnswer("still-camera");
    if (!*hasCameraCapability_)
        return refuse(explanation, "DQ says the device doesn't have the camera capability");
    return true;
}

// Unlike the tests that stop at the first obstacle, this one gathers all its facts before
// deciding, so that a refusal can report the whole state in one text.
bool HTPolicyAggregator::_allowsCapabilityLockScreenCameraWithExplanation(std::string* explanation)
{
    // No explanation is wanted from the inner test, because the text below reports the flag
    // itself.
    const bool supported = _allowsCapabilityLockScreenCameraSupportedWithExplanation(nullptr);
    // The restriction is looked up only if an application controller exists; before that the
    // camera counts as unrestricted.
    const bool restricted =
        HTApplicationController::sharedInstanceIfExists() && HTWorkspaceIsBundleIdentifierRestricted("com.varnel.camera");
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool blocked = deviceLock->isBlocked();
    // Only detail for the explanation; the decision rests on isBlocked() alone.
    const bool thermal = deviceLock->isBlockedForThermalCondition();
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    const int telephonyCalls = telephony ? static_cast<int>(telephony->callCount()) : 0;
    const bool vistelCall = HTConferenceManager::sharedInstance()->activeVistelCallExists();
    // Either kind of call is enough: with no telephony calls but an active conference, inCall is
    // true and the camera is refused.
    const bool inCall = telephonyCalls != 0 || vistelCall;
    std::string setUpExplanation;
    const bool setUp = _hasFullySetUpUserWithExplanation(&setUpExplanation);
    auto plugin = activeLockScreenPlugin();
    // Three states: no plug-in, a plug-in that allows the camera, and one that does not. An empty
    // value must not read as a refusal, so the decision below takes it as true.
    const std::optional<bool> pluginAllows = plugin ? std::optional{plugin->allowsLockScreenCamera()} : std::nullopt;
    const bool ephemeral = sessionType() == 2;
    if (supported && !restricted && !blocked && !inCall && setUp && pluginAllows.value_or(true) && !ephemeral)
        return true;
    // Without a plug-in the text shows currentPlugin as "(null)" and currentPluginAllowsCamera as
    // 0, although the decision counted it as allowed; in that case the 0 is not the reason for the
    // refusal.
    return refuse(explanation,
                  FNFormat("lockScreenCameraSupported: %d, cameraRestricted: %d, currently blocked: %d (thermal blocked: "
                           "%d), isUserFullySetUp: %d, userSetUpExplanation: \"%@\", inCall: %d (telephony call: %d, VX "
                           "call: %d), currentPlugin: %@, currentPluginAllowsCamera: %d, ephemeral multi-user: %d",
                           supported, restricted, blocked, thermal, setUp, setUpExplanation, inCall,
                           telephonyCalls != 0, vistelCall, pluginAllows ? "plugin" : "(null)",
                           pluginAllows.value_or(false), ephemeral));
}

// Common ground of the notification centre and the control centre, so a condition added here
// affects both.
bool HTPolicyAggregator::_allowsNotificationOrControlCenterWithExplanation(std::string* explanation)
{
    if (!_hasFullySetUpUserWithExplanation(explanation))
        return false;
    if (HTDeviceLockController::sharedController()->isBlocked())
        return refuse(explanation, "Device is blocked");
    if (HTMiniAlertController::sharedInstance()->miniAlertVisible())
        return refuse(explanation, "A modal alert is showing");
    if (HTLockScreenManager::sharedInstance()->isInLostMode())
        return refuse(explanation, "Device is in lost mode");
    if (HTCommandTabController::sharedInstance()->isVisible())
        return refuse(explanation, "Command-Tab is visible");
    return true;
}

bool HTPolicyAggregator::_allowsCapabilityControlCenterWithExplanation(std::string* explanation)
{
    // Kept local for the same reason as in the system-gesture test: the setting may still turn the
    // answer into a yes.
    std::string why;
    bool allowed = _allowsNotificationOrControlCenterWithExplanation(&why);
    // Any lock state refuses unless a control centre exists and says it is available while locked.
    // On a locked device where none has been made yet, the reason is "Not available while locked".
    if (allowed && HTLockStateAggregator::sharedInstance()->hasAnyLockState() && !controlCenterIsAvailableWhileLocked()) {
        allowed = false;
        why = "Not available while locked";
    }
    // The setting overrules every refusal gathered above, not just the one for the lock state:
    // with it on, setup mode or a blocked device does not refuse either.
    if (allowed || shouldAlwaysBeEnabled())
        return true;
    return refuse(explanation, why);
}

bool HTPolicyAggregator::_allowsCapabilityLogoutWithExplanation(std::string* explanation)
{
    if (isLoginSession())
        return refuse(explanation, "In login session");
    auto sessions = _userSessionController();
    // No session controller is treated like a device without multiuser support, and this check
    // also guards against the null pointer.
    if (!sessions || !sessions->isMultiUserSupported())
        return refuse(explanation, "Device not configured for multiuser");
    // Lost mode lifts the single-app refusal: with both active, logging out is allowed.
    if (_profileConnection()->isInSingleAppMode() && !HTLockScreenManager::sharedInstance()->isInLostMode())
        return refuse(explanation, "Device is in Single App Mode");
    return true;
}

bool HTPolicyAggregator::_allowsCapabilityLoginWindowWithExplanation(std::string* explanation)
{
    auto sessions = _userSessionController();
    if (!sessions || !sessions->isMultiUserSupported())
        return refuse(explanation, "Device not configured for multiuser");
    // The mirror image of the logout test, which refuses inside a login session. For the same
    // session state the two are never both allowed.
    if (!sessions->isLoginSession())
        return refuse(explanation, "Current session is not a login session");
    return true;
}

bool HTPolicyAggregator::_allowsCapabilityHomeScreenEditingWithExplanation(std::string* explanation)
{
    // Type 2 is the same session type that the camera test reports as ephemeral.
    if (sessionType() == 2)
        return refuse(explanation, "Not available to ephemeral user sessions");
    // A null layout means that none is enforced; any other value blocks editing, whatever it
    // contains.
    if (!_profileConnection()->restrictionEnforcedHomeScreenLayout().isNull())
        return refuse(explanation, "Device has enforced home screen layout");
    return true;
}

bool HTPolicyAggregator::_allowsCapabilityScreenshotWithExplanation(std::string* explanation)
{
    // Only the value 2 counts as a prohibition; every other answer lets the test go on.
    if (_profileConnection()->restrictedBoolValueForFeature(MNFeatureScreenShotAllowed) == 2)
        return refuse(explanation, "ManagedConfiguration policy states: no screen shots allowed");
    if (isLoginSession())
        return refuse(explanation, "Snapshotting unavailable at the login window.");
    // This looks at the time since boot and not at the present lock state, so a device that was
    // unlocked once and locked again passes.
    if (!HTDeviceLockController::sharedController()->deviceHasBeenPasscodeUnlockedOnceSinceBoot())
        return refuse(explanation, "Haven't unlocked the device yet after a reboot.");
    return true;
}

bool HTPolicyAggregator::_allowsCapabilityCommandTabWithExplanation(std::string* explanation)
{
    if (HTMiniAlertController::sharedInstance()->miniAlertVisible())
        return refuse(explanation, "Can't use command-tab while a mini alert is visible.");
    if (HTLockStateAggregator::sharedInstance()->hasAnyLockState())
        return refuse(explanation, "Can't use command-tab while locked.");
    // Setup mode is tested directly and not through the shared user check, so a login session
    // alone does not refuse here.
    if (HTSetupManager::sharedInstance()->isInSetupMode())
        return refuse(explanation, "Can't use command-tab while in steward mode.");
    return true;
}

bool HTPolicyAggregator::allowsTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // Outside a login session every request passes, even a null one; the null check below matters
    // only within such a session.
    if (!isLoginSession())
        return true;
    if (!request)
        return false;
    // An application that fails the check does not end the matter: the request can still pass
    // through its alert context below.
    if (auto context = request->applicationContext())
        if (_isWhitelistedApplicationAllowedToLaunchInLoginWindow(context->activatingApplication()))
            return true;
    auto alertContext = request->alertContext();
    // In a login session any alert to activate is enough, whichever alert it is.
    return alertContext && alertContext->alertToActivate() != nullptr;
}

bool HTPolicyAggregator::_isWhitelistedApplicationAllowedToLaunchInLoginWindow(
    const std::shared_ptr<HTWorkspaceApplication>& application)
{
    if (!application)
        return false;
    auto settings = application->activationSettings();
    // Missing activation settings count as a launch in the foreground, which is refused.
    const bool background = settings && settings->boolForSetting(HTActivationSettingSuspended);
    // Both conditions are needed: the listed service passes with the suspended setting on, but not
    // with it off, and an unlisted application passes in neither case.
    return background && loginWindowApplications().contains(application->bundleIdentifier());
}
