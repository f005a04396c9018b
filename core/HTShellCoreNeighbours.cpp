/*
 * Answers the shell core's questions about other subsystems by looking up the owning controller at
 * the moment of the call, so nothing about it is cached here. Where the lookup may give null, each
 * function has its own fallback, usually "nothing there". Some requests are also noted by name in
 * a process-wide state, which holds the home screen's content view as well. That state is made on
 * first use and emptied by the reset function.
 */
#include "core/HTShellCoreNeighbours.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTMiniAlertController.h"
#include "services/HTSheetController.h"

#include "controlcenter/HTControlCenterController.h"

#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"

#include "core/HTNotifications.h"
#include "foundation/FNBoundedRecord.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "homescreen/root/HTIconContentView.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTInCallAlertManager.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"

#include <functional>
#include <utility>

namespace {

// All that this code itself remembers between calls: the recorded names and the content view.
struct NeighbourState {
    std::vector<std::string> calls;
    std::shared_ptr<PWView> iconContentView;
};

NeighbourState& state()
{
    // Allocated once and never freed, so it stays usable even for calls made while static objects
    // are being destroyed.
    static NeighbourState* shared = new NeighbourState;
    return *shared;
}

// Only tests read the calls: kept while one asks, and bounded, so a long session holds none.
void record(std::string call)
{
    FNAppendBounded(state().calls, std::move(call));
}

} // namespace

std::vector<std::string> HTNeighbourCallsForTesting()
{
    // Answers a copy, so a list taken earlier does not change with later calls or a reset.
    return state().calls;
}

void HTNeighbourResetForTesting()
{
    // Replaces the whole state, so the content view goes too: whoever still holds the old view
    // keeps it alive, but the next request makes a different one.
    state() = NeighbourState();
}

namespace {
// Constructed during static initialisation. As state() makes its storage on first use, the order
// in which other static objects are built does not matter to the reset.
const FNProcessStateReset kResetNeighbours([] { HTNeighbourResetForTesting(); });
} // namespace

std::shared_ptr<PWView> HTNeighbourIconControllerContentView()
{
    // A reference to the slot in the state, not a copy of the pointer: the assignment below must
    // land there, or each call would make a new view.
    auto& view = state().iconContentView;
    if (!view)
        view = std::make_shared<HTIconContentView>(1, PWStatusBar::kHeight);
    return view;
}

void HTNeighbourIconControllerRemoveAllIconAnimations()
{
    // Recorded before the controller is looked up, so the request shows in the list even when
    // there is no controller to carry it out.
    record("removeAllIconAnimations");
    if (auto icons = HTIconController::sharedInstance())
        icons->removeAllIconAnimations();
}

void HTNeighbourIconControllerCloseOpenFolderIfRevealingIcon()
{
    // Acts only when an icon waits to be revealed and a folder is open; the folder then closes
    // without animation. Unlike the calls around it, this one is not recorded.
    if (auto icons = HTIconController::sharedInstance(); icons && icons->iconToReveal() && icons->hasOpenFolder())
        icons->closeFolderAnimated(false);
}

void HTNeighbourIconControllerUpdateNumberOfRowsWithDuration(double duration)
{
    record(FNFormat("updateNumberOfRowsWithDuration(%g)", duration));
    if (auto icons = HTIconController::sharedInstance())
        icons->updateNumberOfRowsWithDuration(duration);
}

void HTNeighbourIconControllerUnscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                                         std::function<void(bool)> completion)
{
    // The flag is written as 1 or 0 and the delay in its short form: true and 0.5 give
    // "unscatterAnimatedAfterDelay(1, 0.5)". Tests that compare names depend on this exact text.
    record(FNFormat("unscatterAnimatedAfterDelay(%d, %g)", animated ? 1 : 0, delay));
    // The completion goes to the controller or is run here, never both. Without a controller it
    // runs at once with true, before this function returns and whatever the delay, so that a
    // caller waiting for it is not left hanging; callers must cope with being called back that
    // early.
    if (auto icons = HTIconController::sharedInstance())
        icons->unscatterAnimatedAfterDelayWithCompletion(animated, delay, std::move(completion));
    else if (completion)
        completion(true);
}

