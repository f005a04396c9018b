/*
 * Decides whether voice control may start, builds an alert for the menu button, a wired headset or
 * a Bluetooth device, and runs its recognition session. Class-wide state holds one current alert,
 * and making a new one cancels its predecessor. What triggered the alert and how audio is routed
 * are stored on it as keyed values, which the session setup and the display draw on. An alert
 * reaches the workspace directly or once it is both wanted and ready, tracked by three flags.
 * cancel undoes all of this, and deactivation passes through it too.
 */
#include "assistant/HTVoiceControlAlert.h"

#include "assistant/HTVoiceControlAlertDisplay.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "core/HTPolicyAggregator.h"
#include "core/Hearth.h"
#include "device/HTOrientationLockManager.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"

#include "audio/AQSystemController.h"
#include "bluetooth/BTLinkManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUINotifications.h"
#include "managedconfig/MNProfileConnection.h"
#include "speech/VRRecognitionSession.h"

#include <algorithm>

namespace {

// Switching the override on and off must name the same reason, so activate and deactivate share
// this constant.
constexpr const char* kHTVoiceControlOrientationReason = "VoiceControl";

// The class's state: the current alert and the recorded audio the test tools hand over.
struct HTVoiceControlAlertClassState {
    // A strong reference: it keeps a pending alert alive before the workspace has it, until
    // _resign clears it.
    std::shared_ptr<HTVoiceControlAlert> current;
    // Used from the back, one path for each recognition.
    std::vector<std::string> testAudioPaths;
    bool requiresReset = false;
};

// Readers go through getIfMade and treat missing state as no alert and no paths, while _makeActive
// and the audio path setter use get.
FNProcessWide<HTVoiceControlAlertClassState>& HTVoiceControlAlertState()
{
    static FNProcessWide<HTVoiceControlAlertClassState> state;
    return state;
}

bool HTVoiceControlJackConnected()
{
    return AQSystemController::sharedInstance()->attributeForKey(AQSystemController_HeadphoneJackIsConnectedAttribute).boolValue();
}

bool HTVoiceControlJackHasMicrophone()
{
    return AQSystemController::sharedInstance()->attributeForKey(AQSystemController_HeadphoneJackHasInputAttribute).boolValue();
}

std::shared_ptr<HTVoiceControlDefaults> HTVoiceControlDefaultsNow()
{
    return HTDefaults::localDefaults()->voiceControlDefaults();
}

} // namespace

std::shared_ptr<HTVoiceControlAlert> HTVoiceControlAlert::pendingOrActiveAlert()
{
    auto state = HTVoiceControlAlertState().getIfMade();
    return state ? state->current : nullptr;
}

// Asks the workspace, not the class state, so an alert that is merely pending does not count as
// active.
bool HTVoiceControlAlert::isVoiceControlAlertActive()
{
    return std::dynamic_pointer_cast<HTVoiceControlAlert>(HTWorkspaceActiveAlert()) != nullptr;
}

void HTVoiceControlAlert::registerForAlerts()
{
    // Registering and unregistering test the same two conditions, so that a device without voice
    // control does not touch the listener in either direction.
    if (!VRCacheUpdateListenerAvailable() || !DQGetBoolAnswer("voice-control"))
        return;
    VRCacheUpdateListener::sharedListener()->startListening();
    FNLog("Registering voice control alert");
}

void HTVoiceControlAlert::unregisterForAlerts()
{
    if (!VRCacheUpdateListenerAvailable() || !DQGetBoolAnswer("voice-control"))
        return;
    VRCacheUpdateListener::sharedListener()->stopListening();
    FNLogDebug("Unregistering voice control alert");
}

