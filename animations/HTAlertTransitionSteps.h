#pragma once

#include <memory>
#include <string>

class HTAlert;
class HTAlertManager;
class GWUIAnimationFactory;
class HTAppStatusBarSettingsAssertion;
class HTMainDisplaySceneLayoutViewController;
class HTSecureWindow;
class HTWorkspaceAlert;
class PWStatusBarStyleRequest;

// Steps the alert and lock-screen transitions share: hiding the shell's status bar, the fake
// home-screen bar drawn in its place, pending the alert items and putting the overlays away.

// Layout subviews and begin from the current state.
inline constexpr unsigned HTAlertTransitionFadeOptions = 1 | 4;

// Hides the shell's status bar at level 6 for the reason, unless the slot already holds one.
void HTAlertTransitionHideStatusBar(std::shared_ptr<HTAppStatusBarSettingsAssertion>& slot, const std::string& reason);
// Invalidates and empties the slot.
void HTAlertTransitionShowStatusBar(std::shared_ptr<HTAppStatusBarSettingsAssertion>& slot);

// Configures the fake bar with the request, visible or not.
void HTAlertTransitionConfigureFakeStatusBar(const std::shared_ptr<PWStatusBarStyleRequest>& request, bool visible);
// Makes the fake bar visible and moves it to the request over the duration.
void HTAlertTransitionAnimateFakeStatusBar(const std::shared_ptr<PWStatusBarStyleRequest>& request, double duration);
// The home screen's current style as a fake-bar request.
std::shared_ptr<PWStatusBarStyleRequest> HTAlertTransitionHomeScreenStatusBarStyleRequest();

// The alert on top steps aside for the system gesture, and active alert items go pending.
void HTAlertTransitionMoveAlertItemsToPending();
// The notification and control centres and the assistant go away at once.
void HTAlertTransitionDismissOverlays();
// A transition window above the lock screen, one per name for the life of the process.
std::shared_ptr<HTSecureWindow> HTAlertTransitionSharedWindow(const std::string& name);

// A number of seconds the leaving alert's deactivation settings give under the key, else the fallback.
double HTAlertTransitionDeactivationSeconds(const std::shared_ptr<HTWorkspaceAlert>& entity, int key, double fallback);

// The manager that shows the alert: its own once it shows, else the workspace's, which every
// alert transaction brings alerts into.
std::shared_ptr<HTAlertManager> HTAlertTransitionAlertManager(const std::shared_ptr<HTAlert>& alert);

// Remote alerts and zooms take 0.5 s on a tablet, 0.4 s on other devices.
double HTAlertTransitionTabletDuration();
// The style the alert asked for (none for 0), animated over the duration when it is positive.
void HTAlertTransitionApplyRequestedBackgroundStyle(HTAlert& alert, int style, double duration);

// Turns the alert's wallpaper tunnel on or off unless it already is.
void HTAlertTransitionSetWallpaperTunnelActive(HTAlert& alert, bool active);

// A factory of the duration, or with reduce motion on, of the tunable reduced-motion fade.
std::shared_ptr<GWUIAnimationFactory> HTAlertTransitionZoomFactory(double duration);

// The main display's scene layout view controller, nullptr before it exists.
std::shared_ptr<HTMainDisplaySceneLayoutViewController> HTAlertTransitionMainLayoutController();

// Alerts pend under "orientation fixup from" the controller's name until half a second from now,
// while the screen a boot transition showed settles in its orientation.
void HTAlertTransitionHoldAlertsAfterBoot(const std::string& animationIdentifier);
