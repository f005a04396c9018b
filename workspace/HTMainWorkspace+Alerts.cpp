/*
 * Creates the main screen's alert manager and answers its questions and reports, turning the
 * alerts' comings and goings into changes of status bar, orientation, alert items, idle timer and
 * wallpaper. Callbacks come in will/did pairs: the first raises a flag that the second lowers, and
 * the callbacks that run in between read it to tell a replacement from a fresh alert. Status bar
 * visibility hangs on one assertion, swapped as alerts change and dropped when no alert is active.
 * The wallpaper style is set and removed at one fixed priority, so it replaces only what an alert
 * put there.
 */
#include "workspace/HTMainWorkspace.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTMainAlertManager.h"
#include "alerts/HTMainScreenAlertWindowViewController.h"
#include "core/HTDeviceClass.h"
#include "core/HTScreenTimeTrackingController.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyle.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

// The wallpaper priority of the top alert's own background style.
constexpr int kAlertWallpaperPriority = 11;
// The wallpaper controller's two variants. When a style is meant for the current variant only, a
// value other than the home one counts as the lock screen's.
constexpr int kHomeScreenVariant = 1;
constexpr int kLockScreenVariant = 0;

void logAlertCallback(const char* operation, const std::shared_ptr<HTAlert>& alert)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", FNFormat("%s\n%@", operation, alert));
}

// Without a shell this reads 0, so the defaults below then give the same answers as for a home
// screen that does not rotate.
int rotationStyle()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell ? shell->homeScreenRotationStyle() : 0;
}

} // namespace

void HTMainWorkspace::_createAlertManager()
{
    // Does nothing once a manager exists, and nothing without a main screen, so a call that came
    // too early can be repeated.
    auto screen = PWScreen::mainScreen();
    if (alertManager_ || !screen)
        return;
    alertManager_ = HTAlertManager::make<HTMainAlertManager>(screen, self());
    // The workspace was already handed over at creation; it registers here as well because its
    // callbacks fall into two roles, the answers asked of it and the reports it observes.
    alertManager_->addObserver(self());
    screenTimeTrackingController_ = HTScreenTimeTrackingController::make(alertManager_);
}

void HTMainWorkspace::_acquireStatusBarVisibilityAssertion(bool visible)
{
    // The assertion stores hidden, the reverse of the argument. With a held assertion whose hidden
    // is false, a call with visible true compares false with !true and returns, so repeated calls
    // do not churn assertions.
    if (statusBarVisibilityAssertion_ && statusBarVisibilityAssertion_->statusBarHidden() == !visible)
        return;
    // The new assertion is in place before the previous one is invalidated, so the bar never falls
    // back to an unasserted state between the two.
    auto previous = std::exchange(statusBarVisibilityAssertion_, std::make_shared<HTAppStatusBarSettingsAssertion>(
                                                                     !visible, 5, FNFormat("%@: active alert", className())));
    if (previous)
        previous->invalidate();
}

void HTMainWorkspace::_releaseStatusBarVisibilityAssertion()
{
    // The member is emptied before the invalidation, so code that runs because of it already sees
    // no assertion held. With none held, this does nothing.
    if (auto assertion = std::exchange(statusBarVisibilityAssertion_, nullptr))
        assertion->invalidate();
}

void HTMainWorkspace::_updateStatusBarTimeItemEnabled()
{
    // Time is shown unless the active alert is the lock screen's own controller, which then
    // decides for itself.
    bool enabled = true;
    auto lock = HTLockScreenManager::sharedInstanceIfExists();
    // The active alert is tested for null before the comparison: otherwise a missing alert would
    // equal a missing lock screen controller, and the next line would call through null.
    if (lock && alertManager_ && alertManager_->activeAlert() &&
        alertManager_->activeAlert() == std::static_pointer_cast<HTAlert>(lock->lockScreenViewController()))
        enabled = lock->lockScreenViewController()->shouldShowLockStatusBarTime();
    HTMainStatusBarStateProvider::sharedInstance()->enableTime(enabled);
}