// The first check to fail is logged and settles the refusal; the later ones in the chain are
// skipped. A missing policy aggregator refuses just as a policy that says no does. The language
// checks follow in every case and can turn a yes into a no, but not the reverse.
bool HTVoiceControlAlert::shouldEnterVoiceControl()
{
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto policy = scenes ? scenes->policyAggregator() : nullptr;
    std::string explanation;
    bool enter = true;
    if (!policy || !policy->allowsCapabilityExplanation(HTPolicyCapabilityVoiceControl, &explanation)) {
        FNLog("Not entering VC because: %@", explanation.empty() ? std::string("(unknown reason") : explanation);
        enter = false;
    } else if (!VRRecognitionSessionAvailable()) {
        FNLog("Not entering VC because VRRecognitionSession class is missing");
        enter = false;
    } else if (isVoiceControlAlertActive()) {
        FNLog("Not entering VC because we're already in VC");
        enter = false;
    } else if (!AQSystemController::sharedInstance()->attributeForKey(AQSystemController_SystemHasAudioInputDeviceAttribute).boolValue()) {
        FNLog("Not entering VC because we don't have an audio input device");
        enter = false;
    }
    // The languages are asked whatever the checks above said.
    auto languages = VRPreferencesCopyAvailableLanguageIdentifiers();
    if (!languages) {
        FNLog("Failed to receive a supported languages set from Voxhall");
        return false;
    }
    auto spoken = VRPreferencesCopySpokenLanguageIdentifier().value_or("");
    // Whole identifiers are compared: a spoken language of "fr-CA" is refused when the list holds
    // just "en-US" and "fr-FR".
    if (std::ranges::find(*languages, spoken) == languages->end()) {
        FNLog("Language %@ is not valid for VoiceControl", spoken);
        return false;
    }
    return enter;
}

// Restarts listening in the alert already on screen. False means that nothing was reset, because
// no voice control alert is active or it has no display yet.
bool HTVoiceControlAlert::resetVoiceControlIfNecessary(bool waitForButtonUp)
{
    auto alert = std::dynamic_pointer_cast<HTVoiceControlAlert>(HTWorkspaceActiveAlert());
    auto display = alert ? alert->voiceControlDisplay() : nullptr;
    if (!display)
        return false;
    // Set before the reset so that the mark is in place while the session restarts.
    // handleHeadsetButtonUpFromActivation takes it off again.
    if (waitForButtonUp)
        alert->setObjectForKey(true, kHTVoiceControlWaitingForButtonUpKey);
    display->_resetSession();
    return true;
}

void HTVoiceControlAlert::bluetoothDeviceRequestedVoiceControl(const std::shared_ptr<BTDevice>& device)
{
    if (!device)
        return;
    const bool enter = shouldEnterVoiceControl();
    const bool disabledByPref = HTVoiceControlDefaultsNow()->disableVoiceControlForBluetoothRequests();
    if (!enter || disabledByPref) {
        FNLog("Not starting VC because shouldNoEnter: %@ disabledByPref: %@", enter ? "YES" : "NO",
              disabledByPref ? "YES" : "NO");
        // The headset opened a voice command with its request, so a refusal has to close it again.
        BTLinkManager::sharedInstance()->endVoiceCommand(device);
        return;
    }
    FNLog("Activing VC for BT headset");
    // Goes straight to the workspace without activateWhenReady; activate sets hasBeenActivated_
    // for this path.
    HTWorkspaceActivateAlert(alertFromBluetoothDevice(device));
}

void HTVoiceControlAlert::bluetoothDeviceTerminatedVoiceControl(const std::shared_ptr<BTDevice>&)
{
    auto alert = pendingOrActiveAlert();
    if (!alert)
        return;
    // With a display the dismissal is left to it; an alert that has none yet is taken from the
    // workspace directly.
    if (auto display = alert->voiceControlDisplay())
        display->dismiss();
    else
        HTWorkspaceDeactivateAlert(alert);
}

void HTVoiceControlAlert::setNextRecognitionAudioInputPaths(const std::vector<std::string>& paths)
{
    auto state = HTVoiceControlAlertState().get();
    state->requiresReset = true;
    state->testAudioPaths = paths;
}

// Hands over one recorded path for each call, last one first: after {"a", "b"} is set, the next
// recognition gets b, the one after gets a, and later ones get none.
void HTVoiceControlAlert::_setNextRecognitionAudioInputPathForSession(VRRecognitionSession& session, bool resetting)
{
    auto state = HTVoiceControlAlertState().getIfMade();
    if (!state || state->testAudioPaths.empty())
        return;
    // The reset requirement is passed on only when the caller is resetting the session, and only
    // while a path remains.
    if (resetting)
        session.setNextRecognitionRequiresReset(state->requiresReset);
    // Moved out before pop_back destroys the element.
    auto path = std::move(state->testAudioPaths.back());
    state->testAudioPaths.pop_back();
    session.setNextRecognitionAudioInputPath(path);
}

bool HTVoiceControlAlert::_bluetoothDevicesPickable()
{
    auto routes = AQSystemController::sharedInstance()->pickableRoutesForCategory("VoiceCommand_WithBluetooth");
    // An answer that is not an array counts as no routes.
    if (const auto* list = routes.asArray())
        for (const auto& route : *list)
            if (route[AQController_RouteDescriptionKey_RouteType].stringValue() == AQController_PickableRouteType_Wireless)
                return true;
    return false;
}

