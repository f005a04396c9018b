#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The event-routing server's input services as the shell calls them: the idle clock, the
// backlight, proximity, orientation, switches and buttons. Every call is recorded by the
// simulated server (KLSServerSimulation) and acts on its state.

class HSEvent;

// System-wide notifications the server posts.
inline const std::string kKLSHIDServicesUserEventIdled = "com.varnel.keelson.userevents.idled";
inline const std::string kKLSHIDServicesUserEventUnIdled = "com.varnel.keelson.userevents.unidled";
inline const std::string kKLSHIDServicesUserEventPresent = "com.varnel.keelson.userevents.present";
inline const std::string kKLSHIDServicesUserEventPresenceExpired = "com.varnel.keelson.userevents.presenceexpired";
inline const std::string kKLSHIDServicesUserEventOccurred = "com.varnel.keelson.userevents.occurred";
inline const std::string kKLSHIDServicesSafeToSetIdleTimerNotification = "com.varnel.keelson.idletimer.safetoset";
inline const std::string kKLSHIDServicesStackshotTaken = "com.varnel.keelson.stackshot.taken";
// Its state is 1 while an object is near the sensor, else 0.
inline const std::string kKLSHIDServicesProximityChangedNotification = "com.varnel.keelson.proximity.changed";

// Idle clock. Modes: 0 off, 1 clear, 2 re-arm, 3 re-arm counting from the last user event.
void KLSHIDServicesResetUserEventTimer(float seconds, int mode);
// The next user event posts kKLSHIDServicesUserEventOccurred, once.
void KLSHIDServicesNotifyOnNextUserEvent();
bool KLSHIDServicesSafeToResetIdleTimer();

// Backlight: a factor from 0 to 1.
float KLSHIDServicesGetBacklightFactor();
void KLSHIDServicesSetBacklightFactorWithFadeDuration(float factor, float fadeSeconds, int passThrough);
void KLSHIDServicesSetBacklightFactorWithFadeDurationSilently(float factor, float fadeSeconds, int passThrough);
void KLSHIDServicesSetBacklightFactorPending(bool pending);
// Non-zero where the backlight ramps.
int KLSHIDServicesGetDeviceBacklightArchitectureVersion();
void KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(float level, float fadeSeconds);
void KLSHIDServicesAmbientLightSensorEnableAutoBrightness(bool enabled);

// Proximity and touch rejection. Modes: 3 on, 0 off.
void KLSHIDServicesRequestProximityDetectionMode(int mode);
// Whether proximity detection is on.
bool KLSHIDServicesProximityDetectionActive();
void KLSHIDServicesSetHIDUILockedState(bool locked, bool proximity);
void KLSHIDServicesSetPocketTouchesExpected(bool expected);

// Orientation.
void KLSHIDServicesSetDeviceInterfaceOrientation(int orientation);
void KLSHIDServicesLockOrientation(int orientation, bool userLock);
void KLSHIDServicesUnlockOrientation();
// The last device orientation that was not face up or face down.
int KLHIDServicesGetNonFlatDeviceOrientation();
// The device's orientation now, face up (5) and face down (6) included.
int KLSHIDServicesGetCurrentDeviceOrientation();
// The system application's handler of device-orientation events, called on the main queue.
void KLSHIDServicesSetDeviceOrientationEventHandler(std::function<void(int orientation)> handler);
// Which process receives device-orientation events, whether it gets them, and how; nothing for none.
void KLSHIDServicesSetOrientationEventsClient(const std::optional<std::string>& client, bool enabled, int mode);
// Which process receives proximity events (nothing for none), and how.
void KLSHIDServicesSetProximityEventsClient(const std::optional<std::string>& client, int mode);

// Switches and buttons.
// 0 when the ringer switch is on mute, else 1.
int KLSHIDServicesGetRingerState();
bool KLSHIDServicesIsSmartCoverClosed();
void KLSHIDServicesSetVolumeAndPowerButtonPrecedence(int precedence);
// Ends the press of that button on that display: its release reaches no one.
void KLHIDServicesCancelPhysicalButtonEvents(int usagePage, int usage, const std::string& displayIdentifier);
// Touches.
// Ends every touch in progress: on every display, or on the main display only. The views they
// began in hear them cancelled. The server tells this process by posting the notification (no
// object; the key says whether every display), on any thread.
inline constexpr const char* KLSHIDServicesTouchesCancelledNotification = "KLSHIDServicesTouchesCancelledNotification";
inline constexpr const char* KLSHIDServicesTouchesCancelledOnAllDisplaysKey = "onAllDisplays";
void KLSHIDServicesCancelTouchesOnAllDisplays();
void KLSHIDServicesCancelTouchesOnMainDisplay();
// The same for one display, by its integer identifier; the simulated server has one input space,
// so this process hears it as the main display's.
void KLSHIDServicesCancelTouchesOnDisplay(std::uint32_t displayID);

// Hardware events. The system application's handler hears every button and keyboard event the
// server routes to it, on the main queue.
void KLSHIDServicesSetHIDEventHandler(std::function<void(const std::shared_ptr<HSEvent>& event)> handler);
// The annotations the server attaches to a keyboard event: its source (0 the device's own
// buttons, 1 and 3 keyboards, 3 to 5 accessories), the display it belongs to (none for the main
// display) and, for the smart cover's keys, the cover's state (1 open, 2 closed).
int KLSHIDEventGetSourceFromKeyboardEvent(const std::shared_ptr<HSEvent>& event);
std::optional<std::string> KLSHIDEventCopyDisplayIDFromEvent(const std::shared_ptr<HSEvent>& event);
int KLSHIDEventGetSmartCoverStateFromEvent(const std::shared_ptr<HSEvent>& event);
void KLSHIDEventSetSource(const std::shared_ptr<HSEvent>& event, int source);
void KLSHIDEventSetDisplayID(const std::shared_ptr<HSEvent>& event, const std::string& displayIdentifier);
void KLSHIDEventSetSmartCoverState(const std::shared_ptr<HSEvent>& event, int state);
// Hands a button event to an application instead of the shell (recorded with the event's usage,
// whether it is a press, and the application's bundle identifier and process id).
void KLSHIDEventSendToApplicationWithBundleIDAndPid(const std::shared_ptr<HSEvent>& event, const std::string& bundleIdentifier,
                                                   std::int32_t pid);
void KLSHIDServicesResetProximityCalibration();
// The time of the last user event, in seconds of uptime (0 before any).
double KLSHIDServicesLastUserEventTime();
