#pragma once

#include "softwareupdate/HTSoftwareUpdateAlertModel.h"
#include "softwareupdate/HTSoftwareUpdateTypes.h"

#include "foundation/FNObject.h"
#include "osupdate/OUManagerClient.h"
#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTUserSessionController;
class PXPersistentTimer;

// Posted when a download starts ({"downloading": YES}) and when it fails or finishes (NO).
inline constexpr const char* HTSoftwareUpdateDownloadStateChangedNotification = "HTSoftwareUpdateDownloadStateChangedNotification";
// The reminder timer's service.
inline constexpr const char* kHTSoftwareUpdateInstallAlertReminderService = "SoftwareUpdateInstallAlertReminder";

// Why an update cannot be installed now, as bits.
enum : std::uint32_t {
    HTSoftwareUpdateNotInstallableBatteryLow = 0x1,
    HTSoftwareUpdateNotInstallableNetworkRequired = 0x2,
    HTSoftwareUpdateNotInstallableInsufficientDiskSpace = 0x4,
    HTSoftwareUpdateNotInstallableSkyvaultRestoreUnmet = 0x8,
    HTSoftwareUpdateNotInstallableKeybagRequired = 0x10,
    HTSoftwareUpdateNotInstallablePasscodeLocked = 0x20,
    HTSoftwareUpdateNotInstallableSkyvaultRestore = 0x80000,
    HTSoftwareUpdateNotInstallablePhoneCall = 0x100000,
    HTSoftwareUpdateNotInstallableMelodeonSync = 0x200000,
    HTSoftwareUpdateNotInstallableAlreadyInstalling = 0x400000,
    HTSoftwareUpdateNotInstallableTemporaryDelay = 0x800000,
    HTSoftwareUpdateNotInstallableNotInstallable = 0x1000000,
};

// Options of one installation.
class HTSoftwareUpdateInstallOptions : public FNObject {
public:
    bool automaticInstallAttempt() const { return automaticInstallAttempt_; }
    void setAutomaticInstallAttempt(bool flag) { automaticInstallAttempt_ = flag; }
    bool installDark() const { return installDark_; }
    void setInstallDark(bool flag) { installDark_ = flag; }
    std::string description() const override;

private:
    bool automaticInstallAttempt_ = false;
    bool installDark_ = false;
};

