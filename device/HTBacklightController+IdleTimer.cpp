/*
 * Turns the HID layer's user-event notifications into dimming, locking and undimming. Going idle
 * takes one of two routes: a locked lock screen that wants its own idle timer goes straight
 * towards dark and locked, while elsewhere the screen dims first and a one-shot timer locks the
 * device later. Both lead to _lockFromIdleTimer, which asks for a dark backlight before it locks
 * the UI. The gap between dim and lock is nextLockDurationAfterDim_, left behind by the last idle
 * timer reset, so the two steps agree only if that reset ran before the idle event.
 */
#include "device/HTBacklightController.h"

#include "assistant/HTUIPluginManager.h"

#include "bulletins/HTBannerController.h"
#include "core/HTCommon.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "hearthservices/HTSAutolockTimer.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTFadeAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "device/HTSyncController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"

#include <cfloat>

namespace {

bool shellRelaunchingForSetupLanguageChange()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && shell->relaunchingForSetupLanguageChange();
}

// A centre that does not exist yet counts as not visible.
bool notificationOrControlCenterIsVisible()
{
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    return (controlCenter && controlCenter->isVisible()) || (notificationCenter && notificationCenter->isVisible());
}

} // namespace

namespace {

// The dim level of an idle screen, and how long it takes to get there.
constexpr float kIdleDimFactor = 0.05f;
constexpr double kIdleDimDuration = 0.5;

// While a lock-screen plug-in view or one of the centres is up, the lock screen stays lit longer.
constexpr double kLockScreenIdleTimeWithOverlay = 25.0;

// The lock screen or, in the login session, the login window.
std::shared_ptr<HTLockScreenViewControllerBase> lockScreenViewController()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager ? manager->lockScreenViewController() : nullptr;
}

bool lockScreenIsUILocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

std::shared_ptr<HTFadeAnimationSettings> idleFadeSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings();
}

void lockUIFromIdleTimer()
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(kHTBacklightChangeSourceIdleTimer,
                                                                       FNValue::dictionary());
}

} // namespace

// The lock screen's idle timer

bool HTBacklightController::_lockScreenIsActiveAlert() const
{
    // The null check matters: with no active alert and no lock screen, the comparison alone would
    // find two nulls equal and answer true.
    auto lockScreen = lockScreenViewController();
    return lockScreen && HTWorkspaceActiveAlert() == lockScreen;
}

// Decides who owns the idle clock. While this is true, ordinary idle timer resets return early and
// leave the HID timer to the lock screen. The controller is dereferenced last because
// _lockScreenIsActiveAlert has ruled out a null one by then.
bool HTBacklightController::_lockScreenWantsUserEventNotifications() const
{
    auto banners = HTBannerController::sharedInstanceIfExists();
    const bool modalBanner = banners && banners->isShowingModalBanner();
    return _lockScreenIsActiveAlert() && lockScreenIsUILocked() && !modalBanner &&
           lockScreenViewController()->wantsLockScreenIdleTimer();
}

double HTBacklightController::_currentLockScreenIdleTimerInterval() const
{
    // The result of the override call is ignored, so the default has to be in place first: it is
    // what remains when nothing is written over it.
    double interval = defaultLockScreenDimInterval();
    HTUIPluginManager::sharedInstance()->overrideScreenDimInterval(&interval);
    return interval;
}

void HTBacklightController::resetLockScreenIdleTimer()
{
    _resetLockScreenIdleTimerWithDurationMode(_currentLockScreenIdleTimerInterval(), 1);
}

void HTBacklightController::resetLockScreenIdleTimerWithDuration(double duration)
{
    _resetLockScreenIdleTimerWithDurationMode(duration, 1);
}

void HTBacklightController::cancelLockScreenIdleTimer()
{
    // -1 stands for no timer. It skips the minimum time and goes out with mode 0 instead of 1.
    _resetLockScreenIdleTimerWithDurationMode(-1, 1);
}

void HTBacklightController::_resetLockScreenIdleTimerWithDurationMode(double duration, int mode)
{
    if (!lockScreenIsUILocked() || !_lockScreenIsActiveAlert() || HTSyncController::sharedInstance()->isInUse() ||
        shellRelaunchingForSetupLanguageChange() || !lockScreenViewController()->wantsLockScreenIdleTimer())
        return;
    // A reason to keep the timer off beats the requested time. Otherwise a time of zero or more is
    // raised to the minimum: with a minimum of 30, a request for 25 becomes 30.
    if (!idleTimerDisabledReasons_.empty() || disableAutoDimming_ || !allowIdleTimerToBeReset_)
        duration = -1;
    else if (duration >= 0)
        duration = std::max(duration, minimumLockIdleTime_);
    const int effectiveMode = duration == -1 ? 0 : mode;
    KLSHIDServicesResetUserEventTimer(static_cast<float>(duration), effectiveMode);
    if (HTBacklightLoggingEnabled)
        FNLog("resetLockScreenIdleTimerWithDuration with duration %lf, mode %d, bt: %@", duration, effectiveMode,
              _callStackDescription());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTBacklightResetLockScreenIdleTimerNotification);
}

void HTBacklightController::_lockScreenDimTimerFired()
{
    // Lock state is checked again here, and the lock screen can still refuse to relock. No null
    // test is needed because _userEventsDidIdle gets here only after finding a controller.
    if (!lockScreenIsUILocked() || !lockScreenViewController()->canRelockForAutoDimTimer())
        return;
    HTSAutolockTimerPostExternalChangeNotification(1);
    _lockFromIdleTimer();
}

