/*
 * Carries the shell's calls about input hardware to the parts of one simulated server: user event
 * timer, backlight, display, proximity, input, orientation and switches. The usual path is
 * recordingCall with the name and arguments, then the part, then its method, so the record comes
 * before the effect. Cancelled touches are recorded and then announced by a notification instead
 * of going to a part. The getters and setters for an event's source, display and smart cover state
 * bypass the server and work on text attributes of the event itself.
 */
#include "keelson/KLSHIDServices.h"

#include "keelson/KLSBacklight.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "keelson/KLSUserEventTimer.h"

#include "foundation/FNNotificationCenter.h"
#include "hidevents/HSEvent.h"

#include <charconv>

namespace {

// The flag is the only detail sent: true for all displays, false both for the main display and for
// a single display given by its ID. The post is made from the calling thread, not handed to the
// main queue.
void postTouchesCancelled(bool onAllDisplays)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        KLSHIDServicesTouchesCancelledNotification, nullptr,
        FNValue::dictionary({{KLSHIDServicesTouchesCancelledOnAllDisplaysKey, onAllDisplays}}));
}

} // namespace

void KLSHIDServicesResetUserEventTimer(float seconds, int mode)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesResetUserEventTimer", {seconds, mode})
        ->userEventTimer()
        ->resetWithMode(seconds, mode);
}

void KLSHIDServicesNotifyOnNextUserEvent()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesNotifyOnNextUserEvent")
        ->userEventTimer()
        ->notifyOnNextUserEvent();
}

bool KLSHIDServicesSafeToResetIdleTimer()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesSafeToResetIdleTimer")->userEventTimer()->isSafeToReset();
}

float KLSHIDServicesGetBacklightFactor()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesGetBacklightFactor")->backlight()->factor();
}

// The backlight gets the factor and the fade time; passThrough appears only in the record.
void KLSHIDServicesSetBacklightFactorWithFadeDuration(float factor, float fadeSeconds, int passThrough)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetBacklightFactorWithFadeDuration",
                                       {factor, fadeSeconds, passThrough})
        ->backlight()
        ->setFactorWithFadeDuration(factor, fadeSeconds);
}

// Has the same effect on the backlight as the function above. The recorded name is what tells the
// two apart.
void KLSHIDServicesSetBacklightFactorWithFadeDurationSilently(float factor, float fadeSeconds, int passThrough)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetBacklightFactorWithFadeDurationSilently",
                                       {factor, fadeSeconds, passThrough})
        ->backlight()
        ->setFactorWithFadeDuration(factor, fadeSeconds);
}

void KLSHIDServicesSetBacklightFactorPending(bool pending)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetBacklightFactorPending", {pending})
        ->backlight()
        ->setFactorPending(pending);
}

int KLSHIDServicesGetDeviceBacklightArchitectureVersion()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesGetDeviceBacklightArchitectureVersion")
        ->backlight()
        ->architectureVersion();
}

// Goes to the display, not the backlight. There the level is clamped into 0 to 1, so 1.5 is stored
// as 1, NaN is refused, and the fade time has no effect beyond the record.
void KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(float level, float fadeSeconds)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration", {level, fadeSeconds})
        ->display()
        ->setMinimumBrightnessLevel(level, fadeSeconds);
}

// Kept as a flag on the display simulation, next to the brightness levels; setting it does not
// change those levels.
void KLSHIDServicesAmbientLightSensorEnableAutoBrightness(bool enabled)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesAmbientLightSensorEnableAutoBrightness", {enabled})
        ->display()
        ->setAutoBrightnessEnabled(enabled);
}

void KLSHIDServicesRequestProximityDetectionMode(int mode)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesRequestProximityDetectionMode", {mode})
        ->proximity()
        ->setDetectionMode(mode);
}

// Reads the shared server directly, so asking leaves no record, unlike most queries here. Any mode
// other than 0 counts as active.
bool KLSHIDServicesProximityDetectionActive()
{
    return KLSServerSimulation::sharedInstance()->proximity()->detectionMode() != 0;
}

