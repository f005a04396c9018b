#pragma once

#include "alerts/HTAlert.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "lockscreen/HTPasscodeEntryAlertViewController.h"
#include "lockscreen/HTPaycardPrearmTrigger.h"
#include "payments/PYPaymentService.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HTDisableUnlockAssertion;
class HTLockScreenViewController;
class HTLoginAppContainerViewController;

class HTLockScreenDisableAssertion;
class HTPasscodeLockDisableAssertion;
class FNNotificationObservation;

// Lock options.
inline constexpr const char* HTUILockOptionsAfterCallKey = "HTUILockOptionsAfterCallKey";
inline constexpr const char* HTUILockOptionsAnimateLockScreenActivationKey = "HTUILockOptionsAnimateLockScreenActivationKey";
inline constexpr const char* HTUILockOptionsAnimateLockScreenActivationShouldDimKey =
    "HTUILockOptionsAnimateLockScreenActivationShouldDimKey";
inline constexpr const char* HTUILockOptionsForceLockKey = "HTUILockOptionsForceLockKey";
inline constexpr const char* HTUILockOptionsLockAutomaticallyKey = "HTUILockOptionsLockAutomaticallyKey";
inline constexpr const char* HTUILockOptionsUseScreenOffModeKey = "HTUILockOptionsUseScreenOffModeKey";
// Unlock options.
inline constexpr const char* HTUIUnlockOptionsTurnOnScreenFirstKey = "HTUIUnlockOptionsTurnOnScreenFirstKey";
inline constexpr const char* HTUIUnlockOptionsStartFadeInAnimation = "HTUIUnlockOptionsStartFadeInAnimation";
inline constexpr const char* HTUIUnlockOptionsNoPasscodeAnimationKey = "HTUIUnlockOptionsNoPasscodeAnimationKey";
inline constexpr const char* HTUIUnlockOptionsBypassPasscodeKey = "HTUIUnlockOptionsBypassPasscodeKey";
// Posted on the default centre around a lock (no object), and when a lock meets a locked interface
// (the manager as object; "ForButtonPress" and "AfterCall" booleans).
inline constexpr const char* HTLockScreenUIWillLockNotification = "HTLockScreenUIWillLockNotification";
inline constexpr const char* HTLockScreenUIDidLockNotification = "HTLockScreenUIDidLockNotification";
inline constexpr const char* HTLockScreenUIRelockedNotification = "HTLockScreenUIRelockedNotification";
// System-wide: the interface lock's state (1 locked), a completed lock, and a lock of a locked interface.
inline constexpr const char* kHTSLockStateNotifyKey = "com.varnel.hearthservices.lockstate";
inline constexpr const char* kHTLockCompleteNotifyName = "com.varnel.hearth.lockcomplete";
inline constexpr const char* kHTSAttemptingToLockUIWhileAlreadyUILockedNotification =
    "com.varnel.hearthservices.attemptingToLockUIWhileAlreadyUILocked";
// System-wide: an application-requested passcode entry ended; the state is 1 when the device
// was left unlocked.
inline constexpr const char* kHTUserDoneWithRequestedPasscodeUINotification =
    "com.varnel.hearthservices.userDoneWithRequestedPasscodeUI";
// Fingerprint unlock is off while an application's passcode entry runs.
inline constexpr const char* HTApplicationRequestedDeviceUnlockRequester = "HTApplicationRequestedDeviceUnlock";
// The lock-screen plug-in shown while the device is in lost mode.
inline constexpr const char* HTLockScreenLostModePluginName = "LostfindTalyxLockScreen";
// The workspace event a lock becomes while the workspace is busy.
inline constexpr const char* HTLockScreenAttemptLockEventName = "AttemptLock";

