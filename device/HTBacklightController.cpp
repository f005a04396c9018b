/*
 * Owns the backlight level and the idle timing that drives it. Settings, power, calls, alerts and
 * pocket state are boiled down to a dim time and a lock time; the HID timer gets the first event,
 * and the remainder is kept in nextLockDurationAfterDim_ for the idle handler. Backlight changes
 * funnel into one animation method, which also updates the HID lock state, posts notifications and
 * holds or releases idle sleep. HTAutoDimTime and HTAutoLockTime are shared globals in which a
 * negative value means off. Callbacks hold the controller weakly and run their work on the main
 * queue.
 */
#include "device/HTBacklightController.h"

#include "car/HTAurigaScreenManager.h"
#include "lockscreen/HTScreenFadeAnimationController.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlert.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "core/HTSetupManager.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTPowerNotifications.h"
#include "device/HTSpuriousScreenUndimmingAssertion.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNThread.h"
#include "foundation/FNTimer.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWCommon.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSDisplayBrightness.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "managedconfig/MNProfileConnection.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "keelson/KLSDisplayServices.h"
#include "lockscreen/HTDeviceLockController.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// Asks for the telephony manager without creating it; with none, the answer is false and dimming
// and locking go on as usual.
bool inEmergencyCallbackMode()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->isInEmergencyCallbackMode();
}

bool inCallUsingSpeakerOrReceiver()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->inCallUsingSpeakerOrReceiver();
}

bool nowPlayingAppIsPlaying()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && shell->isNowPlayingAppPlaying();
}

bool batterySaverModeIsActive()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && shell->isBatterySaverModeActive();
}

// The device has a fingerprint sensor, a passcode is set and fingerprint unlock is on.
bool fingerprintUnlockIsAllowedAndEnabled()
{
    auto deviceLock = HTDeviceLockController::sharedController();
    return DQCopyDeviceDescription()["Hardware"]["FingerprintSensor"].boolValue() && deviceLock->hasPasscodeSet() &&
           deviceLock->isFingerprintUnlockEnabled();
}

} // namespace

namespace {

// Preventing and allowing sleep must use the same reason, or the hold taken by one would not be
// released by the other.
constexpr const char* kIdleSleepReason = "backlight";
// An undim this soon after an idle dim doubles the next idle period.
constexpr double kDimUndoneWindow = 2.0;
// Sources that may always turn the screen on (1, 2, 3, 4, 6, 8 and 13).
constexpr unsigned kAlwaysAllowedSources = 0x215e;

std::shared_ptr<HTBacklightController>& sharedBacklightController()
{
    // Never destroyed: it lives until the process ends, its timers with it.
    static auto* controller = new std::shared_ptr<HTBacklightController>;
    return *controller;
}

// The slot is emptied before the old controller is handed over, so the next sharedInstance call
// builds a new one.
const FNProcessStateReset kResetSharedBacklightController([] {
    FNProcessState::retire(std::exchange(sharedBacklightController(), nullptr));
});

// Both defaults keep the dim 20 seconds ahead of the lock: 280 before 300 on a tablet, 40 before
// 60 elsewhere. autoLockPrefsChanged uses the same gap for lock times above 30 seconds.
float deviceDefaultDimTime()
{
    return HTPlatformController::sharedInstance()->deviceClass() == "tablet" ? 280 : 40;
}

float deviceDefaultLockTime()
{
    return HTPlatformController::sharedInstance()->deviceClass() == "tablet" ? 300 : 60;
}

double absoluteNow()
{
    return FNClock::current().now().timeIntervalSinceReferenceDate;
}

FNValue sourceInfo(unsigned source)
{
    return FNValue::dictionary({{HTBacklightChangeSourceKey, source}});
}

void postInProcess(const char* name, FNValue userInfo = FNValue())
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, std::move(userInfo));
}

bool isLockScreenUILocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

} // namespace

bool MOPocketStateManager_ht_isScreenObscuredInPocketState(int state)
{
    return state == kMOPocketStateInPocket || state == kMOPocketStateFaceDown;
}

HTBacklightController::HTBacklightController() = default;