// The shell's side of operating-system updates: follows the manager's downloads and installs,
// decides when and how to prompt for an installation, re-alerts, installs now or tonight, and
// keeps the settings application's badge.
class HTSoftwareUpdateController : public FNObject,
                                   public HTSoftwareUpdateAlertModelDelegate,
                                   public OUAutoInstallOperationDelegate,
                                   public OUManagerClientDelegate,
                                   public OUNetworkObserver,
                                   public _PWSettingsKeyObserver {
public:
    static std::shared_ptr<HTSoftwareUpdateController> sharedInstance();
    static std::shared_ptr<HTSoftwareUpdateController> sharedInstanceIfExists();
    HTSoftwareUpdateController();
    ~HTSoftwareUpdateController() override;

    void isDownloading(const std::function<void(bool)>& completion);

    // Installing.
    void installNowFromSource(std::uint64_t source, std::shared_ptr<HTSoftwareUpdateInstallOptions> options = nullptr);
    void installTonightWithOperation(std::shared_ptr<OUAutoInstallOperation> operation,
                                     std::shared_ptr<HTSoftwareUpdateInstallOptions> options = nullptr);
    void _createInstallTonightOperationWithResult(const std::function<void(std::shared_ptr<OUAutoInstallOperation>)>& result);
    bool _createKeybagForPasscode(const std::string& passcode, bool forInstallTonight);

    // The next install alert now, or when the update can be installed (also the test recipe's).
    void _showOrScheduleNextInstallAlert();

    // Re-alerts.
    void repopInstallAlertWithDefaultDurationFromNowForReason(const std::string& reason);
    void repopInstallAlertWithWeekDurationFromNowForReason(const std::string& reason);
    void _realertWithStrategy(std::uint64_t strategy, const std::string& reason);
    FNDate _computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(std::optional<FNDate> start);
    void _dismissInstallAlerts(const std::string& reason, bool includingInstallTonight, std::uint64_t strategy);
    void _dismissInstallFailureAlertsWithoutRepop();

    // The reset manager's migration around a settings reset.
    void _prepareMigrationForSettingsReset();
    void _completeMigrationForSettingsReset();

    // State, for the alert items and for inspection.
    const std::shared_ptr<HTSoftwareUpdateAlertModel>& alertModel() const { return alertModel_; }
    const std::shared_ptr<OUDownload>& updateToInstall() const { return updateToInstall_; }
    const std::shared_ptr<OUAutoInstallOperation>& trackedOperation() const { return trackedOperation_; }
    const std::shared_ptr<PXPersistentTimer>& installTimer() const { return installTimer_; }
    bool isWaitingUntilAble() const { return scheduleInstallAlertWhenAble_; }
    bool isWatchingConstraints() const { return !constraintObservations_.empty(); }
    const std::shared_ptr<HTSoftwareUpdateInstallOptions>& pendingInstallOptions() const { return pendingInstallOptions_; }
    static std::string _stringForInstallNotAllowableReason(std::uint32_t reason);

    // HTSoftwareUpdateAlertModelDelegate
    void alertModelAlertFlowDidChange(HTSoftwareUpdateAlertModel& model, std::uint64_t from, std::uint64_t to) override;
    // OUAutoInstallOperationDelegate
    void autoInstallOperationWasCancelled(const std::shared_ptr<OUAutoInstallOperation>& operation) override;
    void autoInstallOperationDidExpire(const std::shared_ptr<OUAutoInstallOperation>& operation) override;
    void autoInstallOperationDidConsent(const std::shared_ptr<OUAutoInstallOperation>& operation) override;
    void autoInstallOperationIsReadyToInstall(const std::shared_ptr<OUAutoInstallOperation>& operation,
                                              std::function<void(bool, std::optional<OUError>)> response) override;
    // OUManagerClientDelegate
    void clientDownloadDidStart(OUManagerClient& client, const std::shared_ptr<OUDownload>& download) override;
    void clientDownloadProgressDidChange(OUManagerClient& client, const std::shared_ptr<OUDownload>& download) override;
    void clientDownloadDidFail(OUManagerClient& client, const std::shared_ptr<OUDownload>& download,
                               const OUError& error) override;
    void clientDownloadDidFinish(OUManagerClient& client, const std::shared_ptr<OUDownload>& download) override;
    void clientDownloadWasInvalidatedForNewUpdateAvailable(OUManagerClient& client,
                                                           const std::shared_ptr<OUDescriptor>& descriptor) override;
    void clientAutomaticDownloadDidFailToStart(OUManagerClient& client, const std::shared_ptr<OUDescriptor>& descriptor,
                                               const std::optional<OUError>& error) override;
    void clientInstallDidStart(OUManagerClient& client, const std::shared_ptr<OUDescriptor>& descriptor) override;
    void clientInstallDidFail(OUManagerClient& client, const std::shared_ptr<OUDescriptor>& descriptor,
                              const OUError& error) override;
    void clientInstallDidFinish(OUManagerClient& client, const std::shared_ptr<OUDescriptor>& descriptor) override;
    // OUNetworkObserver
    void networkChangedFromNetworkType(int from, int to) override;
    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

private:
    void init();
    void _migrateForNewOSVersionIfNecessary();
    void _initializeState();
    void _isUpdateInstallable(const std::function<void(std::uint32_t)>& completion);
    bool _doesStateContainNonInstallableReasons(std::uint32_t mask, const std::vector<std::uint32_t>& reasons,
                                                std::string* matching) const;
    bool _showNextInstallAlert(std::uint32_t reasons, bool scheduleIfNecessary,
                               std::shared_ptr<HTSoftwareUpdateInstallOptions> options);
    void _showInstallAlert(std::shared_ptr<HTSoftwareUpdateInstallOptions> options);
    void _handleInstallError(const OUError& error);
    void _resetStateForReason(const std::string& reason);
    void _autoDownloadUnknownToUserFailed(const std::shared_ptr<OUDescriptor>& descriptor, const std::optional<OUError>& error);
    void _showSUAvailableAlertForDescriptor(const std::shared_ptr<OUDescriptor>& descriptor);
    void _toggleSettingsBadge(bool on);
    void _postDownloadState(bool downloading);
    std::shared_ptr<OUDescriptor> descriptorToInstall() const;

    void _scheduleInstallAlertReminder(std::optional<FNDate> date, std::uint64_t strategy, const std::string& reason);
    std::optional<FNDate> _getNextLastPredictedUnlockDateFromTandem(std::optional<FNDate> start);
    void _registerForInstallationConstraintChangedNotifications();
    void _unregisterForInstallationConstraintChangeNotifications();
    void constraintChanged(bool holds, const std::string& reason);

    void _autoInstallOperationWasCancelled(const std::shared_ptr<OUAutoInstallOperation>& operation, std::uint64_t strategy);
    void _autoInstallOperationDidExpire(const std::shared_ptr<OUAutoInstallOperation>& operation, std::uint64_t strategy);
    void _installUpdate(std::uint64_t type, std::shared_ptr<OUAutoInstallOperation> operation, std::uint64_t source,
                        std::shared_ptr<HTSoftwareUpdateInstallOptions> options);
    void _presentAuthenticationUI(std::function<void(bool)> completion, std::uint64_t type,
                                  std::shared_ptr<OUAutoInstallOperation> operation);
    void _doInstallNow(std::shared_ptr<HTSoftwareUpdateInstallOptions> options);
    void _doInstallTonight(std::shared_ptr<OUAutoInstallOperation> operation, bool consent);
    // Tracks a fetched operation for tonight's install, or gives up on one that cannot be used.
    void _scheduleInstallTonight(std::shared_ptr<OUAutoInstallOperation> operation, bool consent);
    void _setTryTonightAutoInstallOperation(std::shared_ptr<OUAutoInstallOperation> operation, bool cancelIfNecessary);

    std::shared_ptr<OUManagerClient> client_;
    std::shared_ptr<OUDownload> updateToInstall_;
    std::shared_ptr<HTSoftwareUpdateAlertModel> alertModel_;
    std::shared_ptr<OUAutoInstallOperation> trackedOperation_;
    std::shared_ptr<HTSoftwareUpdateInstallOptions> pendingInstallOptions_;
    std::shared_ptr<PXPersistentTimer> installTimer_;
    bool scheduleInstallAlertWhenAble_ = false;
    bool settingsResetPrefsBadgedFlag_ = false;
    std::shared_ptr<HTUserSessionController> userSessionController_;
    std::vector<std::shared_ptr<FNNotificationObservation>> sleepObservations_;
    std::vector<std::shared_ptr<FNNotificationObservation>> constraintObservations_;
    std::shared_ptr<_PWSettingsKeyObserverForwarder> settingsForwarder_;
};