// The user-interface lock: whether the interface is locked and whether it ever was. Locks and
// unlocks come from numbered sources with options; before the boot transition they are dropped,
// a busy workspace defers a lock as one "AttemptLock" event, assertions can make the lock screen
// give way or keep the interface locked. Every change is told in-process and system-wide. Main thread.
class HTLockScreenManager : public FNObject,
                            public HTLockScreenViewControllerDelegate,
                            public HTPaycardPrearmTriggerDelegate,
                            public PYPaymentServiceDelegate,
                            public HTUIBiometricEventMonitorDelegate,
                            public HTPasscodeEntryAlertViewControllerDelegate,
                            public HTAlertObserver {
public:
    HTLockScreenManager();
    ~HTLockScreenManager() override;
    static std::shared_ptr<HTLockScreenManager> sharedInstance();
    // The manager, or nullptr while the launch has not made it yet.
    static std::shared_ptr<HTLockScreenManager> sharedInstanceIfExists();

    bool isUILocked() const { return uiLocked_; }
    bool hasUIEverBeenLocked() const { return uiEverLocked_; }
    bool isWaitingToLockUI() const { return waitingToLockUI_; }
    bool isUIUnlocking() const { return uiUnlocking_; }
    void setUIUnlocking(bool unlocking) { uiUnlocking_ = unlocking; }
    // Lost mode (HTLockScreenManager+LostMode.cpp): the owner has marked the device lost. It locks,
    // shows the lost-mode plug-in after every lock, holds alert items and the bulletin window,
    // and ends by the lost-device service's word or a passcode unlock.
    bool isInLostMode() const { return isInLostMode_; }
    void activateLostModeForRemoteLock(bool terminateApplications);
    void exitLostModeIfNecessaryFromRemoteRequest(bool remote);
    void enableLostModePlugin();
    // Remote lock (HTLockScreenManager+Events.cpp): another process locks the interface, forced,
    // and with limitFeatures and a passcode set the device's features stay limited until the
    // passcode unlocks it.
    void remoteLock(bool limitFeatures);
    void _lockFeaturesForRemoteLock(bool limit);
    void _lostModeChanged();
    // While locked the lock screen handles pocket-state changes itself.
    bool shouldHandlePocketStateChanges() const { return isUILocked(); }

    // Sources 1 to 6 are honoured; any other only with HTUILockOptionsForceLockKey set.
    void lockUIFromSourceWithOptions(int source, const FNValue& options);
    void unlockUIFromSourceWithOptions(int source, const FNValue& options);
    // A lock now would go through the call screen, which ends the call first: a telephone call
    // on this device or a video call is going on and nothing stands in the way.
    bool shouldLockUIAfterEndingCall() const;

    // The lock screen in use, what locking shows: in the login session the login window (made
    // once and kept), else the ordinary lock screen. A caller that needs the ordinary lock screen's
    // own operations casts it (HTSafeCast) and so leaves the login window alone.
    std::shared_ptr<HTLockScreenViewControllerBase> lockScreenViewController();
    // The lock screen in use if it is made; nullptr before it is.
    std::shared_ptr<HTLockScreenViewControllerBase> lockScreenViewControllerIfExists() const;
    std::shared_ptr<HTLoginAppContainerViewController> loginWindowIfExists() const { return loginWindow_; }
    static bool usesLoginWindow();
    // The status bar's time comes back as the lock screen goes, in one coalesced post.
    static void updateHearthStatusBarForLockScreenTeardown();
    // The boot transition is about to begin (locks and unlocks are taken from now on), and has begun.
    void _noteStartupTransitionWillBegin() { allowUILockUnlock_ = true; }
    void _noteStartupTransitionDidBegin();

    // While one is held, every unlock source unlocks a device that is not passcode-locked.
    void addLockScreenDisableAssertion(const HTLockScreenDisableAssertion* assertion);
    void removeLockScreenDisableAssertion(const HTLockScreenDisableAssertion* assertion);
    bool isLockScreenDisabledForAssertion() const { return !lockScreenDisableAssertions_.empty(); }
    // The assertions end themselves before they die, so plain pointers are enough here.
    void _addDisableUnlockAssertion(const HTDisableUnlockAssertion* assertion);
    void _removeDisableUnlockAssertion(const HTDisableUnlockAssertion* assertion);

    // Events (HTLockScreenManager+Events.cpp): a passcode typed on the lock screen is checked by
    // the device lock, and only then, with the passcode lock held off for the attempt, unlocks.
    // Refused (with a log line) while an unlock is prevented or nothing is locked.
    bool _attemptUnlockWithPasscodeFinishUIUnlock(const std::string& passcode, bool finishUIUnlock);

    // Application-requested passcode entry (HTLockScreenManager+Events.cpp): the passcode
    // alert, shown for a caller that needs the device unlocked. Refused at once (NO, and the
    // completion with NO) while the device is blocked. The completion hears, when the entry ends,
    // whether the device lock is open: never from the system-wide state, which anyone may post.
    bool applicationRequestedDeviceUnlockWithCompletion(std::function<void(bool unlocked)> completion);
    void cancelApplicationRequestedDeviceLockEntry();
    bool isAppRequestedPasscodeEntry() const { return appRequestedPasscodeEntry_; }
    std::shared_ptr<HTPasscodeEntryAlertViewController> passcodeEntryController() const { return passcodeEntryController_; }
    // HTPasscodeEntryAlertViewControllerDelegate
    std::optional<bool> passcodeEntryAlertViewControllerAuthenticatePasscode(HTPasscodeEntryAlertViewController& alert,
                                                                             const std::optional<std::string>& passcode) override;
    // HTAlertObserver
    void alertDidDeactivate(HTAlert& alert) override;
    // Fingerprints (HTLockScreenManager+Biometrics.cpp): a matched finger unlocks unless a
    // requester disables it; failed matches shake the slide text twice, then show the passcode.
    void setBioUnlockingDisabledForRequester(bool disabled, const std::string& requester);
    const std::set<std::string>& bioUnlockingDisabledRequesters() const { return bioUnlockingDisabledRequesters_; }
    bool bioAuthenticatedWhileMenuButtonDown() const { return bioAuthenticatedWhileMenuButtonDown_; }
    int failedPlinthUnlockAttempts() const { return failedPlinthUnlockAttempts_; }
    void _bioAuthenticated();
    void _lockScreenDimmed();
    // HTUIBiometricEventMonitorDelegate
    void biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>& monitor,
                                                   unsigned event) override;

    // The home button went down or up: counted towards the payment pre-arm double press.
    void noteMenuButtonDown();
    void noteMenuButtonUp();

    // HTLockScreenViewControllerDelegate
    void startUIUnlockFromSourceWithOptions(int source, const FNValue& options) override
    {
        unlockUIFromSourceWithOptions(source, options);
    }
    bool attemptUnlockWithPasscode(const std::string& passcode) override;

    // HTPaycardPrearmTriggerDelegate
    void triggerDidFire(HTPaycardPrearmTrigger& trigger) override;
    void triggerDidTimeoutForFingerOn(HTPaycardPrearmTrigger& trigger) override;
    void triggerDidTimeoutForDoubleTap(HTPaycardPrearmTrigger& trigger) override;
    // The payment interface shown over the lock screen by the pre-arm, and its going away.
    bool isPresentingPaycardInterface() const { return presentingPaycardInterface_; }
    bool justDismissedPaycardInterface() const { return justDismissedPaycardInterface_; }
    void _handlePaycardDismissal();
    // PYPaymentServiceDelegate
    void contactlessInterfaceDidDismissForPassesWithUniqueIdentifiersFromSource(const std::vector<std::string>& identifiers,
                                                                              int source) override;
    void paymentServiceReceivedInterruption() override;

    // FNObject
    std::string description() const override;