HTBacklightController::~HTBacklightController()
{
    // The registrations, the lock timer and the two delayed requests would otherwise outlive the
    // controller. Their callbacks would find the weak pointer empty, but they would still be
    // scheduled.
    auto center = FCNotifyCenter::sharedInstance();
    for (int token : notifyTokens_)
        center->cancel(token);
    _dropAutoLockTimer();
    if (proximityZeroRequest_)
        proximityZeroRequest_->cancel();
    if (allowIdleSleepRequest_)
        allowIdleSleepRequest_->cancel();
}

std::shared_ptr<HTBacklightController> HTBacklightController::sharedInstance()
{
    auto& controller = sharedBacklightController();
    if (!controller) {
        // The slot is filled before _init runs, so a nested call during setup gets this same
        // object and does not build a second one. _init is separate from the constructor because
        // shared_from_this works only once a shared_ptr owns the object.
        controller = std::make_shared<HTBacklightController>();
        controller->_init();
    }
    return controller;
}

// Can return null; unlike sharedInstance, it does not create the controller.
std::shared_ptr<HTBacklightController> HTBacklightController::sharedInstanceIfExists()
{
    return sharedBacklightController();
}

bool HTBacklightController::deviceSupportsBacklightRamping()
{
    // Architecture version 0 means no ramping. The answer decides whether an idle lock fades out
    // and how the screen is lit during a lock screen fade-in.
    static FNProcessFact<bool> ramping([] { return KLSHIDServicesGetDeviceBacklightArchitectureVersion() != 0; });
    return ramping.get();
}

void HTBacklightController::_init()
{
    // Starting values only, so the globals hold usable times until autoLockPrefsChanged works out
    // the real ones.
    HTAutoDimTime = deviceDefaultDimTime();
    HTAutoLockTime = deviceDefaultLockTime();
    minimumLockIdleTime_ = HTDefaults::localDefaults()->idleTimerDefaults()->minimumLockscreenIdleTime();
    pocketStateType_ = 0;
    std::weak_ptr<HTBacklightController> weakSelf = std::static_pointer_cast<HTBacklightController>(shared_from_this());
    if (MOPocketStateManager::isPocketStateAvailable()) {
        pocketStateManager_ = std::make_shared<MOPocketStateManager>();
        pocketStateManager_->setDelegate(std::static_pointer_cast<HTBacklightController>(shared_from_this()));
    }

    const std::pair<const std::string*, void (HTBacklightController::*)()> serverNotifications[] = {
        {&kKLSHIDServicesUserEventIdled, &HTBacklightController::_userEventsDidIdle},
        {&kKLSHIDServicesUserEventUnIdled, &HTBacklightController::_userEventsDidUnIdle},
        {&kKLSHIDServicesUserEventPresent, &HTBacklightController::_userEventOccurred},
        {&kKLSHIDServicesUserEventPresenceExpired, &HTBacklightController::_userEventPresenceExpired},
        {&kKLSHIDServicesUserEventOccurred, &HTBacklightController::_requestedUserEventOccurred},
        {&kKLSHIDServicesSafeToSetIdleTimerNotification, &HTBacklightController::_startAllowingIdleTimer},
    };
    auto center = FCNotifyCenter::sharedInstance();
    for (const auto& [name, handler] : serverNotifications) {
        // The handler is copied into the capture by name because a structured binding cannot be
        // captured directly before C++20.
        auto token = center->registerDispatch(*name, FNQueue::main(), [weakSelf, handler = handler](int) {
            if (auto self = weakSelf.lock())
                ((*self).*handler)();
        });
        // Only registrations that succeeded are kept, since the destructor cancels every token in
        // the list.
        if (token)
            notifyTokens_.push_back(*token);
    }

    auto notifications = FNNotificationCenter::defaultCenter();
    notifications->addObserverForName(weakSelf, HTHIDDeferredScreenUnblankCompletedNotification, nullptr, nullptr,
                                      [weakSelf](const auto&) {
                                          // Until this arrives, a wake from the locked state
                                          // blocks undimming by idle timer resets; see
                                          // turnOnScreenFullyWithBacklightSource.
                                          if (auto self = weakSelf.lock())
                                              self->pendingScreenUnblankAfterLYCommit_ = false;
                                      });
    notifications->addObserverForName(weakSelf, HTBatterySaverModeDidChangeNotification, nullptr, nullptr,
                                      [weakSelf](const auto&) {
                                          // Battery saver shortens the times, so they are worked
                                          // out again, but a change of mode is no reason to light
                                          // the screen.
                                          if (auto self = weakSelf.lock())
                                              self->resetIdleTimerAndUndim(false);
                                      });
    _observeAutoLockSettings();
    reloadDefaults();
    // If this is false, no idle time is handed out until _startAllowingIdleTimer sets it.
    allowIdleTimerToBeReset_ = KLSHIDServicesSafeToResetIdleTimer();
}

