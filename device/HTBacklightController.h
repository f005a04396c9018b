#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "managedconfig/MNProfileConnection.h"
#include "motion/MOPocketStateManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNCancellable;
class FNNotificationObservation;
class FNTimer;

// Idle time before the screen dims and before the user interface locks, in seconds; -1 is never.
// Set when the backlight controller is made and whenever the auto-lock settings change; read by
// the workspace too. Main thread.
inline float HTAutoDimTime = 40;
inline float HTAutoLockTime = 60;
// From the idle-timer defaults: stay lit while on external power; add call stacks to backlight logs.
inline bool HTDontDimOrLockWhileConnectedToPower = false;
inline bool HTBacklightLoggingEnabled = false;

// Sources of backlight changes, carried by every change and posted under HTBacklightChangeSourceKey.
inline constexpr unsigned kHTBacklightChangeSourceDefault = 0;
inline constexpr unsigned kHTBacklightChangeSourceSmartCover = 4;
inline constexpr unsigned kHTBacklightChangeSourceIdleTimer = 5;
inline constexpr unsigned kHTBacklightChangeSourceAurigaRelock = 8;
inline constexpr unsigned kHTBacklightChangeSourceBulletin = 10;
inline constexpr unsigned kHTBacklightChangeSourceProximity = 11;
inline constexpr unsigned kHTBacklightChangeSourceUnlockWithoutCommit = 12;
inline constexpr unsigned kHTBacklightChangeSourceLaunch = 13;
inline constexpr unsigned kHTBacklightChangeSourcePocketState = 14;
inline constexpr unsigned kHTBacklightChangeSourceUserSwitch = 15;

inline constexpr const char* HTBacklightChangeSourceKey = "HTBacklightChangeSourceKey";
inline constexpr const char* HTBacklightOldFactorKey = "HTBacklightOldFactorKey";
inline constexpr const char* HTBacklightNewFactorKey = "HTBacklightNewFactorKey";
inline constexpr const char* HTBacklightAboutToUndimNotification = "HTBacklightAboutToUndimNotification";
inline constexpr const char* HTBacklightLevelChangedNotification = "HTBacklightLevelChangedNotification";
inline constexpr const char* HTBacklightFadeFinishedNotification = "HTBacklightFadeFinishedNotification";
inline constexpr const char* HTBacklightWillTurnOnWhileUILockedNotification =
    "HTBacklightWillTurnOnWhileUILockedNotification";
inline constexpr const char* HTBacklightPreFadeBacklightActivationCompleteNotification =
    "HTBacklightPreFadeBacklightActivationCompleteNotification";
inline constexpr const char* HTBacklightResetLockScreenIdleTimerNotification =
    "HTBacklightResetLockScreenIdleTimerNotification";
inline constexpr const char* HTKeelsonIsReadyForHTToDoStuffNotification = "HTKeelsonIsReadyForHTToDoStuffNotification";
inline constexpr const char* HTUserEventOccurredNotification = "HTUserEventOccurredNotification";
// Posted by the application object when battery saver mode turns on or off.
inline constexpr const char* HTBatterySaverModeDidChangeNotification = "HTBatterySaverModeDidChangeNotification";

// Which pocket states hide the screen (in a pocket, face down on a table).
bool MOPocketStateManager_ht_isScreenObscuredInPocketState(int state);

// The single owner of the screen's backlight and of the idle model: it turns the screen on and
// off (at once or with a fade), dims it after a time without user input and locks the user
// interface a while later, runs the lock screen's own short idle timer, keeps the reasons that
// switch the idle timer off, and keeps the system from idle sleeping while the screen is lit.
// The idle clock runs in the event-routing server: the controller re-arms it with a duration and
// a mode and reacts to the server's user-event notifications. It follows the auto-lock settings
// as they change: the managed settings, the passcode policy and the shell's own idle keys. Main
// thread; made once at launch.
class HTBacklightController : public FNObject, public MOPocketStateDelegate {
public:
    HTBacklightController();
    ~HTBacklightController() override;

    static std::shared_ptr<HTBacklightController> sharedInstance();
    static std::shared_ptr<HTBacklightController> sharedInstanceIfExists();
    // Whether the backlight fades rather than switches; asked of the server once per process.
    static bool deviceSupportsBacklightRamping();
    static double defaultLockScreenDimInterval() { return 6.0; }
    static double defaultLockScreenDimIntervalWhenNotificationsPresent() { return 10.0; }

    bool isPendingScreenUnblankAfterLYCommit() const { return pendingScreenUnblankAfterLYCommit_; }
    // The requested factor is above 0 (false before any request).
    bool screenIsOn() const;
    const std::set<std::string>& idleTimerDisabledReasons() const { return idleTimerDisabledReasons_; }