// HTAlertManagerDelegate

FNRect HTMainWorkspace::sceneFrameForAlerts(const std::shared_ptr<PWScreen>& screen) const
{
    return screen ? screen->_referenceBounds() : FNRect{};
}

double HTMainWorkspace::sceneLevelForAlerts() const
{
    return HTAlertWindow::windowLevel();
}

std::optional<bool> HTMainWorkspace::alertManagerShouldDeactivateDismissedAlert(HTAlertManager&, const std::shared_ptr<HTAlert>& alert)
{
    // The workspace carries out the deactivation itself, then answers false so that the manager is
    // told not to do it too.
    HTWorkspaceDeactivateAlert(alert);
    return false;
}

std::optional<std::shared_ptr<HTAlertWindow>> HTMainWorkspace::alertManagerNewAlertWindowForScene(HTAlertManager& manager,
                                                                                                 const std::shared_ptr<SHScene>& scene)
{
    return HTAlertWindow::withScreenRootViewControllerDebugNameScene(
        manager.screen(), std::make_shared<HTMainScreenAlertWindowViewController>(manager.screen()), "UnlockedAlerts", scene);
}

std::optional<bool> HTMainWorkspace::alertManagerDefaultShouldAutorotateForAlert(const HTAlertManager&, const HTAlert*) const
{
    // This and the next two defaults hang on the same rotation style and have to agree: style 0
    // means no autorotation, orientation 1 and the portrait mask.
    return rotationStyle() != 0;
}

std::optional<int> HTMainWorkspace::alertManagerDefaultInterfaceOrientationForPresentationOfAlert(const HTAlertManager&,
                                                                                                  const HTAlert*) const
{
    auto shell = Hearth::sharedApplicationIfExists();
    // A missing shell already gives style 0; the second test guards the call below, since the
    // shell was fetched separately.
    if (rotationStyle() == 0 || !shell)
        return 1;
    return shell->activeInterfaceOrientation();
}

std::optional<PWInterfaceOrientationMask> HTMainWorkspace::alertManagerDefaultSupportedInterfaceOrientationsForAlert(
    const HTAlertManager&, const HTAlert*) const
{
    if (rotationStyle() == 0)
        return PWInterfaceOrientationMaskPortrait;
    return HTDeviceIsTablet() ? PWInterfaceOrientationMaskAll
                              : PWInterfaceOrientationMaskAll & ~PWInterfaceOrientationMaskPortraitUpsideDown;
}

// HTAlertManagerObserver

void HTMainWorkspace::alertManagerWillActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                             const std::vector<std::shared_ptr<HTAlert>>&)
{
    logAlertCallback("-[HTMainWorkspace alertManager:willActivateAlert:overAlerts:]", alert);
    if (alert->_isLockAlert())
        alertManagerIsActivatingLockAlert_ = true;
    // A replacement (the old alert going while this one comes) leaves the alert items alone, and
    // the lock screen takes the items it keeps itself.
    if (!alertManagerIsDeactivatingAlert_ && !alert->_isLockAlert())
        HTAlertItemsController::sharedInstance()->deactivateAlertItemsForFullscreenAlertActivationAndPendMiniAlerts(
            alert->shouldPendAlertItemsWhileActive());
    auto shell = Hearth::sharedApplicationIfExists();
    if (!shell)
        return;
    // Orientation is settled before the alert is up. A rotating home screen takes the device's
    // present orientation without animation; a fixed one only acts on a landscape status bar,
    // which it sets back to 1, and leaves a portrait bar alone.
    if (shell->homeScreenRotationStyle() != 0) {
        PWDevice::currentDevice()->setOrientationAnimated(shell->interfaceOrientationForCurrentDeviceOrientation(), false);
    } else if (auto application = PWApplication::sharedApplication()) {
        if (PWInterfaceOrientationIsLandscape(application->statusBarOrientation()))
            shell->noteInterfaceOrientationChanged(1);
    }
}

