/*
 * Holds steps that alert transitions share: windows kept by name, status-bar changes, clearing
 * away alerts and overlays, and choices of timing and animation. The one piece of state kept here
 * is the window map; a status-bar assertion lives in a slot the caller owns, and hiding and
 * showing must be given the same slot. Where a controller is looked up only if it exists, its
 * absence skips the step or yields null, so a transition does not create it as a side effect.
 */
#include "animations/HTAlertTransitionSteps.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTMainAlertManager.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTSecureWindow.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <map>
#include <utility>

namespace {

// The map is allocated once and never deleted, so no destructor runs on it at process exit. The
// reset below empties it instead.
std::map<std::string, std::shared_ptr<HTSecureWindow>>& sharedWindows()
{
    static auto* windows = new std::map<std::string, std::shared_ptr<HTSecureWindow>>;
    return *windows;
}

const FNProcessStateReset kResetSharedWindows([] {
    // Each slot is nulled before its window is retired, so the map no longer refers to a window
    // that is being retired.
    for (auto& [name, window] : sharedWindows())
        FNProcessState::retire(std::exchange(window, nullptr));
    sharedWindows().clear();
});

} // namespace

std::shared_ptr<HTSecureWindow> HTAlertTransitionSharedWindow(const std::string& name)
{
    // Indexing inserts an empty entry for a new name, and the reference lets the window be stored
    // straight into it. A second request for the same name returns the same window.
    auto& window = sharedWindows()[name];
    if (!window) {
        window = std::make_shared<HTSecureWindow>(PWScreen::mainScreen(), name);
        window->setWindowLevel(PWHearthLockScreenWindowLevel + 1);
    }
    return window;
}

void HTAlertTransitionHideStatusBar(std::shared_ptr<HTAppStatusBarSettingsAssertion>& slot, const std::string& reason)
{
    // A filled slot is left alone, so hiding twice keeps the first assertion and its reason, and a
    // single show ends it.
    if (!slot)
        slot = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 6, reason);
}

void HTAlertTransitionShowStatusBar(std::shared_ptr<HTAppStatusBarSettingsAssertion>& slot)
{
    // Moving empties the slot before the assertion is invalidated. A second show then finds
    // nothing to do, and a later hide makes a new assertion.
    if (auto assertion = std::move(slot))
        assertion->invalidate();
}

void HTAlertTransitionConfigureFakeStatusBar(const std::shared_ptr<PWStatusBarStyleRequest>& request, bool visible)
{
    auto ui = HTUIController::sharedInstanceIfExists();
    if (!ui)
        return;
    ui->configureFakeHearthStatusBarWithStyleRequest(request);
    ui->setFakeHearthStatusBarVisible(visible);
}

void HTAlertTransitionAnimateFakeStatusBar(const std::shared_ptr<PWStatusBarStyleRequest>& request, double duration)
{
    auto ui = HTUIController::sharedInstanceIfExists();
    if (!ui)
        return;
    // The bar is made visible first, so that the style change animates on a bar that can be seen.
    ui->setFakeHearthStatusBarVisible(true);
    auto parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
    parameters->setDuration(duration);
    ui->animateFakeStatusBarToStyleRequestWithParameters(request, parameters);
}

std::shared_ptr<PWStatusBarStyleRequest> HTAlertTransitionHomeScreenStatusBarStyleRequest()
{
    auto ui = HTUIController::sharedInstanceIfExists();
    auto hearth = Hearth::sharedApplicationIfExists();
    if (!ui || !hearth)
        return nullptr;
    return ui->fakeStatusBarStyleRequestForStyle(hearth->currentHomescreenStatusBarStyle());
}

void HTAlertTransitionMoveAlertItemsToPending()
{
    auto items = HTAlertItemsController::sharedInstanceIfExists();
    if (!items)
        return;
    // The order matters: deactivation gets the first chance at the current alert, and whatever is
    // still active afterwards moves to pending.
    items->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
    items->moveActiveAlertsToPendingWithAnimation(true);
}

void HTAlertTransitionDismissOverlays()
{
    if (auto notifications = HTNotificationCenterController::sharedInstanceIfExists())
        notifications->dismissAnimated(false);
    if (auto controls = HTControlCenterController::sharedInstanceIfExists())
        controls->dismissAnimated(false);
    if (auto assistant = HTAssistantController::sharedInstanceIfExists())
        assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 0);
}

void HTAlertTransitionSetWallpaperTunnelActive(HTAlert& alert, bool active)
{
    // The setter is called only on a real change, so repeating a step does not trigger its effects
    // again.
    if (alert.isWallpaperTunnelActive() != active)
        alert.setWallpaperTunnelActive(active);
}

std::shared_ptr<HTAlertManager> HTAlertTransitionAlertManager(const std::shared_ptr<HTAlert>& alert)
{
    // The alert's own manager takes precedence; the workspace's serves a null alert or one without
    // a manager.
    if (alert && alert->alertManager())
        return alert->alertManager();
    return HTWorkspaceAlertManager();
}

double HTAlertTransitionDeactivationSeconds(const std::shared_ptr<HTWorkspaceAlert>& entity, int key, double fallback)
{
    auto settings = entity ? entity->deactivationSettings() : nullptr;
    // A missing entity, missing settings or a value that is not a number leads to the fallback. A
    // stored 0 is a number, so it is returned as 0 seconds.
    const FNValue value = settings ? settings->objectForSetting(key) : FNValue();
    return value.isNumber() ? value.doubleValue() : fallback;
}

double HTAlertTransitionTabletDuration()
{
    return HTDeviceIsTablet() ? 0.5 : 0.4;
}

void HTAlertTransitionApplyRequestedBackgroundStyle(HTAlert& alert, int style, double duration)
{
    // Style 0 means no style was requested and leaves the background as it is. For other styles, a
    // duration of zero or less passes no animation factory.
    if (style == 0)
        return;
    alert.setBackgroundStyleWithAnimationFactory(style, duration > 0 ? GWUIAnimationFactory::factoryWithDuration(duration) : nullptr);
}

std::shared_ptr<GWUIAnimationFactory> HTAlertTransitionZoomFactory(double duration)
{
    // The requested duration counts only while motion is not reduced. With reduced motion, a
    // request for 0.5 seconds uses the central animation settings instead, or 0.25 seconds if they
    // cannot be reached.
    if (!HTReduceMotionEnabled())
        return GWUIAnimationFactory::factoryWithDuration(duration);
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto reduced = root ? root->rootAnimationSettings()->reducedMotionSettings() : nullptr;
    auto central = reduced ? reduced->centralAnimationSettings() : nullptr;
    return central ? GWUIAnimationFactory::factoryWithSettings(central->GWAnimationSettings()) : GWUIAnimationFactory::factoryWithDuration(0.25);
}

std::shared_ptr<HTMainDisplaySceneLayoutViewController> HTAlertTransitionMainLayoutController()
{
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    // The result is null when there is no scene manager or its layout controller is of another
    // type, so callers must check it.
    return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(scenes ? scenes->layoutController() : nullptr);
}

void HTAlertTransitionHoldAlertsAfterBoot(const std::string& animationIdentifier)
{
    // The hold and its release must name the same reason, so the block captures this string. The
    // release comes half a second later and looks the controller up afresh, doing nothing if it no
    // longer exists.
    const std::string reason = FNFormat("orientation fixup from %@", animationIdentifier);
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(true, reason);
    FNQueue::main()->asyncAfter(0.5, [reason] {
        if (auto items = HTAlertItemsController::sharedInstanceIfExists())
            items->setForceAlertsToPendForReason(false, reason);
    });
}
