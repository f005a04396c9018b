#pragma once

#include <functional>

// What stands between the shell and the event-routing and display server: the interface
// orientation and the in-call proximity decision; the backlight factor with its fade, completion
// and blanking; blanking with an unblank deferred to the next layer commit; the minimum
// brightness, the HID user-interface lock and the pocket-touch expectation, sent on change. Plain
// functions over state of their own, main thread.

// Posted on every change of the blanked state, also when the server's unblank is deferred.
inline constexpr const char* HTBlankScreenStateChangeNotification = "HTBlankScreenStateChangeNotification";
// Posted when an unblank reached the server.
inline constexpr const char* HTHIDDeferredScreenUnblankCompletedNotification = "HTHIDDeferredScreenUnblankCompleted";

// Orientation and proximity (HTEventRoutingHelpers+Proximity.cpp). Orientation changes while an
// object is near the sensor hold the proximity decision until the object leaves.
void HTSetHIDDeviceInterfaceOrientation(int orientation);
void HTSetRejectedInputUpdatesHeldWhileInProximity(bool held);
void HTNoteProximityChangedForRejectedInput(bool objectNear);
void HTSetProximitySensorEnabled(bool enabled);
// Turns proximity detection on or off (only on a change) for the call state.
void HTUpdateRejectedInputSettingsForInCallState(bool incoming, bool outgoing, bool triggeredByRouteChangeToReceiver);
bool HTShouldEnableProximityForInCallState(bool incoming, bool outgoing, bool triggeredByRouteChangeToReceiver);
bool HTWasProximityActiveDuringCall();

// Backlight. The factor is clamped into [0, 1]. A request during a fade first delivers the
// running fade's completion; the same factor again only runs the completion. Fading to 0 blanks
// the screen when the fade ends, switching to 0 blanks it at once, leaving 0 unblanks it.
// Completions run asynchronously on the main queue.
void HTSetBacklightFactorWithFadeDuration(float factor, double duration, bool silently,
                                          std::function<void()> completion);
// With pass-through flag 0 for the power-down slider.
void HTSetBacklightFactorImmediately(float factor, int passThrough);
// -1 before the first request.
float HTGetRequestedBacklightFactor();
float HTGetAppliedBacklightFactor();
void HTSetBacklightFactorPending(bool pending);

// Sent to the server only when the value changes.
void HTSetHIDUILockedState(bool locked);
void HTSetPocketTouchesExpected(bool expected);
// Fades over 0.5 s on tablets and 0.4 s on other devices when animated.
void HTSetMinimumBrightnessLevel(float level, bool animated);

// Unblanking while the backlight controller waits for a layer commit tells the server only after
// the next commit (the run loop's turn after the layer-commit observer); the blanked flag changes
// at once.
void HTSetScreenBlanked(bool blanked);
bool HTIsScreenBlanked();
