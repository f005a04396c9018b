/*
 * Moves the wallpaper to its lock variant and back, and tells the rest of the shell when the
 * interface locks, unlocks, dims or undims. Appearing puts the wallpaper under the lock screen;
 * disappearing starts the transition to the home variant. Activating and deactivating post the
 * external lock and unlock notifications and reset or cancel the idle timer. The screen-off mode
 * informs the observer registry first and the notification centre after it. The methods store no
 * state here: they ask the shared controllers afresh, and those fetched by an "IfExists" call may
 * be null and are then passed over.
 */
#include "lockscreen/HTLockScreenViewControllerBase.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTDeactivationSettings.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/VolumeControl.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "kernel/KNKernel.h"
#include "lockscreen/HTLockScreenManager.h"
#include "services/HTEventObserverRegistry.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "hearthservices/HTSEventObserver.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceAlerts.h"

namespace {

constexpr int kLockBaseLockVariant = 0;
constexpr int kLockBaseHomeVariant = 1;

void lockBasePost(const char* name, const std::shared_ptr<FNObject>& object = nullptr)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name, object);
}

// No backlight controller counts as a dark screen.
bool lockBaseScreenIsOn()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    return backlight && backlight->screenIsOn();
}

} // namespace

void HTLockScreenViewControllerBase::viewWillAppear(bool animated)
{
    HTAlert::viewWillAppear(animated);
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!wallpaper)
        return;
    // Read before setVariant overwrites it. Coming from the home variant, 1 differs from 0 and the
    // lock variant gets the normal style; appearing again over a lock wallpaper, 0 equals 0 and
    // the style stays as it is.
    const int shownVariant = wallpaper->variant();
    // One step below the lock screen's level, so the wallpaper lies behind it and not over it.
    wallpaper->setWindowLevel(PWHearthLockScreenWindowLevel - 1);
    wallpaper->setVariant(kLockBaseLockVariant);
    wallpaper->setLockscreenOnlyWallpaperAlpha(1.0);
    if (shownVariant != kLockBaseLockVariant)
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(HTWallpaperStyleNormal, 0, kLockBaseLockVariant, nullptr);
}

void HTLockScreenViewControllerBase::viewDidDisappear(bool animated)
{
    HTAlert::viewDidDisappear(animated);
    // While an alert is still active the wallpaper keeps its lock variant and its raised level.
    if (!HTWorkspaceActiveAlert())
        _transitionWallpaperFromLock();
}

// The completion is taken care of on each path: run at once when there is no wallpaper or it does
// not show the lock variant, otherwise passed on to the variant change. Callers can hang their
// next step on it.
void HTLockScreenViewControllerBase::_transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(
    const std::shared_ptr<LYMediaTimingFunction>& outTimingFunction, bool adjustWindowLevel, std::function<void()> completion)
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!wallpaper) {
        if (completion)
            completion();
        return;
    }
    // Done ahead of the variant check, so the level comes down even if the wallpaper already shows
    // the home variant. The delegate is told after the level has changed.
    if (adjustWindowLevel) {
        wallpaper->setWindowLevel(PWWindowLevelNormal - 3);
        if (auto delegate = alertDelegate())
            delegate->alertWantsToForceWallpaperTunnelUpdate(*this);
    }
    if (wallpaper->variant() != kLockBaseLockVariant) {
        if (completion)
            completion();
        return;
    }
    std::shared_ptr<GWUIAnimationFactory> in;
    std::shared_ptr<GWUIAnimationFactory> out;
    // Unlocked in the background, nobody sees the wallpaper change: switch at once.
    if (!boolForDeactivationSetting(HTDeactivationSettingAlertDeactivatingLockScreenInBackground)) {
        auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings();
        in = GWUIAnimationFactory::factoryWithSettings(settings->unlockWallpaperInSettings()->GWAnimationSettings());
        auto outSettings = settings->unlockWallpaperOutSettings()->GWAnimationSettings();
        // A given curve replaces the timing function alone: with a duration of 0.4 and a delay of
        // 0.1 in the settings, the way out still uses both numbers.
        out = outTimingFunction ? GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(outSettings->duration(), outSettings->delay(),
                                                                                             outTimingFunction)
                                : GWUIAnimationFactory::factoryWithSettings(outSettings);
    }
    // Held weakly so that a pending completion does not keep the controller alive. The caller's
    // completion runs even if the controller has gone.
    std::weak_ptr<HTWallpaperController> weakWallpaper = wallpaper;
    wallpaper->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        kLockBaseHomeVariant, out, in, [weakWallpaper, completion = std::move(completion)] {
            if (auto shown = weakWallpaper.lock())
                shown->setLockscreenOnlyWallpaperAlpha(1.0);
            if (completion)
                completion();
        });
}