// Runs once for each session, when _session creates it. Values set on the alert later don't change
// a session that already exists.
void HTVoiceControlAlert::_configureSession(VRRecognitionSession& session, const HTVoiceControlAlert& alert)
{
    auto defaults = HTVoiceControlDefaultsNow();
    if (HTPlatformController::sharedInstance()->isInternalInstall() || defaults->isVoiceControlLoggingEnabled())
        session.setDebugDumpEnabled(true);
    // The lock screen manager is used only if it already exists; without one the passcode lock
    // alone decides.
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    auto lock = HTDeviceLockController::sharedController();
    const bool locked = (lockScreen && lockScreen->isUILocked()) || lock->isPasscodeLocked();
    const bool dialingRestricted =
        MNProfileConnection::sharedConnection()->restrictedBoolValueForFeature(MNFeatureAllowVoiceDialing) == 2;
    // Sensitive actions are turned off only if the device is locked, dialing is restricted and a
    // passcode is set. Locked and restricted but without a passcode, they stay on.
    session.setSensitiveActionsEnabled(!(locked && dialingRestricted && lock->hasPasscodeSet()));
    if (defaults->disableHandlerActions())
        session.setPerformRecognitionHandlerActions(false);
    session.setInputLevelUpdateInterval(0.1);
    session.setKeywordPhase(5);
    // The second test admits the headset that started this alert even when no wireless route is
    // listed as pickable.
    session.setBluetoothInputAllowed(_bluetoothDevicesPickable() ||
                                     !alert.objectForKey(kHTVoiceControlTriggeringBluetoothDeviceKey).isNull());
}

std::shared_ptr<HTVoiceControlAlert> HTVoiceControlAlert::alertFromMenuButton()
{
    auto alert = std::make_shared<HTVoiceControlAlert>();
    // Uses shared_from_this, so it has to follow make_shared and can't move into the constructor.
    // It also cancels whichever alert was current before.
    alert->_makeActive();
    std::optional<std::string> routeType;
    // A connected jack fixes the route to the headphones. Without one the phone may be held to the
    // face, so contact is expected and proximity chooses between Receiver and Speaker.
    if (HTVoiceControlJackConnected()) {
        alert->_setRoutingAttributesForWiredHeadset(!HTVoiceControlJackHasMicrophone());
    } else {
        alert->setExpectsFaceContact(true);
        if (HTProximityDetected()) {
            routeType = "Receiver";
        } else {
            // The alert holds the observation, so the block takes a weak reference; a strong one
            // would tie the two in a cycle.
            std::weak_ptr<HTVoiceControlAlert> weak = alert;
            alert->proximityObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTProximityDidChangeNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
                    if (auto self = weak.lock())
                        self->_proximityChanged(notification->userInfo()[kHTNotificationKeyState].boolValue());
                });
            routeType = "Speaker";
        }
    }
    alert->setObjectForKey(true, kHTVoiceControlTriggeredByMenuKey);
    // Empty for a connected jack, where _setRoutingAttributesForWiredHeadset has already stored
    // the route.
    if (routeType)
        alert->setObjectForKey(*routeType, kHTVoiceControlAudioRouteTypeKey);
    return alert;
}

std::shared_ptr<HTVoiceControlAlert> HTVoiceControlAlert::alertFromWiredHeadsetButton()
{
    auto alert = std::make_shared<HTVoiceControlAlert>();
    alert->_makeActive();
    // Voice control from the headset button needs a microphone in the headset, so callers must
    // expect null.
    if (!HTVoiceControlJackHasMicrophone())
        return nullptr;
    alert->_setRoutingAttributesForWiredHeadset(false);
    // The button that starts the alert is still held down; this mark stays until its release is
    // reported.
    alert->setObjectForKey(true, kHTVoiceControlWaitingForButtonUpKey);
    return alert;
}

// The device must not be null, as its address is read at once;
// bluetoothDeviceRequestedVoiceControl filters that case out.
std::shared_ptr<HTVoiceControlAlert> HTVoiceControlAlert::alertFromBluetoothDevice(const std::shared_ptr<BTDevice>& device)
{
    auto alert = std::make_shared<HTVoiceControlAlert>();
    alert->_makeActive();
    alert->setObjectForKey(device->address(), kHTVoiceControlAudioRouteUIDKey);
    // _configureSession looks for this key to allow Bluetooth input, so it has to be set before
    // the session is created.
    alert->setObjectForKey(std::static_pointer_cast<FNObject>(device), kHTVoiceControlTriggeringBluetoothDeviceKey);
    return alert;
}