void HTBacklightController::_observeAutoLockSettings()
{
    auto self = std::static_pointer_cast<HTBacklightController>(shared_from_this());
    std::weak_ptr<HTBacklightController> weakSelf = self;
    FNNotificationCenter::defaultCenter()->addObserverForName(weakSelf, MNEffectiveSettingsChangedNotification, nullptr,
                                                              nullptr, [weakSelf](const auto&) {
                                                                  if (auto self = weakSelf.lock())
                                                                      self->_autoLockSettingsDidChange(false);
                                                              });
    // The shell's own keys for the idle times, however they change (settings, another process).
    idleKeysObservation_ = HTDefaults::localDefaults()->store()->observeKeys(
        {"HTAutoDimTime", "HTDontDimOrLockOnAC"}, FNQueue::main(), [weakSelf](const std::string&, const FNValue&) {
            if (auto self = weakSelf.lock())
                self->autoLockPrefsChanged();
        });
}

void HTBacklightController::_autoLockSettingsDidChange(bool synchronizeFirst)
{
    // The globals and timers are touched on the main queue only, so a call from elsewhere is
    // posted there again with the same argument and returns before the work is done.
    if (!FNQueue::main()->isCurrent()) {
        std::weak_ptr<HTBacklightController> weakSelf =
            std::static_pointer_cast<HTBacklightController>(shared_from_this());
        FNQueue::main()->async([weakSelf, synchronizeFirst] {
            if (auto self = weakSelf.lock())
                self->_autoLockSettingsDidChange(synchronizeFirst);
        });
        return;
    }
    if (synchronizeFirst)
        HTDefaults::localDefaults()->synchronizeDefaults();
    autoLockPrefsChanged();
}

// Each frame starts with a line break, so the trace begins below the log message. It is built only
// when backlight logging is on.
std::string HTBacklightController::_callStackDescription()
{
    std::string text;
    for (const std::string& frame : FNThreadCallStackSymbols())
        text += "\n" + frame;
    return text;
}

bool HTBacklightController::screenIsOn() const
{
    // Goes by the requested factor, not the measured one. A screen dimmed to 0.05 is on; 0 and the
    // -1 of an unset request both count as off.
    return GWFloatGreaterThanFloat(HTGetRequestedBacklightFactor(), 0);
}

// Settings

void HTBacklightController::reloadDefaults()
{
    HTBacklightLoggingEnabled = HTDefaults::localDefaults()->idleTimerDefaults()->isBacklightLoggingEnabled();
}

// Works out both global times from the settings, then restarts the idle timers with them. A lock
// time of 60 gives a dim at 40, and a lock time of 30 gives a dim at 20. If locking is turned off,
// both become -1.
void HTBacklightController::autoLockPrefsChanged()
{
    auto local = HTDefaults::localDefaults();
    auto idleTimer = local->idleTimerDefaults();
    disableAutoDimming_ = idleTimer->disableAutoDim();
    HTDontDimOrLockWhileConnectedToPower = idleTimer->dontDimOrLockWhileConnectedToPower();

    const float defaultLock = deviceDefaultLockTime();
    const float defaultDim = deviceDefaultDimTime();
    if (local->securityDefaults()->dontLockEver()) {
        HTAutoLockTime = -1;
        HTAutoDimTime = -1;
    } else {
        const FNValue managed =
            MNProfileConnection::sharedConnection()->effectiveValueForSetting(MNFeatureAutoLockTime);
        // A missing or non-numeric managed setting falls back to the device default. Up to 3600
        // seconds the value is taken as it is; anything longer is treated as no auto-lock at all.
        if (!managed.isNumber()) {
            HTAutoLockTime = defaultLock;
        } else if (const float seconds = static_cast<float>(managed.doubleValue()); seconds <= 3600) {
            HTAutoLockTime = seconds;
        } else {
            HTAutoLockTime = -1;
            HTAutoDimTime = -1;
        }
    }
    if (PWApplication::isRunningInStoreDemoMode())
        HTAutoDimTime = HTAutoLockTime;
    else if (HTAutoLockTime > 0)
        HTAutoDimTime = HTAutoLockTime <= 30 ? HTAutoLockTime * 2 / 3 : HTAutoLockTime - 20;
    // Catches times that cannot work together. A managed value of 0 ends here and brings back both
    // defaults, while the pair -1 and -1 passes, because neither is 0 and they are equal.
    if (HTAutoDimTime == 0 || HTAutoLockTime == 0 || HTAutoLockTime < HTAutoDimTime) {
        HTAutoLockTime = defaultLock;
        HTAutoDimTime = defaultDim;
    }
    resetIdleTimerAndUndim(true);
    resetLockScreenIdleTimer();
}