void HTLockScreenViewControllerBase::activate()
{
    HTAlert::activate();
    lockBasePost(HTAwayViewActivatedNotification);
    lockBasePost(HTLockScreenExternalPartyWantsUILockNotification);
    // On a dark screen the idle timer and the dimmed state are left alone, so no undimming is
    // announced.
    if (lockBaseScreenIsOn()) {
        HTBacklightController::sharedInstance()->resetLockScreenIdleTimer();
        setInScreenOffMode(false);
    }
    HTAlertItemsController::sharedInstance()->convertUnlockedAlertsToLockedAlerts();
}

void HTLockScreenViewControllerBase::deactivate()
{
    HTAlert::deactivate();
    // Covered by another alert, the lock screen only stops taking events: the screen stays as it is.
    const bool eventOnly = boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly);
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // Lights the screen for the alert that takes over, if the backlight agrees. On a dark screen
    // the orientation is brought up to date first, so that what lights up is already turned the
    // right way.
    if (!eventOnly && backlight && HTWorkspaceActiveAlert() && backlight->shouldTurnOnScreenForBacklightSource(0)) {
        if (!backlight->screenIsOn())
            updateOrientationForUndim();
        backlight->turnOnScreenFullyWithBacklightSource(0);
    }
    if (eventOnly)
        return;
    if (backlight) {
        backlight->cancelLockScreenIdleTimer();
        backlight->resetIdleTimerAndUndim(false);
    }
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    // A missing manager counts as unlocked. With the interface unlocked and the resumption setting
    // on, the method ends below; still locked, or without that setting, it goes on to announce the
    // unlock.
    const bool uiLocked = manager && manager->isUILocked();
    // An ordinary unlock has already unlocked the interface.
    if (!uiLocked && boolForDeactivationSetting(HTDeactivationSettingAlertAnimateOthersResumption))
        return;
    // The hook runs before the post, so a derived lock screen has prepared itself by the time
    // observers act on the unlock.
    prepareForExternalUIUnlock();
    lockBasePost(HTLockScreenExternalPartyWantsUIUnlockNotification);
    HTMainStatusBarStateProvider::sharedInstance()->enableTime(true);
}

void HTLockScreenViewControllerBase::willBeginDeactivationForTransitionToAppsAnimated(bool, bool animated)
{
    if (!animated)
        return;
    KNEmitTracePoint(0x2B840324);
    // Carries this lock screen as its object; the other posts here carry none.
    lockBasePost(HTLockScreenWillAnimateDeactivation, shared_from_this());
}

// The second argument is not used here. Undimming does not turn orientation events back on:
// updateOrientationForUndim does that, and deactivate calls it before lighting a dark screen.
void HTLockScreenViewControllerBase::setInScreenOffModeForAutoUnlock(bool screenOff, bool)
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    auto observers = HTEventObserverRegistry::sharedInstance();
    if (!screenOff) {
        if (backlight)
            backlight->setBacklightFactorPending(true);
        // State before event: an observer that answers the event by reading the state finds the
        // new value. Dimming keeps the same order.
        observers->setValueForState(false, HTSEventObserverStateDimmedForLock);
        observers->postEventToInterestedObservers(HTSEventObserverEventUndimmed);
        lockBasePost(HTLockScreenUndimmedNotification);
        return;
    }
    if (backlight) {
        backlight->setBacklightFactorPending(false);
        backlight->cancelLockScreenIdleTimer();
    }
    VolumeControl::sharedVolumeControl()->hideVolumeHUDIfVisible();
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell)
        shell->updateRejectedInputSettings();
    observers->setValueForState(true, HTSEventObserverStateDimmedForLock);
    observers->postEventToInterestedObservers(HTSEventObserverEventDimmed);
    lockBasePost(HTAwayViewDimmedNotification);
    lockBasePost(HTLockScreenDimmedNotification);
    if (shell)
        shell->setWantsOrientationEvents(false);
    setOrientationChangedEventsEnabled(false);
    // Comes after both switches are off, so that detection is worked out from their new values.
    if (shell)
        shell->updateOrientationDetectionSettings();
}

void HTLockScreenViewControllerBase::updateOrientationForUndim()
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (!shell)
        return;
    if (shell->homeScreenRotationStyleWantsPaneworksRotation()) {
        shell->setWantsOrientationEvents(true);
        setOrientationChangedEventsEnabled(true);
        shell->updateOrientationDetectionSettings();
    }
    // Refreshed even when the home screen's rotation style leaves the events untouched.
    shell->updateNativeOrientation();
}