HTVoiceControlAlert::~HTVoiceControlAlert()
{
    // What cancel does that needs no reference to this alert.
    if (auto session = objectForKey(kHTVoiceControlSessionKey).asObjectOf<VRRecognitionSession>()) {
        // The delegate goes first, so that cancelling can't call back into an alert that is being
        // destroyed.
        session->setDelegate(nullptr);
        session->cancel();
    }
}

void HTVoiceControlAlert::_makeActive()
{
    auto state = HTVoiceControlAlertState().get();
    auto self = std::static_pointer_cast<HTVoiceControlAlert>(shared_from_this());
    if (state->current && state->current != self) {
        // The local copy keeps the previous alert alive, because its cancel clears state->current,
        // which may be the last reference. The new alert is stored after that, so the old one
        // can't wipe it out.
        auto previous = state->current;
        previous->cancel();
        previous->_resign();
    }
    state->current = self;
}

void HTVoiceControlAlert::_resign()
{
    auto state = HTVoiceControlAlertState().getIfMade();
    // Only the current alert may clear the slot. One that has been replaced and is cancelled late
    // must leave its successor alone.
    if (state && state->current.get() == this)
        state->current = nullptr;
}

// Creates the session on first use and keeps it among the alert's keyed values, where cancel and
// the destructor find it. It is configured before the delegate is set, and later calls return the
// same session.
std::shared_ptr<VRRecognitionSession> HTVoiceControlAlert::_session()
{
    if (auto session = objectForKey(kHTVoiceControlSessionKey).asObjectOf<VRRecognitionSession>())
        return session;
    auto session = std::make_shared<VRRecognitionSession>();
    _configureSession(*session, *this);
    session->setDelegate(std::static_pointer_cast<HTVoiceControlAlert>(shared_from_this()));
    setObjectForKey(std::static_pointer_cast<FNObject>(session), kHTVoiceControlSessionKey);
    return session;
}

std::shared_ptr<HTVoiceControlAlertDisplay> HTVoiceControlAlert::voiceControlDisplay() const
{
    return std::dynamic_pointer_cast<HTVoiceControlAlertDisplay>(display());
}

void HTVoiceControlAlert::activate()
{
    // Also set here for alerts the workspace activates directly, so that cancel knows there is
    // something to deactivate.
    hasBeenActivated_ = true;
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kHTVoiceControlOrientationReason);
    HTAlert::activate();
}

void HTVoiceControlAlert::deactivate()
{
    // Fetched before the base class deactivates, since the alert may no longer have its display
    // afterwards, and used at the end to tell it of the dismissal.
    auto display = voiceControlDisplay();
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kHTVoiceControlOrientationReason);
    HTAlert::deactivate();
    cancel();
    if (display)
        display->alertWillBeDismissed();
}

void HTVoiceControlAlert::cancel()
{
    // Holds the alert through the whole method: deactivating and _resign can both drop references
    // to it.
    auto self = std::static_pointer_cast<HTVoiceControlAlert>(shared_from_this());
    // Stops an activation that recognitionSessionWillBeginAction has scheduled but that has not
    // run yet.
    if (auto timer = std::exchange(workspaceActivateTimer_, nullptr))
        timer->invalidate();
    // The flag is cleared before the workspace is asked. Deactivating can lead to deactivate,
    // which calls cancel again; that inner call finds false and does not ask a second time.
    if (std::exchange(hasBeenActivated_, false))
        HTWorkspaceDeactivateAlert(self);
    if (auto session = objectForKey(kHTVoiceControlSessionKey).asObjectOf<VRRecognitionSession>()) {
        session->setDelegate(nullptr);
        session->cancel();
    }
    proximityObservation_ = nullptr;
    _resign();
}

// Drops an alert that was prepared but that nobody asked to show. Once activateWhenReady has been
// called it is left alone, even if it is still waiting for the session.
void HTVoiceControlAlert::cancelIfNotActivated()
{
    if (!shouldBeActivated_ && !hasBeenActivated_)
        cancel();
}