// Durations

double HTBacklightController::_nextIdleTimeDuration() const
{
    // A result of -1 means the screen must not dim. The caller then turns the HID timer off
    // altogether, so no idle lock follows either.
    if (HTAutoDimTime < 0) {
        FNLog("Not dimming: auto-dim is off");
        return -1;
    }
    if (inEmergencyCallbackMode()) {
        FNLog("Not dimming: in emergency callback mode");
        return -1;
    }
    if (HTDontDimOrLockWhileConnectedToPower && HTUIController::isOnAC()) {
        FNLog("Not dimming: connected to power");
        return -1;
    }
    if (!idleTimerDisabledReasons_.empty()) {
        FNLog("Not dimming: the idle timer is disabled");
        return -1;
    }
    if (!allowIdleTimerToBeReset_) {
        FNLog("Not dimming: the idle timer may not be set yet");
        return -1;
    }
    // A workspace value of about zero means it has no wish of its own, and the global time
    // applies. A negative value goes through and stops the dimming.
    const double duration = HTWorkspaceAutoDimTime();
    return std::fabs(duration) < FLT_EPSILON ? HTAutoDimTime : duration;
}

// A result of -1 blocks only the lock: the screen still dims on time, because the caller leaves a
// negative gap that sets no lock timer.
double HTBacklightController::_nextLockTimeDuration() const
{
    if (HTAutoLockTime < 0) {
        FNLog("Not locking: auto-lock is off");
        return -1;
    }
    // External power alone is not enough: media must be playing or the setting must be on. An
    // attached Auriga screen cancels the exception, so the device locks as usual.
    if (HTUIController::isOnAC() && (nowPlayingAppIsPlaying() || HTDontDimOrLockWhileConnectedToPower) &&
        !HTAurigaScreenManager::aurigaScreenIsAttached()) {
        FNLog("Not locking: connected to power");
        return -1;
    }
    if (auto alerts = HTAlertItemsController::sharedInstanceIfExists(); alerts && alerts->dontLockOverAlertItems()) {
        FNLog("Not locking: an alert item is showing");
        return -1;
    }
    if (inEmergencyCallbackMode()) {
        FNLog("Not locking: in emergency callback mode");
        return -1;
    }
    if (inCallUsingSpeakerOrReceiver() || HTConferenceManager::sharedInstance()->activeVistelCallExists()) {
        FNLog("Not locking: in a call");
        return -1;
    }
    // During setup only the in-call screen holds off the lock; other alerts leave it in place.
    if (HTSetupManager::sharedInstance()->isInSetupMode()) {
        auto alert = HTWorkspaceActiveAlert();
        if (alert && alert->matchesInCallUIService()) {
            FNLog("Not locking: the in-call screen shows during setup");
            return -1;
        }
    }
    const double duration = HTWorkspaceAutoLockTime();
    return std::fabs(duration) < FLT_EPSILON ? HTAutoLockTime : duration;
}

