#include "device/HTEventRoutingHelpers.h"

#include "assistant/HTAssistantController.h"

#include "alerts/HTAlert.h"
#include "audio/AQSystemController.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTCommon.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "telephony/HTTelephonyManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "toolkit/PWViewController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "core/Hearth.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "toolkit/PWAccessibility.h"

namespace {

// The application object's own face-contact expectation (set while it shows the in-call screen).
bool applicationExpectsFaceContact(bool landscape)
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && (landscape ? shell->expectsFaceContactInLandscape() : shell->expectsFaceContact());
}

bool lockScreenHasActiveUIAccessories()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager ? manager->lockScreenViewControllerIfExists() : nullptr;
    return lockScreen && lockScreen->hasActiveUIAccessories();
}

} // namespace

#include <algorithm>

namespace {

struct ProximityState {
    int interfaceOrientation = 1;
    bool holdRequested = false;
    bool holding = false;
    bool sensorEnabled = false;
    bool active = false;
    bool activeDuringCall = false;
};

ProximityState& proximityState()
{
    static ProximityState proximity;
    return proximity;
}

const FNProcessStateReset kResetProximity([] { proximityState() = ProximityState(); });

void askForRejectedInputUpdate()
{
    FNQueue::main()->async([] {
        if (auto shell = Hearth::sharedApplicationIfExists())
            shell->updateRejectedInputSettings();
        else
            HTUpdateRejectedInputSettingsForInCallState(false, false, false);
    });
}

// The active alert decides; without one, any application in front of the main display whose
// scene asks for proximity detection in the orientation's kind (bit 4 landscape, bit 2 portrait).
bool faceContactExpected(bool landscape)
{
    if (auto alert = HTWorkspaceActiveAlert())
        return landscape ? alert->expectsFaceContactInLandscape() : alert->expectsFaceContact();
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    if (!manager)
        return false;
    const int mode = landscape ? 4 : 2;
    const HTSceneSet& scenes = manager->externalForegroundApplicationScenes();
    return std::any_of(scenes.begin(), scenes.end(), [mode](const std::shared_ptr<SHScene>& scene) {
        const auto settings = scene ? scene->clientSettings() : nullptr;
        return settings && (settings->proximityDetectionModes() & mode);
    });
}

std::shared_ptr<HTTelephonyManager> proximityTelephony()
{
    return HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
}

bool callWouldUseReceiver(bool considerBluetooth)
{
    auto telephony = proximityTelephony();
    return telephony && telephony->callWouldUseReceiver(considerBluetooth);
}

// Only during a call: a route change or the receiver wants the sensor; for the screen reader a
// picked speaker does too.
bool inCallAudioWantsProximity(bool routeChange)
{
    auto telephony = proximityTelephony();
    if (!telephony || !telephony->inCall())
        return false;
    if (routeChange || telephony->callWouldUseReceiver(false))
        return true;
    auto call = telephony->displayedCall();
    if (!call || !PWAccessibilityIsReadaloudRunning())
        return false;
    for (const auto& route : TWAudioSystemController::sharedAudioSystemController()->pickableRoutesForCategoryAndMode(
             call->audioCategory(), call->audioMode())) {
        if (route[AQController_RouteDescriptionKey_AQAudioRouteName].asString().value_or("") == "Speaker")
            return route[AQController_RouteDescriptionKey_RouteCurrentlyPicked].boolValue();
    }
    return false;
}

unsigned proximityCallCount()
{
    auto telephony = proximityTelephony();
    return telephony ? telephony->callCount() : 0;
}

bool screenIsOff()
{
    return HTGetRequestedBacklightFactor() <= 0;
}

// The assistant's plug-in expects the user's face near the screen.
bool HTEventRoutingAssistantExpectsFaceContact()
{
    auto assistant = HTAssistantController::sharedInstanceIfExists();
    return assistant && assistant->expectsFaceContact();
}

} // namespace

void HTSetHIDDeviceInterfaceOrientation(int orientation)
{
    KLSHIDServicesSetDeviceInterfaceOrientation(orientation);
    ProximityState& proximity = proximityState();
    proximity.interfaceOrientation = orientation;
    proximity.holdRequested = true;
    proximity.holding = HTProximityDetected();
    askForRejectedInputUpdate();
}

void HTSetRejectedInputUpdatesHeldWhileInProximity(bool held)
{
    ProximityState& proximity = proximityState();
    proximity.holdRequested = held;
    proximity.holding = held && HTProximityDetected();
    if (!held)
        askForRejectedInputUpdate();
}

void HTNoteProximityChangedForRejectedInput(bool objectNear)
{
    ProximityState& proximity = proximityState();
    if (objectNear) {
        proximity.holding = proximity.holdRequested;
    } else if (proximity.holding) {
        proximity.holding = false;
        proximity.holdRequested = false;
        askForRejectedInputUpdate();
    }
}

void HTSetProximitySensorEnabled(bool enabled)
{
    proximityState().sensorEnabled = enabled;
}

bool HTShouldEnableProximityForInCallState(bool incoming, bool outgoing, bool routeChange)
{
    const ProximityState& proximity = proximityState();
    if (!proximity.sensorEnabled)
        return false;
    if (PWInterfaceOrientationIsLandscape(proximity.interfaceOrientation) && !faceContactExpected(true) &&
        !HTEventRoutingAssistantExpectsFaceContact() && !applicationExpectsFaceContact(true))
        return false;
    const bool faceContact = faceContactExpected(false) || HTEventRoutingAssistantExpectsFaceContact() ||
                             applicationExpectsFaceContact(false);
    if (!faceContact) {
        bool accepted;
        if (!incoming)
            accepted = inCallAudioWantsProximity(routeChange);
        else if (routeChange || callWouldUseReceiver(outgoing))
            accepted = true;
        else
            accepted = !outgoing && inCallAudioWantsProximity(routeChange);
        if (!accepted)
            return false;
    }
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isUILocked() && !lockScreenHasActiveUIAccessories() && screenIsOff())
        return false;
    return PWAccessibilityIsReadaloudRunning() || routeChange || !HTIsSpeakerphoneCallActive();
}

void HTUpdateRejectedInputSettingsForInCallState(bool incoming, bool outgoing, bool routeChange)
{
    ProximityState& proximity = proximityState();
    if (proximity.holding)
        return;
    const bool previous = proximity.active;
    const bool active = HTShouldEnableProximityForInCallState(incoming, outgoing, routeChange);
    proximity.active = active;
    if (!active)
        proximity.activeDuringCall = false;
    else if (proximityCallCount() != 0)
        proximity.activeDuringCall = true;
    if (active == previous)
        return;
    FNLog("%s Setting prox sensor to: %s", "HTUpdateRejectedInputSettingsForInCallState",
          active ? "active" : "inactive");
    KLSHIDServicesRequestProximityDetectionMode(active ? 3 : 0);
}

bool HTWasProximityActiveDuringCall()
{
    return proximityState().activeDuringCall;
}