void KLSHIDServicesSetHIDUILockedState(bool locked, bool proximity)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetHIDUILockedState", {locked, proximity})
        ->input()
        ->setHIDUILockedState(locked, proximity);
}

void KLSHIDServicesSetPocketTouchesExpected(bool expected)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetPocketTouchesExpected", {expected})
        ->input()
        ->setPocketTouchesExpected(expected);
}

void KLSHIDServicesSetDeviceInterfaceOrientation(int orientation)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetDeviceInterfaceOrientation", {orientation})
        ->orientation()
        ->setDeviceInterfaceOrientation(orientation);
}

void KLSHIDServicesLockOrientation(int orientation, bool userLock)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesLockOrientation", {orientation, userLock})
        ->orientation()
        ->lockOrientation(orientation, userLock);
}

void KLSHIDServicesUnlockOrientation()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesUnlockOrientation")->orientation()->unlockOrientation();
}

int KLHIDServicesGetNonFlatDeviceOrientation()
{
    return KLSServerSimulation::recordingCall("KLHIDServicesGetNonFlatDeviceOrientation")
        ->orientation()
        ->nonFlatDeviceOrientation();
}

// The switch reports muted, while the result is a ringer state, so the sense is turned round:
// muted gives 0 and not muted gives 1.
int KLSHIDServicesGetRingerState()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesGetRingerState")->switches()->isRingerSwitchMuted() ? 0 : 1;
}

bool KLSHIDServicesIsSmartCoverClosed()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesIsSmartCoverClosed")->switches()->isSmartCoverClosed();
}

void KLSHIDServicesSetVolumeAndPowerButtonPrecedence(int precedence)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetVolumeAndPowerButtonPrecedence", {precedence})
        ->switches()
        ->setVolumeAndPowerButtonPrecedence(precedence);
}

// The usage page, usage and display identifier are all passed on, so the input simulation has the
// display as well as the button to find the press by.
void KLHIDServicesCancelPhysicalButtonEvents(int usagePage, int usage, const std::string& displayIdentifier)
{
    KLSServerSimulation::recordingCall("KLHIDServicesCancelPhysicalButtonEvents", {usagePage, usage, displayIdentifier})
        ->input()
        ->cancelButtonPress(usagePage, usage, displayIdentifier);
}

int KLSHIDServicesGetCurrentDeviceOrientation()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesGetCurrentDeviceOrientation")
        ->orientation()
        ->deviceOrientation();
}

// A missing client is recorded as an empty FNValue rather than left out, so enabled and mode keep
// their places as second and third argument. The orientation simulation receives the optional
// itself and can still tell a missing client from an empty name.
void KLSHIDServicesSetOrientationEventsClient(const std::optional<std::string>& client, bool enabled, int mode)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetOrientationEventsClient",
                                       {client ? FNValue(*client) : FNValue(), enabled, mode})
        ->orientation()
        ->setEventsClient(client, enabled, mode);
}

// Records a missing client in the same way as the orientation call above, so mode is always the
// second argument.
void KLSHIDServicesSetProximityEventsClient(const std::optional<std::string>& client, int mode)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetProximityEventsClient",
                                       {client ? FNValue(*client) : FNValue(), mode})
        ->proximity()
        ->setEventsClient(client, mode);
}

// The record holds the name alone, as the handler is not among its arguments. The handler is taken
// by value and moved on, so the caller's own copy is unaffected.
void KLSHIDServicesSetDeviceOrientationEventHandler(std::function<void(int orientation)> handler)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetDeviceOrientationEventHandler")
        ->orientation()
        ->setEventHandler(std::move(handler));
}

void KLSHIDServicesCancelTouchesOnAllDisplays()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesCancelTouchesOnAllDisplays");
    // Follows the recording, so an observer that looks at the recorded calls finds this one
    // already there.
    postTouchesCancelled(true);
}

void KLSHIDServicesCancelTouchesOnMainDisplay()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesCancelTouchesOnMainDisplay");
    postTouchesCancelled(false);
}