// Shortens the two times for the current situation and keeps the dim ahead of the lock. The lock
// time must not be 0 on entry, which is why the caller replaces a zero first. A negative lock time
// leaves both values as they are.
void HTBacklightController::adjustIdleLockDurationIdleDimDuration(double* inoutIdleLockDuration,
                                                                  double* inoutIdleDimDuration) const
{
    FN_PARAMETER_ASSERT(inoutIdleLockDuration);
    FN_PARAMETER_ASSERT(inoutIdleDimDuration);
    FN_PARAMETER_ASSERT(*inoutIdleLockDuration != 0);
    double& lock = *inoutIdleLockDuration;
    double& dim = *inoutIdleDimDuration;
    if (lock < 0)
        return;
    // Halves the wait but keeps at least 30 seconds: 300 becomes 150, and 60 becomes 30.
    if (HTWorkspaceIsShowingHomeScreen() && fingerprintUnlockIsAllowedAndEnabled())
        lock = std::max(lock / 2, 30.0);
    if (batterySaverModeIsActive()) {
        // Starting from a lock at 60 and a dim at 40, the lock becomes 30 and the dim 20. When
        // fewer than 10 seconds would be left before the dim, two thirds of the lock time is used:
        // a lock at 15 dims at 10.
        lock = std::min(lock, 30.0);
        if (dim > lock - 10)
            dim = lock - 10 >= 10 ? lock - 10 : lock * 2 / 3;
        return;
    }
    // Face down, a lock at 60 becomes 15, and the dim below then lands at 10. Battery saver
    // returns earlier, so the two cuts do not add up.
    if (pocketStateType_ == kMOPocketStateFaceDown)
        lock = lock / 4;
    if (dim >= 0)
        dim = lock <= 30 ? lock * 2 / 3 : lock - 20;
}

// Resetting the idle timer

void HTBacklightController::resetIdleTimerAndUndim(bool undim)
{
    _resetIdleTimerAndUndimSource(undim, kHTBacklightChangeSourceDefault);
}

void HTBacklightController::resetIdleTimerAndUndimForBulletin()
{
    _resetIdleTimerAndUndimSource(true, kHTBacklightChangeSourceBulletin);
}

void HTBacklightController::_resetIdleTimerAndUndimSource(bool undim, unsigned source)
{
    // After one bulletin has lit the screen, further ones change nothing until the flag is
    // cleared, so a stream of them cannot keep the device awake.
    if (source == kHTBacklightChangeSourceBulletin && undimmedForBulletinSinceLastUserEvent_)
        return;
    undimmedForBulletinSinceLastUserEvent_ = false;
    // Dropped before the early returns below, so a lock waiting from the last dim is cancelled
    // even when no new time is set.
    _dropAutoLockTimer();
    if (disableAutoDimming_)
        return;
    const bool pendingUnblank = pendingScreenUnblankAfterLYCommit_;
    const bool objectNear = HTProximityDetected();
    // The lock screen runs its own timer. Proximity is let through because the screen it blanked
    // has to be lit again even there.
    if (source != kHTBacklightChangeSourceProximity && _lockScreenWantsUserEventNotifications())
        return;
    auto lockManager = HTLockScreenManager::sharedInstanceIfExists();
    // With the screen already dark and a lock on its way, undimming would light the screen just
    // before it locks.
    const bool waitingToLock = !screenIsOn() && lockManager && lockManager->isWaitingToLockUI();
    const bool eligible = undim && !pendingUnblank;

    if (!objectNear && eligible && !waitingToLock && !HTScreenFadeAnimationController::sharedInstance()->isFadeOutAnimationInProgress()) {
        // The flag was cleared a few lines up and is set again only for a bulletin that gets this
        // far. The HID layer is asked to report the next user event, whose handler clears it.
        if (source == kHTBacklightChangeSourceBulletin) {
            undimmedForBulletinSinceLastUserEvent_ = true;
            KLSHIDServicesNotifyOnNextUserEvent();
        }
        if (shouldTurnOnScreenForBacklightSource(source)) {
            _undimFromSource(source);
        } else {
            // A source held back by an assertion may still brighten a lit screen, such as one
            // dimmed to 0.05, but may not wake a dark one. A request of -1 gives no level, so the
            // HID layer is asked for the real one.
            const float requested = HTGetRequestedBacklightFactor();
            const float lit = requested == -1 ? KLSHIDServicesGetBacklightFactor() : requested;
            if (lit > 0)
                _undimFromSource(source);
        }
    }

    double lock = _nextLockTimeDuration();
    double dim = _nextIdleTimeDuration();
    if (objectNear) {
        FNLog("setting the nextLockDuration to -1 because there's an object in proximity");
        lock = -1;
    }
    // Someone who undoes a dim at once is probably still reading, so the next wait is longer: 40
    // and 60 become 80 and 120. The adjustment below then moves the dim to 100, which is 20
    // seconds before the lock. A lock of -1 is not doubled and stays off.
    if (eligible && absoluteNow() - lastTimeIdleCausedDim_ < kDimUndoneWindow) {
        dim *= 2;
        if (lock > 0)
            lock *= 2;
    }
    // Returning here leaves nextLockDurationAfterDim_ at its old value, which does not matter
    // while the idle timer is off.
    if (dim < 0) {
        FNLog("disabling idle timer");
        KLSHIDServicesResetUserEventTimer(static_cast<float>(dim), 0);
        return;
    }
    if (lock == 0) {
        FNLog("Tried to set an autolock duration of 0, default time: %f", HTAutoLockTime);
        // A zero default too would make a zero lock again; the device's own default is the last word.
        lock = HTAutoLockTime != 0 ? HTAutoLockTime : deviceDefaultLockTime();
    }
    adjustIdleLockDurationIdleDimDuration(&lock, &dim);
    double duration;
    if (lock > 0 && lock < dim) {
        nextLockDurationAfterDim_ = 0;
        duration = lock;
    } else {
        // With a lock at 60 and a dim at 40, the HID timer gets 40 and the remaining 20 wait for
        // _didIdle. With a lock of -1 the result is -41, which _didIdle reads as dim without
        // locking.
        nextLockDurationAfterDim_ = lock - dim;
        duration = dim;
    }
    FNLog("Setting next idle duration (source:%ld) to: %f%@ lockAfterDim: %f", static_cast<long>(source), duration,
          eligible ? "" : " retroactively", nextLockDurationAfterDim_);
    KLSHIDServicesResetUserEventTimer(static_cast<float>(duration), eligible ? 2 : 3);
}