// Activation needs two things that can come in either order: the wish, recorded here, and
// readiness, noted when the session begins. If the session is ready the alert goes up now; if not,
// recognitionSessionWillBeginAction finds the wish later.
void HTVoiceControlAlert::activateWhenReady()
{
    shouldBeActivated_ = true;
    if (isReadyToBeActivated_ && !hasBeenActivated_) {
        hasBeenActivated_ = true;
        HTWorkspaceActivateAlert(std::static_pointer_cast<HTAlert>(shared_from_this()));
    }
}

bool HTVoiceControlAlert::recognitionSessionWillBeginAction(VRRecognitionSession& session)
{
    if (session.isRecognizing())
        isReadyToBeActivated_ = true;
    if (shouldBeActivated_ && !hasBeenActivated_) {
        // Set when the activation is scheduled, not when it runs, so that a call to
        // activateWhenReady in between does not activate the alert twice.
        hasBeenActivated_ = true;
        std::weak_ptr<HTVoiceControlAlert> weak = std::static_pointer_cast<HTVoiceControlAlert>(shared_from_this());
        // The zero delay lets this session callback return before the workspace starts activating.
        // cancel can still invalidate the timer in that gap.
        workspaceActivateTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(0, false, [weak](FNTimer&) {
            if (auto self = weak.lock())
                self->_workspaceActivate();
        });
    }
    return false;
}

void HTVoiceControlAlert::_workspaceActivate()
{
    workspaceActivateTimer_ = nullptr;
    HTWorkspaceActivateAlert(std::static_pointer_cast<HTAlert>(shared_from_this()));
}

// Going from expected to not expected holds input updates first, before the settings are
// refreshed. Turning contact on sets no hold. A change of the landscape value alone just refreshes
// the settings, and repeating both values does nothing.
void HTVoiceControlAlert::setExpectsFaceContactInLandscape(bool expects, bool inLandscape)
{
    if (expects != expectsFaceContact_ && expectsFaceContact_)
        HTSetRejectedInputUpdatesHeldWhileInProximity(true);
    const bool changed = expects != expectsFaceContact_ || inLandscape != expectsFaceContactInLandscape_;
    expectsFaceContact_ = expects;
    expectsFaceContactInLandscape_ = inLandscape;
    if (changed)
        if (auto application = Hearth::sharedApplicationIfExists())
            application->updateRejectedInputSettings();
}

void HTVoiceControlAlert::_proximityChanged(bool objectNear)
{
    const std::string route = objectNear ? "Receiver" : "Speaker";
    // Repeated notifications for the same route stop here, so the display does not rebuild its
    // routing needlessly. Without a display the new route is simply stored.
    if (objectForKey(kHTVoiceControlAudioRouteTypeKey).stringValue() == route)
        return;
    setObjectForKey(route, kHTVoiceControlAudioRouteTypeKey);
    if (auto display = voiceControlDisplay())
        display->_invalidateRouting();
}

// Both kinds play through "Headphone"; the headset mark is added only if there is a microphone, so
// plain headphones get the route alone.
void HTVoiceControlAlert::_setRoutingAttributesForWiredHeadset(bool headphonesWithoutMicrophone)
{
    setObjectForKey(std::string("Headphone"), kHTVoiceControlAudioRouteTypeKey);
    if (!headphonesWithoutMicrophone)
        setObjectForKey(true, kHTVoiceControlHeadsetConnectedKey);
}

void HTVoiceControlAlert::handleHeadsetButtonUpFromActivation(bool performed)
{
    // Removed before the display is told, so the alert no longer counts as waiting while the
    // release is handled. With no display there is nothing to continue and the alert is cancelled.
    removeObjectForKey(kHTVoiceControlWaitingForButtonUpKey);
    if (auto display = voiceControlDisplay())
        display->handleHeadsetButtonUpFromActivation(performed);
    else
        cancel();
}

// The tap is reported as handled in either case, whether the display deals with it or the alert is
// taken down directly.
bool HTVoiceControlAlert::handleMenuButtonTap()
{
    if (auto display = voiceControlDisplay())
        display->handleButtonUpCancel();
    else
        HTWorkspaceDeactivateAlert(std::static_pointer_cast<HTAlert>(shared_from_this()));
    return true;
}

std::shared_ptr<HTAlertView> HTVoiceControlAlert::alertDisplayViewWithSize(FNSize size)
{
    const auto frame = FNRect::make(0, 0, size.width, size.height);
    const bool menued = objectForKey(kHTVoiceControlTriggeredByMenuKey).boolValue();
    // Asking for the view also creates the session if none exists, so the keyed values that
    // _configureSession reads must be set by then.
    return HTVoiceControlAlertDisplay::make(frame, _session(), menued);
}