// The display ID reaches the record but not the notification, which carries only the false flag.
void KLSHIDServicesCancelTouchesOnDisplay(std::uint32_t displayID)
{
    // Widened to 64 bits because the ID is unsigned: 4294967295 stays itself, where a 32-bit
    // signed value could not hold it.
    KLSServerSimulation::recordingCall("KLSHIDServicesCancelTouchesOnDisplay", {FNValue(static_cast<std::int64_t>(displayID))});
    postTouchesCancelled(false);
}

void KLSHIDServicesSetHIDEventHandler(std::function<void(const std::shared_ptr<HSEvent>& event)> handler)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetHIDEventHandler")->input()->setHIDEventHandler(std::move(handler));
}

namespace {

// Getters and setters share these keys; a setter and getter that used different ones would lose
// the value without an error.
constexpr const char* kSourceAttribute = "KLSSource";
constexpr const char* kDisplayAttribute = "KLSDisplayID";
constexpr const char* kSmartCoverAttribute = "KLSSmartCoverState";

// Gives 0 for a null event, a missing attribute, or text that does not start with a number, so
// callers cannot tell these from a stored 0.
int integerAttribute(const std::shared_ptr<HSEvent>& event, const char* key)
{
    const auto text = event ? event->attribute(key) : std::nullopt;
    int value = 0;
    // from_chars leaves value untouched when it fails, which is why it starts at 0. It reads "12x"
    // as 12, but " 3" and a number too large for int both give 0.
    if (text)
        std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

} // namespace

int KLSHIDEventGetSourceFromKeyboardEvent(const std::shared_ptr<HSEvent>& event)
{
    return integerAttribute(event, kSourceAttribute);
}

// A null event gives nullopt rather than an empty string, so a missing display stays distinct from
// an empty identifier.
std::optional<std::string> KLSHIDEventCopyDisplayIDFromEvent(const std::shared_ptr<HSEvent>& event)
{
    return event ? event->attribute(kDisplayAttribute) : std::nullopt;
}

int KLSHIDEventGetSmartCoverStateFromEvent(const std::shared_ptr<HSEvent>& event)
{
    return integerAttribute(event, kSmartCoverAttribute);
}

// The event must not be null: it is used directly here, while the getters accept null. The number
// is stored as decimal text that integerAttribute can read back, so -1 becomes "-1" and returns as
// -1.
void KLSHIDEventSetSource(const std::shared_ptr<HSEvent>& event, int source)
{
    event->setAttribute(kSourceAttribute, std::to_string(source));
}

// Needs a non-null event too. The identifier is already text and is stored without conversion.
void KLSHIDEventSetDisplayID(const std::shared_ptr<HSEvent>& event, const std::string& displayIdentifier)
{
    event->setAttribute(kDisplayAttribute, displayIdentifier);
}

// Writes the text that KLSHIDEventGetSmartCoverStateFromEvent parses, again on a non-null event.
void KLSHIDEventSetSmartCoverState(const std::shared_ptr<HSEvent>& event, int state)
{
    event->setAttribute(kSmartCoverAttribute, std::to_string(state));
}

// Like the proximity query, this reads the shared server without adding to the recorded calls.
double KLSHIDServicesLastUserEventTime()
{
    return KLSServerSimulation::sharedInstance()->userEventTimer()->lastUserEventTime();
}

void KLSHIDEventSendToApplicationWithBundleIDAndPid(const std::shared_ptr<HSEvent>& event, const std::string& bundleIdentifier,
                                                   std::int32_t pid)
{
    // A null event is still recorded, with usage 0 and down false. For a real event the usage and
    // the key's direction are read out here, because the record takes plain values and not the
    // event.
    const std::int64_t usage = event ? HSEventGetIntegerValue(event, kHSEventFieldKeyboardUsage) : 0;
    const bool down = event && HSEventGetIntegerValue(event, kHSEventFieldKeyboardDown) != 0;
    KLSServerSimulation::recordingCall("KLSHIDEventSendToApplicationWithBundleIDAndPid",
                                       {FNValue(usage), FNValue(down), FNValue(bundleIdentifier), FNValue(pid)});
}

// The record is the whole effect; the proximity simulation is not called, so its detection mode
// and client stay as they were.
void KLSHIDServicesResetProximityCalibration()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesResetProximityCalibration");
}
