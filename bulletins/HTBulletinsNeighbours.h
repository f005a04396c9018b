#pragma once

// What the bulletin window and banners ask of subsystems not built yet (see STANDINS.md).

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HTApplication;

// The notification centre keeps no lock-screen availability yet: it is available while locked.
bool HTNeighbourNotificationCenterIsAvailableWhileLocked();
// The notification centre has no grabber yet: never visible.
bool HTNeighbourNotificationCenterGrabberIsVisible();
// Whether a visible user-interface plug-in (the assistant) holds notifications back.
bool HTNeighbourUIPluginSuppressesNotifications();
// Applications carry no notification-centre entitlement yet: none suppresses it.
bool HTNeighbourApplicationSuppressesNotificationCenter(const std::shared_ptr<HTApplication>& application);
// The lock screen in use (or the login window) permits the notification centre's edge gesture.
bool HTNeighbourLockScreenPermitsNotificationCenterGesture();
// The passcode alert asked for on the action's behalf; the completion hears how it ended
// (refused at once before the lock-screen manager exists).
void HTNeighbourRequestDeviceUnlockWithCompletion(const std::function<void(bool unlocked)>& completion);