private:
    std::vector<std::string> disableUnlockReasons() const;
    // The reasons, comma-separated, for the log.
    std::string disableUnlockReasonsDescription() const;
    void relockUIForButtonPressAfterCall(bool forButtonPress, bool afterCall);
    bool _shouldLockAfterEndingTelephonyCall() const;
    bool _shouldLockAfterEndingVistelCall() const;
    void activateLockScreen(bool animate, bool automatically, bool screenOffMode, bool dim, bool dismissNotificationCenter);
    void _lockUI();
    void _setUILocked(bool locked);
    void _reallySetUILocked(bool locked);
    void _sendUILockStateChangedNotification();
    void _postLockCompletedNotification(bool locked);
    void finishUIUnlockFromSourceWithOptions(int source, const FNValue& options);
    bool shouldAutoUnlockFromUnlockSource(int source) const;
    void handleExternalUIUnlock();
    void deviceLockedChanged();
    void deviceBlockedChanged();
    void _resetOrRestoreStateChanged();
    void forceLockWithScreenOffMode(bool screenOffMode);

    std::shared_ptr<HTLockScreenViewController> lockScreenViewController_;
    std::shared_ptr<HTLoginAppContainerViewController> loginWindow_;
    bool allowDisablePasscodeLockAssertion_ = false;
    bool allowUILockUnlock_ = false;
    bool uiLocked_ = false;
    bool uiEverLocked_ = false;
    bool waitingToLockUI_ = false;
    bool uiUnlocking_ = false;
    bool runningAttemptLock_ = false;
    std::shared_ptr<HTPasscodeLockDisableAssertion> disablePasscodeLockWhileUIUnlockedAssertion_;
    std::vector<const HTLockScreenDisableAssertion*> lockScreenDisableAssertions_;
    std::vector<const HTDisableUnlockAssertion*> disableUnlockAssertions_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    // Made once the manager is shared, as the trigger keeps it as a weak delegate.
    std::shared_ptr<HTPaycardPrearmTrigger> prearmTrigger_;
    bool appRequestedPasscodeEntry_ = false;
    std::shared_ptr<HTPasscodeEntryAlertViewController> passcodeEntryController_;
    std::vector<std::function<void(bool)>> requestedEntryCompletions_;
    std::optional<int> requestedEntryDoneToken_;
    bool isInLostMode_ = false;
    std::optional<int> lostModeToken_;
    int failedPlinthUnlockAttempts_ = 0;
    bool bioAuthenticatedWhileMenuButtonDown_ = false;
    bool didMatchBeforeTriggerTimeout_ = false;
    bool presentingPaycardInterface_ = false;
    bool justDismissedPaycardInterface_ = false;
    // Made once the manager is shared, as the service keeps it as a weak delegate.
    std::shared_ptr<PYPaymentService> paymentService_;
    std::set<std::string> bioUnlockingDisabledRequesters_;
    const std::shared_ptr<FNHoldSource> holdSource_;
};