void HTBacklightController::_undimFromSource(unsigned source)
{
    // Observers hear of the undim before the level changes. The delayed proximity blanking is
    // cancelled too, or it could darken the screen just after it was lit.
    postInProcess(HTBacklightAboutToUndimNotification, sourceInfo(source));
    if (proximityZeroRequest_)
        proximityZeroRequest_->cancel();
    setBacklightFactorSource(1.0f, source);
}

bool HTBacklightController::shouldTurnOnScreenForBacklightSource(unsigned source) const
{
    // The limit of 13 keeps the shift within the mask. Source 6 finds its bit set and passes;
    // source 5 finds a 0 and depends on the assertions below.
    if (source <= 13 && ((kAlwaysAllowedSources >> source) & 1))
        return true;
    if (!HTSpuriousScreenUndimmingAssertion::isAnyActive())
        return true;
    FNLog("Should not turn the screen on due to outstanding spurious screen undimming assertions");
    return false;
}

// Reasons form a set, not a count: adding one twice has no further effect, and a single removal
// clears it. The timer goes back on only when the set is empty. An empty reason is ignored.
void HTBacklightController::setIdleTimerDisabledForReason(bool disabled, const std::string& reason)
{
    if (reason.empty())
        return;
    // Disabling also undims, so a screen that has already dimmed does not stay that way. Enabling
    // only works out the times again.
    if (disabled && idleTimerDisabledReasons_.insert(reason).second)
        resetIdleTimerAndUndim(true);
    else if (!disabled && idleTimerDisabledReasons_.erase(reason))
        resetIdleTimerAndUndim(false);
    FNLog("%@ idle timer for reason: %@", disabled ? "Disabling" : "Enabling", reason);
    resetLockScreenIdleTimer();
}

void HTBacklightController::clearIdleTimer()
{
    _dropAutoLockTimer();
    // The largest float puts the next idle event out of reach. Any later reset replaces it.
    KLSHIDServicesResetUserEventTimer(FLT_MAX, 1);
}

void HTBacklightController::_dropAutoLockTimer()
{
    // The field is emptied before the timer is invalidated, so calling this with no timer, or from
    // the timer's own callback, does no harm.
    if (auto timer = std::exchange(autoLockTimer_, nullptr))
        timer->invalidate();
}

// The backlight