// The idle clock's notifications

void HTBacklightController::_userEventsDidIdle()
{
    // The event is used up here even if the lock screen does not want to dim, so _didIdle does not
    // set a second lock timer over it.
    if (_lockScreenWantsUserEventNotifications()) {
        if (lockScreenViewController()->wantsScreenToAutoDim())
            _lockScreenDimTimerFired();
        return;
    }
    _didIdle();
}

// Dims now and locks nextLockDurationAfterDim_ seconds later. With 20, the lock comes 20 seconds
// after the dim; with 0, the dim is skipped and the timer has no delay; with a negative value such
// as -41, the screen dims and no lock timer is set.
void HTBacklightController::_didIdle()
{
    _dropAutoLockTimer();
    // Comparing with the dim level keeps idling from brightening a screen that is already darker
    // or off.
    if (nextLockDurationAfterDim_ != 0 && !HTProximityDetected() &&
        HTGetRequestedBacklightFactor() >= kIdleDimFactor) {
        animateBacklightToFactorDurationSourceCompletion(kIdleDimFactor, kIdleDimDuration, kHTBacklightChangeSourceIdleTimer,
                                                         nullptr);
        // The next reset reads this: activity within two seconds of the dim doubles the idle
        // period.
        lastTimeIdleCausedDim_ = FNClock::current().now().timeIntervalSinceReferenceDate;
    }
    if (nextLockDurationAfterDim_ < 0)
        return;
    std::weak_ptr<HTBacklightController> weakSelf = std::static_pointer_cast<HTBacklightController>(shared_from_this());
    autoLockTimer_ =
        FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(nextLockDurationAfterDim_, false, [weakSelf](FNTimer&) {
            if (auto self = weakSelf.lock())
                self->_autoLockTimerFired();
        });
}

void HTBacklightController::_autoLockTimerFired()
{
    _dropAutoLockTimer();
    // Before the workspace starts there is nothing to launch into.
    if (HTMainWorkspace::_instanceIfExists() && HTWorkspaceLaunchDemoApp())
        return;
    HTSAutolockTimerPostExternalChangeNotification(0);
    _lockFromIdleTimer();
}

void HTBacklightController::_lockFromIdleTimer()
{
    // With ramping, the UI locks when the fade ends. Without it, the backlight goes to 0 at once
    // and the lock follows in the same call.
    if (deviceSupportsBacklightRamping()) {
        _startFadeOutAnimationIfNecessary();
        return;
    }
    setBacklightFactorSource(0, kHTBacklightChangeSourceIdleTimer);
    lockUIFromIdleTimer();
}

void HTBacklightController::_startFadeOutAnimationIfNecessary()
{
    // If the requested factor is already 0, the completion runs immediately and the UI locks
    // without a fade.
    std::weak_ptr<HTBacklightController> weakSelf = std::static_pointer_cast<HTBacklightController>(shared_from_this());
    animateBacklightToFactorDurationSourceCompletion(
        0, idleFadeSettings()->backlightFadeDuration(), kHTBacklightChangeSourceIdleTimer, [weakSelf] {
            // A user event during the fade turned the screen on again: the device stays unlocked.
            auto self = weakSelf.lock();
            if (self && !self->screenIsOn())
                lockUIFromIdleTimer();
        });
}

void HTBacklightController::_userEventsDidUnIdle()
{
    resetIdleTimerAndUndim(true);
}

void HTBacklightController::_userEventOccurred()
{
    undimmedForBulletinSinceLastUserEvent_ = false;
    if (!_lockScreenWantsUserEventNotifications()) {
        resetIdleTimerAndUndim(true);
        return;
    }
    auto lockScreen = lockScreenViewController();
    if (!lockScreen->wantsScreenToAutoDim())
        return;
    // The timer moves only for an overlay or for a plug-in that supplies its own interval. With
    // neither, the lock screen's timer is left as it was set.
    if (lockScreen->isLockScreenPluginViewVisible() || notificationOrControlCenterIsVisible())
        _resetLockScreenIdleTimerWithDurationMode(kLockScreenIdleTimeWithOverlay, 2);
    else if (double interval = 0; HTUIPluginManager::sharedInstance()->overrideScreenDimInterval(&interval))
        _resetLockScreenIdleTimerWithDurationMode(interval, 2);
}

void HTBacklightController::_userEventPresenceExpired()
{
    // Away from the lock screen, expired presence does not dim anything; it only pushes the idle
    // timer out of reach and drops a pending lock.
    if (_lockScreenWantsUserEventNotifications())
        _userEventsDidIdle();
    else
        clearIdleTimer();
}

void HTBacklightController::_requestedUserEventOccurred()
{
    undimmedForBulletinSinceLastUserEvent_ = false;
    FNQueue::main()->async(
        [] { FNNotificationCenter::defaultCenter()->postNotificationName(HTUserEventOccurredNotification); });
}

void HTBacklightController::_startAllowingIdleTimer()
{
    // Has to come first: both resets below read this flag and would ask for no timer while it is
    // false.
    allowIdleTimerToBeReset_ = true;
    resetIdleTimerAndUndim(true);
    resetLockScreenIdleTimer();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTKeelsonIsReadyForHTToDoStuffNotification);
}