void HTMainWorkspace::alertManagerDidActivateAlertOverAlerts(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert,
                                                            const std::vector<std::shared_ptr<HTAlert>>&)
{
    logAlertCallback("-[HTMainWorkspace alertManager:didActivateAlert:overAlerts:]", alert);
    // Lowers what the will-activate callback raised for the same kind of alert. An ordinary alert
    // that activates in between leaves the flag standing.
    if (alert->_isLockAlert())
        alertManagerIsActivatingLockAlert_ = false;
    // Holds for as long as an alert window exists: the level goes back only in the tear-down
    // callback, not when an alert deactivates.
    HTAppStatusBarManager::sharedInstance()->setDefaultWindowLevel(PWHearthLockScreenWindowLevel + 2);
    // A delay of 0 still puts this on a later turn of the main queue, after the activation has
    // finished; the shell is looked up again there because it may be gone by then.
    if (alert->undimsDisplay())
        FNQueue::main()->asyncAfter(0, [] {
            if (auto shell = Hearth::sharedApplicationIfExists())
                shell->resetIdleTimerAndUndim();
        });
    // An alert that manages its own bar gets none of the three: the time item, the style request
    // and the visibility assertion stay as they were.
    if (!alert->managesOwnStatusBarAtActivation()) {
        _updateStatusBarTimeItemEnabled();
        if (auto shell = Hearth::sharedApplicationIfExists())
            shell->statusBar()->setStyleRequest(alert->statusBarStyleRequest());
        _acquireStatusBarVisibilityAssertion(alert->showsHearthStatusBar());
    }
    // An alert the window does not show says nothing of the window's orientation.
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell && manager.alertWindow() && alert->display())
        shell->noteInterfaceOrientationChanged(manager.alertWindow()->interfaceOrientation());
}

void HTMainWorkspace::alertManagerWillDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool)
{
    logAlertCallback("-[HTMainWorkspace alertManager:willDeactivateAlert:top:]", alert);
    // Stands until the did-deactivate callback. An alert that activates within that span is taken
    // for a replacement.
    alertManagerIsDeactivatingAlert_ = true;
}

void HTMainWorkspace::alertManagerDidDeactivateAlertTop(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert, bool top)
{
    logAlertCallback("-[HTMainWorkspace alertManager:didDeactivateAlert:top:]", alert);
    // With another alert still active the assertion is kept, so the bar does not flicker back
    // between two alerts.
    if (!manager.activeAlert())
        _releaseStatusBarVisibilityAssertion();
    // Lowered before the return for alerts that were not on top; otherwise removing a buried alert
    // would leave the flag up and the next fresh alert would pass for a replacement.
    alertManagerIsDeactivatingAlert_ = false;
    if (!top)
        return;
    if (auto backlight = HTBacklightController::sharedInstanceIfExists()) {
        auto lock = HTLockScreenManager::sharedInstanceIfExists();
        // The argument is false only while the lock screen is in screen-off mode. With no lock
        // screen manager the inner test is false, so true is passed.
        backlight->resetIdleTimerAndUndim(!(lock && lock->lockScreenViewController()->isInScreenOffMode()));
    }
    // Asked again because the top has changed: the lock screen may now be the active alert, or may
    // just have stopped being it.
    _updateStatusBarTimeItemEnabled();
}

