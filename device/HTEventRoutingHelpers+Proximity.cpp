#include "device/HTEventRoutingHelpers.h"

#include "assistant/HTAssistantController.h"

#include "alerts/HTAlert.h"
#include "core/HTCommon.h"
#include "device/HTDeviceServicesNeighbours.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWViewController.h"
#include "workspace/HTWorkspaceAlerts.h"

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
    FNQueue::main()->async([] { HTNeighbourUpdateRejectedInputSettings(); });
}

// The active alert decides; without one, foreground application scenes would, and none asks yet.
bool faceContactExpected(bool landscape)
{
    if (auto alert = HTWorkspaceActiveAlert())
        return landscape ? alert->expectsFaceContactInLandscape() : alert->expectsFaceContact();
    return false;
}

// Without a call nothing in the call's audio wants the sensor.
bool inCallAudioWantsProximity(bool)
{
    return false;
}

bool callWouldUseReceiver(bool)
{
    return false;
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
        !HTEventRoutingAssistantExpectsFaceContact() && !HTNeighbourApplicationExpectsFaceContact(true))
        return false;
    const bool faceContact = faceContactExpected(false) || HTEventRoutingAssistantExpectsFaceContact() ||
                             HTNeighbourApplicationExpectsFaceContact(false);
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
    if (lockScreen && lockScreen->isUILocked() && !HTNeighbourLockScreenHasActiveUIAccessories() && screenIsOff())
        return false;
    return HTNeighbourIsReadaloudRunning() || routeChange || !HTIsSpeakerphoneCallActive();
}

void HTUpdateRejectedInputSettingsForInCallState(bool incoming, bool outgoing, bool routeChange)
{
    ProximityState& proximity = proximityState();
    if (proximity.holding)
        return;
    const bool previous = proximity.active;
    const bool active = HTShouldEnableProximityForInCallState(incoming, outgoing, routeChange);
    proximity.active = active;
    // No call count without telephony, so a call never exists yet.
    if (!active)
        proximity.activeDuringCall = false;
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
