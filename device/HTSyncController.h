#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <vector>

class FNCancellable;
class FNNotificationObservation;
class FNTimer;
class HTAppStatusBarSettingsAssertion;
class HTPasscodeLockDisableAssertion;

// Posted in-process, with no object, when a restore or reset begins, gets going or ends.
inline constexpr const char* HTResetOrRestoreStateDidChangeNotification = "HTResetOrRestoreStateDidChangeNotification";
// Posted in-process, with no object, when the restore state changes.
inline constexpr const char* HTMelodeonRestoreStateDidChangeNotification = "HTMelodeonRestoreStateDidChangeNotification";
// The backup agent's system-wide notifications, and the shell's answer that it may restore.
inline constexpr const char* HTBackupAgentRestoreStartedNotification = "com.varnel.RazizuVeze.BackupAgent.RestoreStarted";
inline constexpr const char* HTBackupAgentRestoreEndedNotification =
    "com.varnel.RazizuVeze.BackupAgent.kBackupAgentRestoreEnded";
inline constexpr const char* HTReadyForRestoreNotification = "com.varnel.Hearth.ReadyForRestore";
// The in-process hand-shake with the reset manager.
inline constexpr const char* HTResetStartedNotification = "com.varnel.hearth.reset-started";
inline constexpr const char* HTResetReadyNotification = "com.varnel.hearth.reset-ready";
inline constexpr const char* HTResetWillEndNotification = "com.varnel.hearth.reset-willend";
inline constexpr const char* HTResetEndedNotification = "com.varnel.hearth.reset-ended";
// A wireless application sync, in-process.
inline constexpr const char* HTWirelessAppSyncBeganNotification = "kHTWirelessAppSyncBegan";
inline constexpr const char* HTWirelessAppSyncEndedNotification = "kHTWirelessAppSyncEnded";

// The shell's record of the long operations during which the device is not the user's: a restore
// from a computer backup, an erase of settings and content, and a wireless application sync. While a
// restore or reset runs it keeps the device out of the user's hands (calls ended, radio off, the
// telephony and Bluetooth items hidden, no passcode lock, every application quit) and restarts
// the device when the operation ends. Main thread.
class HTSyncController : public FNObject {
public:
    enum RestoreState { NoRestore = 0, Restoring = 1, RestoreEnded = 2, RestoreCancelled = 3, RestoreFailed = 4 };
    enum ResetState { NoReset = 0, Resetting = 1, ResetEnded = 2 };
    enum RestoreTimerState { Watching = 0, AgentMissingOnce = 1, AgentFailed = 2 };
    static constexpr double kRestoreWatchInterval = 5;
    static constexpr double kApplicationTerminationTimeout = 4;

    static std::shared_ptr<HTSyncController> sharedInstance();
    static std::shared_ptr<HTSyncController> sharedInstanceIfExists();
    ~HTSyncController() override;

    void startObserving();
    void stopObserving();

    bool isRestoring() const { return restoreState_ == Restoring || restoreState_ == RestoreFailed; }
    int restoreState() const { return restoreState_; }
    bool isResetting() const { return resetState_ == Resetting || resetState_ == ResetEnded; }
    int resetState() const { return resetState_; }
    bool isInUse() const { return isRestoring() || isResetting(); }
    bool isAppSyncing() const { return isAppSyncing_; }
    bool showingResetUI() const { return showingResetUI_; }

    void beginRestoring();
    void cancelRestoring();
    void finishedTerminatingApplications();
    void beginResetting(bool showProgressBar);

    void _setRestoreState(int state);
    void _setupRestoreTimer();
    void _restoreTimerFired();
    void _invalidateRestoreTimer();
    static bool _isBackupAgentRunning();
    void _didEndRestoring(int state);
    void _finishEndRestoring();
    void _notifyRestoreCanProceed();
    void _killApplications();
    static void _rebootNow();
    void _delayedBeginReset();
    void _delayedQuitApplications();
    void _updateProgress();
    void _didEndResetting();
    void _resetStarted();
    void _resetEnded();
    void _wirelessSyncBegan();
    void _wirelessSyncEnded();
    void _appInstallationNotification();

private:
    void _blockDevice();
    void schedule(std::shared_ptr<FNCancellable>& slot, double delay, void (HTSyncController::*call)());
    std::shared_ptr<HTSyncController> self();

    int restoreState_ = NoRestore;
    int resetState_ = NoReset;
    int restoreTimerState_ = Watching;
    std::shared_ptr<FNTimer> restoreTimer_;
    bool showingResetUI_ = false;
    bool appsChangedDuringSync_ = false;
    std::optional<int> restoreStartedNotifyToken_;
    std::optional<int> restoreEndedNotifyToken_;
    std::shared_ptr<HTPasscodeLockDisableAssertion> disableDeviceLockAssertion_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    bool isAppSyncing_ = false;
    bool inExtendedAppSyncCoalescePeriod_ = false;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::shared_ptr<FNCancellable> pendingFinishedTerminating_;
    // The restore has heard that the applications are gone (the last exit or the timeout, whichever
    // came first); processes ending together each report it, and only the first counts.
    bool applicationsFinishedTerminating_ = false;
    std::shared_ptr<FNCancellable> pendingEndRestoring_;
    std::shared_ptr<FNCancellable> pendingBeginReset_;
    std::shared_ptr<FNCancellable> pendingQuitApplications_;
    std::shared_ptr<FNCancellable> pendingProgress_;
    std::shared_ptr<FNCancellable> pendingReboot_;
    std::shared_ptr<FNCancellable> pendingCoalesceEnd_;
};