    void resetIdleTimerAndUndim(bool undim);
    // Only the first bulletin until the next user event turns the screen on.
    void resetIdleTimerAndUndimForBulletin();
    // While any reason is present the idle timer is off: the screen neither dims nor locks. An
    // empty reason does nothing.
    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason);
    void clearIdleTimer();
    void resetLockScreenIdleTimer();
    void resetLockScreenIdleTimerWithDuration(double duration);
    void cancelLockScreenIdleTimer();

    void turnOnScreenFullyWithBacklightSource(unsigned source);
    void setBacklightFactorSource(float factor, unsigned source);
    void animateBacklightToFactorDurationSourceCompletion(float factor, double duration, unsigned source,
                                                          std::function<void()> completion);
    // An object near the sensor switches the backlight off half a second later; its leaving
    // cancels that and turns the screen on again.
    void setBacklightFactorToZeroForProx();
    void restoreBacklightFactorForProx();
    void setBacklightFactorPending(bool pending);
    // Sources 1, 2, 3, 4, 6, 8 and 13 always may; the others not while a spurious screen
    // undimming assertion is active.
    bool shouldTurnOnScreenForBacklightSource(unsigned source) const;
    // The fingerprint, battery-saver and pocket rules on a lock and dim duration pair.
    void adjustIdleLockDurationIdleDimDuration(double* inoutIdleLockDuration, double* inoutIdleDimDuration) const;
    // Recomputes HTAutoDimTime and HTAutoLockTime from the defaults and the managed settings.
    void autoLockPrefsChanged();
    void reloadDefaults();

    // Idle sleep is held off for the reason "backlight" while the screen is lit.
    void preventIdleSleep();
    void allowIdleSleep();
    // Only while the requested factor is exactly 0.
    void preventIdleSleepForNumberOfSeconds(float seconds);

    // MOPocketStateDelegate
    void pocketStateManagerDidUpdateState(MOPocketStateManager& manager, int state) override;

private:
    void _init();
    static std::string _callStackDescription();
    void _resetIdleTimerAndUndimSource(bool undim, unsigned source);
    void _undimFromSource(unsigned source);
    double _nextIdleTimeDuration() const;
    double _nextLockTimeDuration() const;
    bool _lockScreenWantsUserEventNotifications() const;
    bool _lockScreenIsActiveAlert() const;
    double _currentLockScreenIdleTimerInterval() const;
    void _resetLockScreenIdleTimerWithDurationMode(double duration, int mode);
    void _animateBacklightToFactorDurationSourceSilentlyCompletion(float factor, double duration, unsigned source,
                                                                  bool silently, std::function<void()> completion);
    void _performDeferredBacklightRampWorkWithInfo(bool sendWillTurnOnNotification, unsigned source);
    void _setBacklightFactorToZeroForProx();
    void _pocketStateChanged(int state);
    void _observeAutoLockSettings();
    // Off the main thread it moves itself there without waiting.
    void _autoLockSettingsDidChange(bool synchronizeFirst);

    // Idle clock.
    void _userEventsDidIdle();
    void _didIdle();
    void _autoLockTimerFired();
    void _lockScreenDimTimerFired();
    void _startFadeOutAnimationIfNecessary();
    void _lockFromIdleTimer();
    void _userEventsDidUnIdle();
    void _userEventOccurred();
    void _userEventPresenceExpired();
    void _requestedUserEventOccurred();
    void _startAllowingIdleTimer();
    void _dropAutoLockTimer();

    double minimumLockIdleTime_ = 0;
    std::shared_ptr<FNTimer> autoLockTimer_;
    double lastTimeIdleCausedDim_ = 0;
    double nextLockDurationAfterDim_ = 0;
    bool disableAutoDimming_ = false;
    std::set<std::string> idleTimerDisabledReasons_;
    std::shared_ptr<MOPocketStateManager> pocketStateManager_;
    int pocketStateType_ = 0;
    bool pendingScreenUnblankAfterLYCommit_ = false;
    bool undimmedForBulletinSinceLastUserEvent_ = false;
    bool allowIdleTimerToBeReset_ = false;
    std::shared_ptr<FNCancellable> proximityZeroRequest_;
    std::shared_ptr<FNCancellable> allowIdleSleepRequest_;
    std::vector<int> notifyTokens_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::shared_ptr<FNNotificationObservation> idleKeysObservation_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTBacklightController", [this](FNHoldReport& report) { report.addEach("idle timer disabled", idleTimerDisabledReasons_); });
};
