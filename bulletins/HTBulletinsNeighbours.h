#pragma once

// What the bulletin window and banners ask of subsystems not built yet (see STANDINS.md).

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HTApplication;

// Whether the notification centre's grabber tab shows.
bool HTNeighbourNotificationCenterGrabberIsVisible();
// Whether a visible user-interface plug-in (the assistant) holds notifications back.
bool HTNeighbourUIPluginSuppressesNotifications();
// The lock screen in use (or the login window) permits the notification centre's edge gesture.
bool HTNeighbourLockScreenPermitsNotificationCenterGesture();
// The lock screen cannot yet ask for the passcode on an application's behalf and tell how it
// ended: the request is refused at once.
void HTNeighbourRequestDeviceUnlockWithCompletion(const std::function<void(bool unlocked)>& completion);