void HTMainWorkspace::alertManagerDidChangeTopAlertFromAlertToAlert(HTAlertManager& manager, const std::shared_ptr<HTAlert>& from,
                                                                   const std::shared_ptr<HTAlert>& to)
{
    logAlertCallback("-[HTMainWorkspace alertManager:didChangeTopAlertFromAlert:toAlert:]", manager.activeAlert());
    if (initialized_)
        _updateFrontMostApplicationEventPort();
    // While an alert is active the shell is told that no application is in front, even if one lies
    // underneath.
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->frontDisplayDidChange(manager.activeAlert() ? nullptr : HTWorkspaceFrontmostApplication());
    if (from && to && from->wantsCustomBackgroundStyle())
        return;
    // When the last alert has gone, the active alert is null and the call ends in the removal
    // branch, which takes the alert style off. The null factory means no animation.
    alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(manager, manager.activeAlert(), nullptr);
}

void HTMainWorkspace::alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(HTAlertManager&,
                                                                                          const std::shared_ptr<HTAlert>& alert,
                                                                                          const std::shared_ptr<FNObject>& factory)
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!wallpaper)
        return;
    // A null factory, or one of another class, becomes a null animation; the style change itself
    // still goes ahead.
    auto animation = std::dynamic_pointer_cast<GWUIAnimationFactory>(factory);
    if (alert && alert->wantsCustomBackgroundStyle()) {
        const auto style = HTWallpaperStyleForAppBackgroundStyle(static_cast<unsigned>(alert->customBackgroundStyle()));
        if (alert->wantsCustomBackgroundStyleForAllWallpaperVariants()) {
            wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(style, kAlertWallpaperPriority, kHomeScreenVariant, animation);
            wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(style, kAlertWallpaperPriority, kLockScreenVariant, animation);
        } else {
            const int variant = wallpaper->variant() == kHomeScreenVariant ? kHomeScreenVariant : kLockScreenVariant;
            wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(style, kAlertWallpaperPriority, variant, animation);
        }
        return;
    }
    // Both variants are cleared whichever was set, since the current variant may have changed
    // after the style was applied to it alone.
    wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kAlertWallpaperPriority, kHomeScreenVariant, animation);
    wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kAlertWallpaperPriority, kLockScreenVariant, animation);
}

void HTMainWorkspace::alertManagerTopAlertDidChangeStatusBarVisibility(HTAlertManager&, const std::shared_ptr<HTAlert>&, bool visible)
{
    _acquireStatusBarVisibilityAssertion(visible);
}

// The top alert's look changed at rest (a page it presented came or went): its bar follows.
void HTMainWorkspace::alertManagerTopAlertDidChangeStatusBarStyle(HTAlertManager&, const std::shared_ptr<HTAlert>& alert)
{
    // A null alert leaves the bar's last style request in place.
    if (auto shell = Hearth::sharedApplicationIfExists(); shell && alert)
        shell->statusBar()->setStyleRequest(alert->statusBarStyleRequest());
}

void HTMainWorkspace::alertManagerTopAlertDidChangeOrientationEventsEnabled(HTAlertManager&, const std::shared_ptr<HTAlert>&)
{
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->updateOrientationDetectionSettings();
}

void HTMainWorkspace::alertManagerWillTearDownAlertWindow(HTAlertManager&, const std::shared_ptr<HTAlertWindow>&)
{
    // Seen a turn later, when the manager has finished its change: another alert may be up by then.
    std::weak_ptr<HTMainAlertManager> weakManager = alertManager_;
    FNQueue::main()->async([weakManager] {
        auto manager = weakManager.lock();
        // If the manager itself has gone, the pending items are left as they are.
        if (manager && !manager->activeAlert())
            if (auto items = HTAlertItemsController::sharedInstanceIfExists())
                items->stopPendingAlertItemsForFullscreenAlert();
    });
}

void HTMainWorkspace::alertManagerDidTearDownAlertWindow(HTAlertManager& manager, const std::shared_ptr<HTAlertWindow>& window)
{
    // Undoes the level raised on activation, but not when the manager already has another alert
    // window, which still needs the higher one.
    if (window && !manager.alertWindow())
        HTAppStatusBarManager::sharedInstance()->setDefaultWindowLevel(PWWindowLevelStatusBar - 1);
}