bool HTNeighbourIconControllerIsScrolling()
{
    auto icons = HTIconController::sharedInstance();
    // No controller reads as not scrolling.
    return icons && icons->isScrolling();
}

bool HTNeighbourIconControllerHasGrabbedIcon()
{
    auto icons = HTIconController::sharedInstance();
    return icons && icons->grabbedIcon();
}

void HTNeighbourIconControllerHandleHomeButtonTap()
{
    record("handleHomeButtonTap");
    if (auto icons = HTIconController::sharedInstance())
        icons->handleHomeButtonTap();
}

bool HTNeighbourHasVisibleAlertItem()
{
    // A missing controller reads as no alert, so callers need no check of their own.
    auto alerts = HTAlertItemsController::sharedInstanceIfExists();
    return alerts && alerts->hasVisibleAlert();
}

bool HTNeighbourHasVisibleSuperModalAlertItem()
{
    auto alerts = HTAlertItemsController::sharedInstanceIfExists();
    return alerts && alerts->hasVisibleSuperModalAlert();
}

bool HTNeighbourAreSheetsShowing()
{
    return HTSheetController::sharedInstance()->isShowingSheets();
}

void HTNeighbourDismissAllSheets()
{
    HTSheetController::sharedInstance()->dismissAllSheets();
}

bool HTNeighbourIsMiniAlertVisible()
{
    auto mini = HTMiniAlertController::sharedInstanceIfExists();
    return mini && mini->miniAlertVisible();
}

bool HTNeighbourCanDeactivateAlertForMenuClickOrSystemGesture()
{
    auto alerts = HTAlertItemsController::sharedInstanceIfExists();
    // Here absence answers true, the reverse of the visibility questions: with no alert controller
    // nothing stands in the way of the home press or gesture.
    return !alerts || alerts->canDeactivateAlertForMenuClickOrSystemGesture();
}

void HTNeighbourDeactivateAlertForMenuClickOrSystemGestureWithAnimation(bool animated)
{
    if (auto alerts = HTAlertItemsController::sharedInstanceIfExists())
        alerts->deactivateAlertForMenuClickOrSystemGestureWithAnimation(animated);
}

bool HTNeighbourIsEndingCallForLockButtonPress()
{
    return HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress();
}

bool HTNeighbourForegroundApplicationBehavesLikePhone()
{
    // A fixed answer, so callers always take their path for ordinary applications.
    return false;
}

void HTNeighbourTell(const std::string& subsystemCall)
{
    // The name is recorded and nothing else happens; no subsystem is called.
    record(subsystemCall);
}

bool HTNeighbourTelephonyInCall()
{
    // False asks for the manager without having one made, so a mere question does not bring
    // telephony up; null then reads as no call.
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->inCall();
}

bool HTNeighbourTelephonyIncomingCallExists()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->incomingCallExists();
}

int HTNeighbourTelephonyCallCount()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony ? static_cast<int>(telephony->callCount()) : 0;
}

bool HTNeighbourIsInVistel()
{
    return HTConferenceManager::sharedInstance()->inVistel();
}

bool HTNeighbourHasActiveInCallAlert()
{
    return HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert() != nullptr;
}

namespace {

std::shared_ptr<HTAwayViewPluginController> activeLockScreenPlugin()
{
    // Null both when the lock screen has no view controller and when that controller has no active
    // plug-in; callers cannot tell the two apart.
    auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists();
    return lockScreen ? lockScreen->activeLockScreenPluginController() : nullptr;
}

} // namespace

std::optional<bool> HTNeighbourActiveLockScreenPluginAllowsAssistant()
{
    auto plugin = activeLockScreenPlugin();
    // Three answers: true or false is the plug-in's own decision, nothing means there is no
    // plug-in to ask. Test for a value first, as an empty optional and a refusal are not the same.
    return plugin ? std::optional{plugin->allowsVesper()} : std::nullopt;
}

std::optional<bool> HTNeighbourActiveLockScreenPluginAllowsCamera()
{
    auto plugin = activeLockScreenPlugin();
    return plugin ? std::optional{plugin->allowsLockScreenCamera()} : std::nullopt;
}

std::optional<bool> HTNeighbourControlCenterIsAvailableWhileLocked()
{
    if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists())
        return controlCenter->isAvailableWhileLocked();
    return std::nullopt;
}