void HTBacklightController::turnOnScreenFullyWithBacklightSource(unsigned source)
{
    const bool locked = isLockScreenUILocked();
    const bool wakingLocked = locked && !screenIsOn();
    // Set only when waking a dark, locked screen. While it is true, idle timer resets do not
    // undim, and the notice of the completed unblank clears it.
    if (wakingLocked)
        pendingScreenUnblankAfterLYCommit_ = source != kHTBacklightChangeSourceUnlockWithoutCommit;
    if (locked && HTScreenFadeAnimationController::sharedInstance()->isFadeInAnimationInProgress()) {
        if (screenIsOn())
            return;
        // The fade-in raises the backlight; this only unblanks and tells who asked.
        const bool ramping = deviceSupportsBacklightRamping();
        std::weak_ptr<HTBacklightController> weakSelf =
            std::static_pointer_cast<HTBacklightController>(shared_from_this());
        // With ramping, 0.01 is just enough to unblank, and the change is silent because the fade
        // does the rest. Without ramping, the level goes straight to 1 and the follow-up waits
        // 0.05 seconds.
        _animateBacklightToFactorDurationSourceSilentlyCompletion(
            ramping ? 0.01f : 1.0f, 0, source, ramping, [weakSelf, wakingLocked, source, ramping] {
                FNQueue::main()->asyncAfter(ramping ? 0 : 0.05, [weakSelf, wakingLocked, source] {
                    if (auto self = weakSelf.lock())
                        self->_performDeferredBacklightRampWorkWithInfo(wakingLocked, source);
                });
            });
        return;
    }
    // Here observers hear of the wake before the light comes on; in the fade-in path above, the
    // same notice follows the unblanking.
    if (wakingLocked)
        postInProcess(HTBacklightWillTurnOnWhileUILockedNotification, sourceInfo(source));
    setBacklightFactorSource(1.0f, source);
}

void HTBacklightController::_performDeferredBacklightRampWorkWithInfo(bool sendWillTurnOnNotification,
                                                                      unsigned source)
{
    postInProcess(HTBacklightPreFadeBacklightActivationCompleteNotification);
    if (sendWillTurnOnNotification)
        postInProcess(HTBacklightWillTurnOnWhileUILockedNotification, sourceInfo(source));
}

void HTBacklightController::setBacklightFactorSource(float factor, unsigned source)
{
    animateBacklightToFactorDurationSourceCompletion(factor, 0, source, nullptr);
}

void HTBacklightController::animateBacklightToFactorDurationSourceCompletion(float factor, double duration,
                                                                             unsigned source,
                                                                             std::function<void()> completion)
{
    _animateBacklightToFactorDurationSourceSilentlyCompletion(factor, duration, source, false, std::move(completion));
}

// The one place where the level is changed. The old factor is read first, because the request
// replaces it and the notification needs both.
void HTBacklightController::_animateBacklightToFactorDurationSourceSilentlyCompletion(float factor, double duration,
                                                                                      unsigned source, bool silently,
                                                                                      std::function<void()> completion)
{
    const float old = HTGetRequestedBacklightFactor();
    // Nothing to animate: the completion still runs, before this call returns, but no notification
    // is posted. A lit screen clears the HID lock state even so.
    if (old == factor) {
        if (factor > 0)
            HTSetHIDUILockedState(false);
        if (completion)
            completion();
        return;
    }
    FNLogDebug("Animating backlight to factor %.2f with duration %.2f source:%ld", factor, duration,
          static_cast<long>(source));
    if (HTBacklightLoggingEnabled)
        FNLog("animateBacklightToFactor bt: %@", _callStackDescription());

    std::weak_ptr<HTBacklightController> weakSelf = std::static_pointer_cast<HTBacklightController>(shared_from_this());
    HTSetBacklightFactorWithFadeDuration(factor, duration, silently, [weakSelf, factor, source, completion] {
        auto self = weakSelf.lock();
        // The screen may have been lit again during the fade, so the end of a fade to black is
        // announced only if it is still off. The caller's completion runs either way, even if the
        // controller is gone.
        if (self && std::fabs(factor) < FLT_EPSILON && !self->screenIsOn())
            postInProcess(HTBacklightFadeFinishedNotification, sourceInfo(source));
        if (completion)
            completion();
    });
    // 0.01 counts as locked only for proximity, where it stands in for 0 on a tethered display.
    // The same level used to start a wake leaves input unlocked.
    HTSetHIDUILockedState(factor <= 0 || (factor == 0.01f && source == kHTBacklightChangeSourceProximity));
    if (!silently)
        postInProcess(HTBacklightLevelChangedNotification,
                      FNValue::dictionary({{HTBacklightChangeSourceKey, source},
                                           {HTBacklightOldFactorKey, old},
                                           {HTBacklightNewFactorKey, factor}}));
    // Blanking for proximity is temporary, so it leaves the brightness and the idle sleep hold
    // alone.
    if (source == kHTBacklightChangeSourceProximity)
        return;
    if (factor <= 0) {
        KLSDisplayBrightnessRestoreSystemBrightness();
        // Has to follow the factor change above, because the hold is taken only when the requested
        // factor is 0.
        preventIdleSleepForNumberOfSeconds(1.0f);
    } else {
        preventIdleSleep();
    }
}

