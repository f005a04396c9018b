#pragma once

#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTIcon;
class PWView;

// What the shell core asks of subsystems the shell does not have yet (home screen, app switcher,
// alert items and sheets, voice assistant, telephony, system gestures,
// status bar), each through one function to switch to the owner's call when the owner
// lands. Until then a missing collaborator reads as absent: nothing shown, nothing in progress.
// Calls that would ask something of a missing subsystem are recorded by name, so tests can see
// that the shell asked. Main thread.
std::vector<std::string> HTNeighbourCallsForTesting();
void HTNeighbourResetForTesting();

// Home screen: the icon controller's content view (a plain view, made once) and what it is told.
std::shared_ptr<PWView> HTNeighbourIconControllerContentView();
void HTNeighbourIconControllerRemoveAllIconAnimations();
void HTNeighbourIconControllerCloseOpenFolderIfRevealingIcon();
void HTNeighbourIconControllerUpdateNumberOfRowsWithDuration(double duration);
void HTNeighbourIconControllerUnscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                                         std::function<void(bool)> completion);
bool HTNeighbourIconControllerIsScrolling();
bool HTNeighbourIconControllerHasGrabbedIcon();
void HTNeighbourIconControllerHandleHomeButtonTap();


// Alert items and mini alerts: none is ever shown, so the alert-items controller can always give
// way to a home press. Sheets are the sheet controller's.
bool HTNeighbourHasVisibleAlertItem();
bool HTNeighbourHasVisibleSuperModalAlertItem();
bool HTNeighbourAreSheetsShowing();
void HTNeighbourDismissAllSheets();
bool HTNeighbourIsMiniAlertVisible();
bool HTNeighbourCanDeactivateAlertForMenuClickOrSystemGesture();
void HTNeighbourDeactivateAlertForMenuClickOrSystemGestureWithAnimation(bool animated);

// Telephony: whether a call is being ended for the lock button; never a phone-like application
// in the foreground.
bool HTNeighbourIsEndingCallForLockButtonPress();
bool HTNeighbourForegroundApplicationBehavesLikePhone();



// What the capability rules read of other subsystems: the calls and video calls as the telephony
// manager knows them; no assistant, no running application disabling voice control, no in-call
// alert, no command-tab switcher, no control centre.
bool HTNeighbourTelephonyInCall();
bool HTNeighbourTelephonyIncomingCallExists();
int HTNeighbourTelephonyCallCount();
bool HTNeighbourIsInVistel();
bool HTNeighbourHasActiveInCallAlert();
// What the lock screen's active plug-in allows; nothing while none is active.
std::optional<bool> HTNeighbourActiveLockScreenPluginAllowsAssistant();
std::optional<bool> HTNeighbourActiveLockScreenPluginAllowsCamera();
// Nothing while there is no control centre.
std::optional<bool> HTNeighbourControlCenterIsAvailableWhileLocked();

// A subsystem not built yet is told to refresh what depends on a setting ("statusBar.updateBatteryStuff",
// "telephony.updateTTYIndicator", ...): recorded by that name.
void HTNeighbourTell(const std::string& subsystemCall);

