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
// The passcode alert asked for on the action's behalf; the completion hears how it ended
// (refused at once before the lock-screen manager exists).
void HTNeighbourRequestDeviceUnlockWithCompletion(const std::function<void(bool unlocked)>& completion);