void HTBacklightController::setBacklightFactorPending(bool pending)
{
    HTSetBacklightFactorPending(pending);
}

// Proximity

void HTBacklightController::setBacklightFactorToZeroForProx()
{
    // No dim or lock should come while something covers the screen. The half-second wait lets a
    // brief pass of the hand go by: restoring within that time cancels the blanking.
    clearIdleTimer();
    if (proximityZeroRequest_)
        proximityZeroRequest_->cancel();
    std::weak_ptr<HTBacklightController> weakSelf = std::static_pointer_cast<HTBacklightController>(shared_from_this());
    proximityZeroRequest_ = FNQueue::main()->asyncAfter(0.5, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->_setBacklightFactorToZeroForProx();
    });
}

void HTBacklightController::_setBacklightFactorToZeroForProx()
{
    proximityZeroRequest_ = nullptr;
    // A tethered display is kept at 0.01 instead of being switched off completely.
    setBacklightFactorSource(KLSDisplayServicesDisplayIsTethered() ? 0.01f : 0.0f, kHTBacklightChangeSourceProximity);
}

void HTBacklightController::restoreBacklightFactorForProx()
{
    if (proximityZeroRequest_)
        proximityZeroRequest_->cancel();
    proximityZeroRequest_ = nullptr;
    // The proximity source matters here: it is the one that gets past the lock screen's early
    // return when the times are reset.
    _resetIdleTimerAndUndimSource(true, kHTBacklightChangeSourceProximity);
}

// Idle sleep

void HTBacklightController::preventIdleSleep()
{
    // A delayed release left over from an earlier blanking would otherwise end this new hold too
    // soon.
    if (auto pending = std::exchange(allowIdleSleepRequest_, nullptr))
        pending->cancel();
    HTWorkspaceSetPreventIdleSleepForReason(true, kIdleSleepReason);
}

void HTBacklightController::allowIdleSleep()
{
    if (auto pending = std::exchange(allowIdleSleepRequest_, nullptr))
        pending->cancel();
    HTWorkspaceSetPreventIdleSleepForReason(false, kIdleSleepReason);
}

void HTBacklightController::preventIdleSleepForNumberOfSeconds(float seconds)
{
    // A lit screen already has an open-ended hold, and a timed release would end it while the
    // screen is on.
    if (HTGetRequestedBacklightFactor() != 0)
        return;
    // Cancels an earlier delayed release first, so repeated calls restart the wait and only the
    // last release takes effect.
    preventIdleSleep();
    std::weak_ptr<HTBacklightController> weakSelf = std::static_pointer_cast<HTBacklightController>(shared_from_this());
    allowIdleSleepRequest_ = FNQueue::main()->asyncAfter(seconds, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->allowIdleSleep();
    });
}

// Pocket state

void HTBacklightController::pocketStateManagerDidUpdateState(MOPocketStateManager&, int state)
{
    std::weak_ptr<HTBacklightController> weakSelf = std::static_pointer_cast<HTBacklightController>(shared_from_this());
    // The state is handed to the main queue, where the other users of the pocket state and timers
    // run.
    FNQueue::main()->async([weakSelf, state] {
        if (auto self = weakSelf.lock())
            self->_pocketStateChanged(state);
    });
}

void HTBacklightController::_pocketStateChanged(int state)
{
    if (state == pocketStateType_)
        return;
    // Stored before the lock screen can take over, because the face-down cut in the lock time
    // reads this field at every reset.
    const int previous = std::exchange(pocketStateType_, state);
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (lockScreen && lockScreen->shouldHandlePocketStateChanges())
        return;
    const bool obscured = MOPocketStateManager_ht_isScreenObscuredInPocketState(state);
    // Only a change between covered and uncovered resets the timer. Uncovering also undims;
    // covering just works out the times again. Going from pocket to face down counts as no change,
    // so the shorter lock time waits for the next reset.
    if (obscured != MOPocketStateManager_ht_isScreenObscuredInPocketState(previous))
        _resetIdleTimerAndUndimSource(!obscured, kHTBacklightChangeSourcePocketState);
}
