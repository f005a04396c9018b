/*
 * Leads a software update from finished download to reboot: it decides when the install alert
 * appears, takes it down while something blocks installing, and starts the install now or tonight.
 * Manager callbacks, timer and constraint notifications meet in `_realertWithStrategy`, which
 * replaces whatever reminder was pending; a due reminder goes through `_isUpdateInstallable` to
 * `_showNextInstallAlert`, which shows the alert or picks the next strategy. An alert needs both
 * `updateToInstall_` and a flow in the alert model. The manager may answer late, so callbacks hold
 * the controller weakly. Installing passes through authentication first when the manager needs a
 * keybag.
 */
#include "softwareupdate/HTSoftwareUpdateController.h"

#include "softwareupdate/HTAutoInstallOperation+Hearth.h"
#include "softwareupdate/HTSoftwareUpdateAlertItems.h"
#include "softwareupdate/HTSoftwareUpdateAuthenticationAlertViewController.h"
#include "softwareupdate/HTSoftwareUpdateLogger.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTModelessSyncController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalSettingsDefaults.h"
#include "core/HTNotifications.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTPowerNotifications.h"
#include "device/HTSyncController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "groundwork/GWDateFormatterCache.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "login/HTUserSessionController.h"
#include "power/PXPersistentTimer.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSoftwareUpdateSettings.h"
#include "tandem/TDSleepForAutoSu.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <optional>
#include <string>

namespace {

constexpr const char* kHTSoftwareUpdateSettingsBundleIdentifier = "com.varnel.Preferences";

FNProcessWide<HTSoftwareUpdateController> htSoftwareUpdateControllerInstance;

std::vector<std::uint32_t> htAllNonInstallableReasons()
{
    // Used to name the reasons in the log; a bit absent from this list still stays in the mask
    // handed to callers.
    return {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80000, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};
}

std::vector<std::uint32_t> htWaitableReasonsForShowingInstallAlert()
{
    // Reasons that can pass while the update stays ready, so the alert may wait for them. Disk
    // space is left out because waiting does not free any, and the remaining reasons are handled
    // before this list is consulted.
    return {0x200000, 0x8, 0x80000, 0x100000, 0x20, 0x1, 0x2};
}

std::string htSoftwareUpdateStrategyName(std::uint64_t strategy)
{
    return HTStringFromSoftwareUpdateRepopStrategy(strategy).value_or("(null)");
}

// The running system's version and build, as recorded; nothing when the device description gives
// no build (a damaged or missing description), which is no version to record or compare.
std::optional<std::string> htSoftwareUpdateDeviceVersion()
{
    const FNValue version = DQCopyAnswer("ProductVersion");
    const FNValue build = DQCopyAnswer("BuildVersion");
    // The build is required but the version is not: version 7.1 with build B12 gives "7.1:B12",
    // and build B12 alone gives ":B12".
    if (!build.isString() || build.stringValue().empty())
        return std::nullopt;
    return FNFormat("%@:%@", version.isString() ? version.stringValue() : std::string(), build.stringValue());
}

// A record whose build is empty was made by a boot that could not read its device: it names no version.
bool htSoftwareUpdateRecordNamesNoBuild(const FNValue& record)
{
    // "7.1:" matches, "7.1:B12" does not, and neither does a record that was never written.
    return record.isString() && record.stringValue().ends_with(':');
}

bool htSoftwareUpdateShowingHomescreen()
{
    auto app = Hearth::sharedApplicationIfExists();
    return app && app->isShowingHomescreen();
}

unsigned htSoftwareUpdateCallCount()
{
    // Passing false avoids creating telephony just to count calls; without it the count is 0.
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony ? telephony->callCount() : 0;
}

} // namespace

std::string HTSoftwareUpdateInstallOptions::description() const
{
    GWDescriptionBuilder builder(this);
    builder.appendBool(installDark_, "InstallDark");
    builder.appendBool(automaticInstallAttempt_, "AutomaticInstallAttempt");
    return builder.build();
}

std::shared_ptr<HTSoftwareUpdateController> HTSoftwareUpdateController::sharedInstance()
{
    if (auto existing = htSoftwareUpdateControllerInstance.getIfMade())
        return existing;
    // Made in two steps: the manager client and the model hold the controller weakly.
    auto made = std::make_shared<HTSoftwareUpdateController>();
    // Registered before `init`, so that a call to `sharedInstance` made while `init` runs finds
    // this object instead of making a second one.
    htSoftwareUpdateControllerInstance.set(made);
    made->init();
    return made;
}

std::shared_ptr<HTSoftwareUpdateController> HTSoftwareUpdateController::sharedInstanceIfExists()
{
    return htSoftwareUpdateControllerInstance.getIfMade();
}

HTSoftwareUpdateController::HTSoftwareUpdateController() = default;

HTSoftwareUpdateController::~HTSoftwareUpdateController()
{
    sleepObservations_.clear();
    _unregisterForInstallationConstraintChangeNotifications();
    // The forwarder was built on a plain reference to this object, so it has to be cut off before
    // the object goes.
    if (settingsForwarder_)
        settingsForwarder_->detach();
    if (trackedOperation_) {
        // The delegate goes before the cancel. Otherwise the cancellation could be reported to an
        // object in destruction, whose handlers need `shared_from_this`.
        trackedOperation_->setDelegate({});
        trackedOperation_->cancel();
    }
    if (alertModel_)
        alertModel_->setDelegate({});
    if (installTimer_)
        installTimer_->invalidate();
}

void HTSoftwareUpdateController::init()
{
    // Needs an owning shared pointer, which is why this work is not done in the constructor.
    auto self = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    client_ = OUManagerClient::make(std::weak_ptr<OUManagerClientDelegate>(self));
    if (auto app = Hearth::sharedApplicationIfExists())
        userSessionController_ = app->userSessionController();
    auto center = FNNotificationCenter::defaultCenter();
    sleepObservations_.push_back(center->addObserverForName(HTWorkspaceWillSleepNotification, nullptr, FNQueue::main(),
                                                            [](const std::shared_ptr<FNNotification>&) { HTSoftwareUpdateLog("Device will sleep."); }));
    sleepObservations_.push_back(center->addObserverForName(HTWorkspaceDidWakeFromSleepNotification, nullptr, FNQueue::main(),
                                                            [](const std::shared_ptr<FNNotification>&) { HTSoftwareUpdateLog("Device woke from sleep."); }));
    // The forwarder stands between the settings and this object, so the destructor can detach it
    // without reaching for the settings.
    settingsForwarder_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
    HTPrototypeController::sharedInstance()->rootSettings()->softwareUpdateSettings()->addKeyObserver(settingsForwarder_);
    // Migration runs first because it may erase the stored software update state, and the alert
    // model made by `_initializeState` loads what is stored.
    _migrateForNewOSVersionIfNecessary();
    _initializeState();
}

std::shared_ptr<OUDescriptor> HTSoftwareUpdateController::descriptorToInstall() const
{
    return updateToInstall_ ? updateToInstall_->descriptor() : nullptr;
}

void HTSoftwareUpdateController::_initializeState()
{
    // Both questions below are answered by callback, so `alertModel_` stays null until the first
    // or second answer. That is why many methods test it.
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    client_->download([weakSelf](std::shared_ptr<OUDownload> download, std::optional<OUError>) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // A download still running counts as none here: it gets an empty model, and
        // `clientDownloadDidFinish` takes over when it ends.
        if (!download || !download->progress().isDone) {
            HTSoftwareUpdateLog("No download found at startup.");
            self->alertModel_ = std::make_shared<HTSoftwareUpdateAlertModel>();
            self->alertModel_->setDelegate(weakSelf);
            return;
        }
        HTSoftwareUpdateLog("Download (%p) found complete at startup for descriptor: %@", download.get(), download->descriptor());
        self->client_->currentAutoInstallOperation(false, [weakSelf, download](std::shared_ptr<OUAutoInstallOperation> operation,
                                                                              std::optional<OUError>) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // The update is held before anything is scheduled, since `_realertWithStrategy` clears
            // the reminder when there is none.
            self->updateToInstall_ = download;
            self->alertModel_ = std::make_shared<HTSoftwareUpdateAlertModel>(download, operation);
            self->alertModel_->setDelegate(weakSelf);
            const std::uint64_t flow = self->alertModel_->alertFlow();
            if (flow == HTSoftwareUpdateAlertFlowNone)
                return;
            // A stored date wins over the operation and over showing the alert now, so a restart
            // does not bring the question forward. A date stored with strategy 0 is scheduled
            // again under the default strategy.
            if (const auto date = self->alertModel_->nextAlertDate()) {
                const std::uint64_t stored = self->alertModel_->nextAlertRepopStrategy();
                self->_scheduleInstallAlertReminder(date, stored == 0 ? HTSoftwareUpdateRepopStrategyDefault : stored,
                                                    "Initialized with reminder date");
            } else if (operation && HTAutoInstallOperationIsScheduled(*operation) &&
                       flow == HTSoftwareUpdateAlertFlowInstallTonightWithCountdown) {
                HTSoftwareUpdateLog("Automatic install detected at boot time: %@, auto install operation: %@", download,
                                    HTAutoInstallOperationDescription(*operation));
                // The operation could not install without a new keybag, and making one takes the
                // user's passcode. It is cancelled, and the alert returns at the default time
                // instead.
                if (self->client_->isInstallationKeybagRequired()) {
                    const std::string reason = "Keybag lost after reboot.  Silently failing and we'll repop later.";
                    HTSoftwareUpdateLog("%@", reason);
                    operation->cancel();
                    self->repopInstallAlertWithDefaultDurationFromNowForReason(reason);
                } else {
                    HTSoftwareUpdateLog("Not scheduling install alert because we're waiting for the SU install notification to come in.");
                    // Tracking is enough here: when the operation is ready,
                    // `autoInstallOperationIsReadyToInstall` asks for the alert.
                    self->_setTryTonightAutoInstallOperation(operation, true);
                }
            } else {
                HTSoftwareUpdateLog("Showing the install alert if possible");
                // No date and no usable operation: a flow is pending but nothing would bring it
                // up, so it is tried at once.
                self->_showOrScheduleNextInstallAlert();
            }
        });
    });
}

void HTSoftwareUpdateController::isDownloading(const std::function<void(bool)>& completion)
{
    client_->isDownloading(completion);
}

std::string HTSoftwareUpdateController::_stringForInstallNotAllowableReason(std::uint32_t reason)
{
    switch (reason) {
    case 0x1:
        return "Battery Low";
    case 0x2:
        return "Network Required";
    case 0x4:
        return "Insufficient Disk Space";
    // Two bits share this name, so a mask with both set lists the restore twice in the log.
    case 0x8:
    case 0x80000:
        return "Skyvault Restore";
    case 0x10:
        return "Keybag Required";
    case 0x20:
        return "Passcode Locked";
    case 0x100000:
        return "Phone Call";
    case 0x200000:
        return "Melodeon Sync";
    case 0x400000:
        return "Already Installing";
    case 0x800000:
        return "Temporary Delay";
    case 0x1000000:
        return "Not Installable";
    default:
        return "None";
    }
}

bool HTSoftwareUpdateController::_doesStateContainNonInstallableReasons(std::uint32_t mask,
                                                                        const std::vector<std::uint32_t>& reasons,
                                                                        std::string* matching) const
{
    std::string text;
    bool matched = false;
    for (const std::uint32_t reason : reasons) {
        // The whole reason must be present in the mask. Battery and disk space set, tested against
        // the waitable list, gives "Battery Low, " and true; disk space alone gives "None" and
        // false.
        if ((mask & reason) == reason) {
            matched = true;
            text += _stringForInstallNotAllowableReason(reason) + ", ";
        }
    }
    // Callers that only need the answer may pass null for the text.
    if (matching)
        *matching = matched ? text : "None";
    return matched;
}

void HTSoftwareUpdateController::_isUpdateInstallable(const std::function<void(std::uint32_t)>& completion)
{
    // The mask is gathered in two steps: what can be seen here (calls, syncing, restoring), then
    // what the manager reports. Zero means nothing stands in the way.
    std::uint32_t mask = 0;
    if (htSoftwareUpdateCallCount() != 0)
        mask |= HTSoftwareUpdateNotInstallablePhoneCall;
    auto modeless = HTModelessSyncController::sharedInstanceIfExists();
    if (modeless && modeless->isAppSyncing())
        mask |= HTSoftwareUpdateNotInstallableMelodeonSync;
    auto sync = HTSyncController::sharedInstanceIfExists();
    if (sync && sync->isRestoring())
        mask |= HTSoftwareUpdateNotInstallableSkyvaultRestore;
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    // `mask` is copied in and the lambda is mutable, so the manager's reasons are added to the
    // copy. If the controller has gone by the time of the answer, `completion` is not called.
    client_->isUpdateReadyForInstallation([weakSelf, mask, completion](bool ready, std::optional<OUError> error) mutable {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // Only errors of the manager's own domain are translated. One of another domain or an
        // unlisted code adds no bit, and the mask then holds just the local reasons.
        if (!ready && error && error->domain == OUErrorDomain) {
            switch (error->code) {
            case 3:
            case 11:
            case 18:
                mask |= HTSoftwareUpdateNotInstallableNotInstallable;
                break;
            case 13:
                mask |= HTSoftwareUpdateNotInstallableTemporaryDelay;
                break;
            case 14:
                mask |= HTSoftwareUpdateNotInstallableAlreadyInstalling;
                break;
            case 20: {
                // This code carries a mask of its own listing the unmet constraints, which is
                // merged with the local one.
                mask |= static_cast<std::uint32_t>(error->userInfo[kOUInstallationConstraintsUnmetKey].integerValue());
                auto lock = HTDeviceLockController::sharedController();
                // The manager's view of the lock can be older than the device's. Battery low and
                // passcode locked, reported on a device unlocked by now, becomes battery low
                // alone.
                if ((mask & HTSoftwareUpdateNotInstallablePasscodeLocked) && !(lock && lock->isPasscodeLocked())) {
                    HTSoftwareUpdateLog("[SoftwareUpdate] We were passcode locked, but now we're not.  Reverting the passcode locked constraint.");
                    mask &= ~HTSoftwareUpdateNotInstallablePasscodeLocked;
                }
                break;
            }
            default:
                break;
            }
        }
        std::string reasons;
        self->_doesStateContainNonInstallableReasons(mask, htAllNonInstallableReasons(), &reasons);
        HTSoftwareUpdateLog("SU is installable now? %d; reasons: %@", mask == 0 ? 1 : 0, reasons);
        // Runs on the manager's answer, so callers must not count on having it before
        // `_isUpdateInstallable` returns.
        completion(mask);
    });
}

bool HTSoftwareUpdateController::_showNextInstallAlert(std::uint32_t reasons, bool scheduleIfNecessary,
                                                       std::shared_ptr<HTSoftwareUpdateInstallOptions> options)
{
    // Clears the old reminder and wait before the cases below choose a new one. With
    // `scheduleIfNecessary` false the schedule is left alone and the caller just learns whether an
    // alert went up.
    if (scheduleIfNecessary)
        _realertWithStrategy(HTSoftwareUpdateRepopStrategyNone, "_showNextInstallAlertWithReason");
    // A missing keybag does not hold the alert back: `_installUpdate` asks for the passcode and
    // has the keybag made afterwards.
    reasons &= ~HTSoftwareUpdateNotInstallableKeybagRequired;
    const std::uint64_t flow = alertModel_ ? alertModel_->alertFlow() : HTSoftwareUpdateAlertFlowNone;
    if (flow == HTSoftwareUpdateAlertFlowAutoDownloadNotify || flow == HTSoftwareUpdateAlertFlowInstallWithoutCountdown) {
        if (reasons & HTSoftwareUpdateNotInstallableBatteryLow)
            HTSoftwareUpdateLog("Ignoring battery installation constraint because we're showing a dialog without a countdown.");
        // Without a countdown nothing installs by itself, so a low battery is no reason to
        // withhold the question. The countdown flows keep the bit and wait.
        reasons &= ~HTSoftwareUpdateNotInstallableBatteryLow;
    }
    if (flow == HTSoftwareUpdateAlertFlowNone)
        return false;
    if (reasons == 0) {
        // If a keybag is still needed, the user will have to enter a passcode, so the alert waits
        // for the homescreen. If none is needed it may appear anywhere.
        if (htSoftwareUpdateShowingHomescreen() || !client_->isInstallationKeybagRequired()) {
            _showInstallAlert(std::move(options));
            return true;
        }
        if (scheduleIfNecessary)
            _realertWithStrategy(HTSoftwareUpdateRepopStrategyUntilAble, "Wait for homescreen to appear");
        return false;
    }
    // The running install reports its own end, so no reminder takes the place of the one cleared
    // above.
    if (reasons & HTSoftwareUpdateNotInstallableAlreadyInstalling)
        return false;
    // These cases go in order of weight: a temporary delay decides before a reason to wait, so a
    // delay during a phone call retries in one minute and meets the call then.
    if (reasons & HTSoftwareUpdateNotInstallableTemporaryDelay) {
        if (scheduleIfNecessary)
            _realertWithStrategy(HTSoftwareUpdateRepopStrategyOneMinute, "Temporary Delay");
        return false;
    }
    if (reasons & HTSoftwareUpdateNotInstallableNotInstallable) {
        // The update can no longer be installed, so the reset drops it along with its alerts and
        // flow.
        if (scheduleIfNecessary)
            _resetStateForReason("Not Installable");
        return false;
    }
    std::string waitable;
    const bool matched = _doesStateContainNonInstallableReasons(reasons, htWaitableReasonsForShowingInstallAlert(), &waitable);
    // Disk space gets its own alert only when nothing else could be waited for. With a phone call
    // too, the alert waits for the call to end and the next check finds disk space alone.
    if (matched || !scheduleIfNecessary || !(reasons & HTSoftwareUpdateNotInstallableInsufficientDiskSpace)) {
        if (scheduleIfNecessary)
            _realertWithStrategy(HTSoftwareUpdateRepopStrategyUntilAble, waitable);
        return false;
    }
    // Builds the error the manager gives for unmet constraints, with the one constraint that
    // matters, so this case shares the alert of a failed install.
    _handleInstallError(OUError{OUErrorDomain, 20,
                                FNValue::dictionary({{kOUInstallationConstraintsUnmetKey,
                                                      static_cast<std::int64_t>(HTSoftwareUpdateNotInstallableInsufficientDiskSpace)}})});
    return false;
}

void HTSoftwareUpdateController::_showOrScheduleNextInstallAlert()
{
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    _isUpdateInstallable([weakSelf](std::uint32_t reasons) {
        if (auto self = weakSelf.lock())
            self->_showNextInstallAlert(reasons, true, nullptr);
    });
}

void HTSoftwareUpdateController::_showInstallAlert(std::shared_ptr<HTSoftwareUpdateInstallOptions> options)
{
    if (OUManagerClient::_shouldDisallowAvailabilityNotifications()) {
        HTSoftwareUpdateLog("[Install Alert] Ignoring SU availability notification because a preference has disabled them.");
        return;
    }
    // Goes through `_realertWithStrategy`, which also drops the pending reminder and the
    // constraint observers; `present` registers the observers again.
    _dismissInstallAlerts("Dismissing existing install alerts to show a new one.", true, HTSoftwareUpdateRepopStrategyNone);
    _dismissInstallFailureAlertsWithoutRepop();
    const std::uint64_t flow = alertModel_->alertFlow();
    std::uint64_t style = 0;
    switch (flow) {
    case HTSoftwareUpdateAlertFlowAutoDownloadNotify:
        style = HTSoftwareUpdateInstallAlertStyleAutoDownload;
        break;
    // A manual download shares the countdown style with an install planned for tonight.
    case HTSoftwareUpdateAlertFlowManualUserDownload:
    case HTSoftwareUpdateAlertFlowInstallTonightWithCountdown:
        style = HTSoftwareUpdateInstallAlertStyleInstallWithCountdown;
        break;
    case HTSoftwareUpdateAlertFlowInstallWithoutCountdown:
        style = HTSoftwareUpdateInstallAlertStyleInstallWithoutCountdown;
        break;
    default:
        HTSoftwareUpdateLog("We should have a valid install alert flow.");
        return;
    }
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    // The manager may answer on a later turn: the alert is presented with its answer then.
    auto present = [weakSelf, flow, style, options](std::shared_ptr<OUAutoInstallOperation> operation) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // The countdown of an install tonight already tracked offers no second operation.
        if (flow == HTSoftwareUpdateAlertFlowInstallTonightWithCountdown)
            operation.reset();
        auto item = std::make_shared<HTSoftwareUpdateInstallAlertItem>(self->descriptorToInstall(), style, self, operation, options);
        HTSoftwareUpdateLog("[Install Alert] Presenting %@ with auto install operation: %@", item->description(),
                            operation ? HTAutoInstallOperationDescription(*operation) : std::string("(null)"));
        HTAlertItemsController::sharedInstance()->activateAlertItem(item);
        // Registered once the alert is up: a constraint that starts to hold now takes it down and
        // waits to bring it back.
        self->_registerForInstallationConstraintChangedNotifications();
    };
    if (trackedOperation_) {
        if (flow != HTSoftwareUpdateAlertFlowInstallTonightWithCountdown)
            HTSoftwareUpdateLog("We should only have an existing auto install operation if our alert flow is an install tonight flow (it was %@)",
                                HTStringFromSoftwareUpdateAlertFlow(flow));
        // One operation is already tracked, so the manager is not asked for a second one; the
        // alert goes up at once.
        present(nullptr);
    } else {
        _createInstallTonightOperationWithResult(present);
    }
}

void HTSoftwareUpdateController::_handleInstallError(const OUError& error)
{
    auto backlight = HTBacklightController::sharedInstance();
    // Nobody watches a dark screen during an automatic attempt, so that failure is logged only.
    // This reads `pendingInstallOptions_`, so a caller may clear the options only after this
    // returns.
    if (backlight && !backlight->screenIsOn() && pendingInstallOptions_ && pendingInstallOptions_->automaticInstallAttempt()) {
        HTSoftwareUpdateLog("Not showing install failure alert because screen was off and we're coming from an automatic installation attempt.");
        return;
    }
    auto self = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    std::shared_ptr<HTAlertItem> item;
    // Code 19 has an alert of its own. Others share the general one, which is given the error.
    if (error.isManagerError(19)) {
        item = std::make_shared<HTSoftwareUpdateVerificationFailedAlertItem>(descriptorToInstall(), self);
    } else {
        auto unable = std::make_shared<HTSoftwareUpdateUnableToInstallAlertItem>(descriptorToInstall(), self);
        unable->setError(error);
        item = unable;
    }
    HTAlertItemsController::sharedInstance()->activateAlertItem(item);
}

void HTSoftwareUpdateController::_resetStateForReason(const std::string& reason)
{
    HTSoftwareUpdateLog("State reset for reason: %@", reason);
    // The reminder goes first, while the update is still held. The model is reset before the
    // update is released, and a flow change it announces also cancels a tracked install tonight.
    _realertWithStrategy(HTSoftwareUpdateRepopStrategyNone, reason);
    HTAlertItemsController::sharedInstance()->deactivateAlertItemsOfClass<HTBaseSoftwareUpdateAlertItem>();
    if (alertModel_)
        alertModel_->reset();
    updateToInstall_.reset();
}

void HTSoftwareUpdateController::_autoDownloadUnknownToUserFailed(const std::shared_ptr<OUDescriptor>& descriptor,
                                                                  const std::optional<OUError>& error)
{
    // Without a descriptor there is no update to name, and the current state is left as it is.
    if (!descriptor)
        return;
    _resetStateForReason("Auto download unknown to user failed to download.");
    // The user did not ask for this download, so a failure that will be retried stays silent. With
    // no retry coming, the alert and badge let the user fetch the update by hand; a missing error
    // ends with the reset.
    if (error && !error->userInfo[kOUAutodownloadWillRetryKey].boolValue()) {
        _showSUAvailableAlertForDescriptor(descriptor);
        _toggleSettingsBadge(true);
    }
}

void HTSoftwareUpdateController::_showSUAvailableAlertForDescriptor(const std::shared_ptr<OUDescriptor>& descriptor)
{
    if (OUManagerClient::_shouldDisallowAvailabilityNotifications()) {
        HTSoftwareUpdateLog("Ignoring SU availability notification because a preference has disabled them.");
        return;
    }
    auto self = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    HTAlertItemsController::sharedInstance()->activateAlertItem(std::make_shared<HTSoftwareUpdateAvailableAlertItem>(descriptor, self));
}

void HTSoftwareUpdateController::_dismissInstallFailureAlertsWithoutRepop()
{
    auto alerts = HTAlertItemsController::sharedInstance();
    for (const auto& item : alerts->alertItemsOfClass<HTBaseSoftwareUpdateInstallFailureAlertItem>()) {
        // Marked before it is dismissed, so the item already counts as answered when its dismissal
        // is handled.
        std::static_pointer_cast<HTBaseSoftwareUpdateInstallFailureAlertItem>(item)->setActionTaken(true);
        item->dismiss();
    }
}

void HTSoftwareUpdateController::_toggleSettingsBadge(bool on)
{
    auto settings = HTDefaults::externalDefaults()->settingsDefaults();
    // The saved flag, not the icon, tells whether the badge is on, which makes repeated calls
    // harmless to a badge changed elsewhere.
    if (settings->isBadgedForSoftwareUpdate() == on)
        return;
    if (on && userSessionController_ && userSessionController_->sessionType() == 2) {
        HTSoftwareUpdateLog("Not badging Settings for a software update in a shared user session.");
        return;
    }
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kHTSoftwareUpdateSettingsBundleIdentifier);
    // Returns before the flag is saved, so a later call tries again once the application exists.
    if (!application)
        return;
    if (on) {
        application->setBadge(FNValue(std::int64_t(1)));
    } else {
        const FNValue badge = application->badgeNumberOrString();
        // Only a badge of at most 1 can be this one alone. A badge of 3 or a text has another
        // source and stays, though the saved flag is still turned off.
        if (badge.isInteger() && badge.integerValue() <= 1)
            application->setBadge(FNValue());
    }
    HTSoftwareUpdateLog("Saving badge to Settings icon: %@", application->badgeNumberOrString());
    settings->setBadgedForSoftwareUpdate(on);
}

void HTSoftwareUpdateController::_prepareMigrationForSettingsReset()
{
    // Taken before the settings are reset; `_completeMigrationForSettingsReset` puts it back, so
    // the two must be called in that order around the reset.
    settingsResetPrefsBadgedFlag_ = HTDefaults::externalDefaults()->settingsDefaults()->isBadgedForSoftwareUpdate();
}

void HTSoftwareUpdateController::_completeMigrationForSettingsReset()
{
    HTDefaults::externalDefaults()->settingsDefaults()->setBadgedForSoftwareUpdate(settingsResetPrefsBadgedFlag_);
    // A record wiped by the reset would look like a new system at the next startup, and the
    // migration would clear the badge flag just put back.
    if (const std::optional<std::string> current = htSoftwareUpdateDeviceVersion())
        HTDefaults::localDefaults()->softwareUpdateDefaults()->setLastOSVersion(*current);
}

void HTSoftwareUpdateController::_migrateForNewOSVersionIfNecessary()
{
    auto area = HTDefaults::localDefaults()->softwareUpdateDefaults();
    const std::optional<std::string> running = htSoftwareUpdateDeviceVersion();
    const FNValue last = area->lastOSVersion();
    // Without the running version there is nothing to compare: the record stays as it was.
    if (!running) {
        FNLog("Not checking for a new OS version at startup: the device gives no build version; the last one stays recorded");
        return;
    }
    const std::string& current = *running;
    // The same version needs nothing, and a record that is neither text nor null is left
    // untouched. Nothing recorded goes on to the migration.
    if ((last.isString() && last.stringValue() == current) || (!last.isNull() && !last.isString()))
        return;
    if (htSoftwareUpdateRecordNamesNoBuild(last)) {
        FNLog("The last OS version %@ names no build; %@ is recorded without migrating", FNLogQuoted(last.stringValue()), current);
        area->setLastOSVersion(current);
        area->synchronize();
        return;
    }
    HTSoftwareUpdateLog("Migrating software update settings at startup because a new OS version was detected.");
    // The new version and the cleared state are synchronized together before the badge work, so a
    // startup cut short there does not repeat the migration.
    area->setLastOSVersion(current);
    area->setSoftwareUpdateState(FNValue());
    area->synchronize();
    _toggleSettingsBadge(false);
    // Searching backwards from position 0 is a prefix test: "5.0.1:A1" matches and "15.0:A1" does
    // not. This branch clears the icon whatever its number, where `_toggleSettingsBadge` spares
    // higher ones.
    if (last.isString() && last.stringValue().rfind("5.0", 0) == 0) {
        HTSoftwareUpdateLog("Running software update badge migration from 5.0 (clearing Settings badge)");
        area->clearLegacyBadgePreference();
        HTDefaults::externalDefaults()->settingsDefaults()->setBadgedForSoftwareUpdate(false);
        if (auto app = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kHTSoftwareUpdateSettingsBundleIdentifier))
            app->setBadge(FNValue());
    }
}

void HTSoftwareUpdateController::_postDownloadState(bool downloading)
{
    // Observers get the state as a boolean under "downloading": true at the start, false at
    // failure and finish alike.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSoftwareUpdateDownloadStateChangedNotification, nullptr,
                                                                FNValue::dictionary({{"downloading", downloading}}));
}

// Manager client callbacks.

void HTSoftwareUpdateController::clientDownloadDidStart(OUManagerClient&, const std::shared_ptr<OUDownload>& download)
{
    // An update held from an earlier download is dropped, since the new download takes its place.
    _resetStateForReason(FNFormat("New download started: %p for descriptor: %@", download.get(),
                                  download ? download->descriptor() : nullptr));
    _postDownloadState(true);
}

void HTSoftwareUpdateController::clientDownloadProgressDidChange(OUManagerClient&, const std::shared_ptr<OUDownload>& download)
{
    // Progress is the only sign of a remotely queued download, and the phase passes, so the fact
    // is kept in the model.
    if (download && download->progress().phase == kOUDownloadPhaseUpdateFetchingQueuedRemote && alertModel_)
        alertModel_->setDownloadWasQueuedRemotely(true);
}

void HTSoftwareUpdateController::clientDownloadDidFail(OUManagerClient&, const std::shared_ptr<OUDownload>& download,
                                                       const OUError& error)
{
    HTSoftwareUpdateLog("Software update download (%p) failed with error: %@", download.get(), error.description());
    if (alertModel_)
        alertModel_->setDownloadWasQueuedRemotely(false);
    // The order decides what the user sees: a cancellation of their own says nothing, an automatic
    // download with policy type 1 takes the quiet path, and other downloads with a descriptor get
    // a failure alert.
    if (error.userInfo[kOUUserRequestedKey].boolValue()) {
        HTSoftwareUpdateLog("User requested cancellation of the SU download; withholding the notification to the user of the failure.");
    } else if (download && download->metadata().isAutoDownload && download->metadata().activeDownloadPolicyType == 1) {
        _autoDownloadUnknownToUserFailed(download->descriptor(), error);
    } else if (download && download->descriptor()) {
        auto item = std::make_shared<HTSoftwareUpdateDownloadFailedAlertItem>(
            download->descriptor(), std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this()));
        item->setError(error);
        HTAlertItemsController::sharedInstance()->activateAlertItem(item);
    }
    _postDownloadState(false);
}

void HTSoftwareUpdateController::clientDownloadDidFinish(OUManagerClient&, const std::shared_ptr<OUDownload>& download)
{
    HTSoftwareUpdateLog("Software update download (%p) completed successfully: %@", download.get(), download);
    // Sent before the null test and the manager's answer, so observers hear of the end in each
    // case.
    _postDownloadState(false);
    if (!download)
        return;
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    _isUpdateInstallable([weakSelf, download](std::uint32_t reasons) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (reasons & HTSoftwareUpdateNotInstallableNotInstallable) {
            self->_resetStateForReason("Not Installable");
            return;
        }
        // Held before the model is told, because a realert with no update held would only clear
        // the schedule.
        self->updateToInstall_ = download;
        // The update is kept but neither alert nor badge follows, as its installation is already
        // under way.
        if (reasons & HTSoftwareUpdateNotInstallableAlreadyInstalling)
            return;
        self->alertModel_->didDownloadUpdate(download);
        // Someone who asked for the download is probably waiting, so the alert comes now.
        // Otherwise it waits for the default time in the evening.
        if (self->alertModel_->alertFlow() == HTSoftwareUpdateAlertFlowManualUserDownload)
            self->_showNextInstallAlert(reasons, true, nullptr);
        else
            self->_realertWithStrategy(HTSoftwareUpdateRepopStrategyDefault, "Download completed successfully.");
        self->_toggleSettingsBadge(true);
    });
}

void HTSoftwareUpdateController::clientDownloadWasInvalidatedForNewUpdateAvailable(OUManagerClient&,
                                                                                   const std::shared_ptr<OUDescriptor>& descriptor)
{
    _resetStateForReason(FNFormat("Download invalidated for new update available: %@", descriptor));
}

void HTSoftwareUpdateController::clientAutomaticDownloadDidFailToStart(OUManagerClient&,
                                                                       const std::shared_ptr<OUDescriptor>& descriptor,
                                                                       const std::optional<OUError>& error)
{
    // Treated like a failed automatic download, since the user knew of neither.
    _autoDownloadUnknownToUserFailed(descriptor, error);
}

void HTSoftwareUpdateController::clientInstallDidStart(OUManagerClient&, const std::shared_ptr<OUDescriptor>& descriptor)
{
    HTSoftwareUpdateLog("Software update install began for update: %@", descriptor);
    // No reminder may interrupt an install that has begun.
    _realertWithStrategy(HTSoftwareUpdateRepopStrategyNone, "Install starting.");
    if (auto update = descriptorToInstall()) {
        auto item = std::make_shared<HTSoftwareUpdateVerifyingUpdateAlertItem>(
            update, std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this()));
        HTAlertItemsController::sharedInstance()->activateAlertItem(item);
    }
}

void HTSoftwareUpdateController::clientInstallDidFail(OUManagerClient&, const std::shared_ptr<OUDescriptor>&, const OUError& error)
{
    HTSoftwareUpdateLog("Software update failed to apply update with error: %@", error.description());
    // The verifying alert goes before the failure alert arrives, or both would be queued at once.
    HTAlertItemsController::sharedInstance()->deactivateAlertItemsOfClass<HTSoftwareUpdateVerifyingUpdateAlertItem>();
    _handleInstallError(error);
    // Cleared after the error was handled, because `_handleInstallError` decides by these options
    // whether to stay quiet.
    pendingInstallOptions_.reset();
}

void HTSoftwareUpdateController::clientInstallDidFinish(OUManagerClient&, const std::shared_ptr<OUDescriptor>&)
{
    HTSoftwareUpdateLog("Software update applied.  Rebooting.");
    // Turned off before the reboot, while the saved flag and the icon can still be changed.
    _toggleSettingsBadge(false);
    if (auto app = Hearth::sharedApplicationIfExists())
        app->reboot(pendingInstallOptions_ && pendingInstallOptions_->installDark());
}

// Auto-install operation callbacks.

void HTSoftwareUpdateController::autoInstallOperationWasCancelled(const std::shared_ptr<OUAutoInstallOperation>& operation)
{
    // Only the tracked operation may change the schedule. A late call from a replaced one merely
    // loses its delegate, so it does not call again.
    if (operation == trackedOperation_) {
        _autoInstallOperationWasCancelled(operation, HTSoftwareUpdateRepopStrategyDefault);
        return;
    }
    operation->setDelegate({});
    HTSoftwareUpdateLog("Auto install operation (%p) cancelled, but we weren't tracking it (tracking %p currently).", operation.get(),
                        trackedOperation_.get());
}

void HTSoftwareUpdateController::autoInstallOperationDidExpire(const std::shared_ptr<OUAutoInstallOperation>& operation)
{
    if (operation == trackedOperation_) {
        // An expired operation brings the question back at once, whereas a cancelled one waits for
        // the default time.
        _autoInstallOperationDidExpire(operation, HTSoftwareUpdateRepopStrategyImmediate);
        return;
    }
    operation->setDelegate({});
    HTSoftwareUpdateLog("Auto install operation (%p) expired, but we weren't tracking it (tracking %p currently).", operation.get(),
                        trackedOperation_.get());
}

void HTSoftwareUpdateController::autoInstallOperationDidConsent(const std::shared_ptr<OUAutoInstallOperation>& operation)
{
    if (operation != trackedOperation_)
        HTSoftwareUpdateLog("Shouldn't get operation install consent for things that we aren't tracking (got operation: %p, tracking operation: %p)",
                            operation.get(), trackedOperation_.get());
}

void HTSoftwareUpdateController::autoInstallOperationIsReadyToInstall(const std::shared_ptr<OUAutoInstallOperation>& operation,
                                                                      std::function<void(bool, std::optional<OUError>)> response)
{
    // The answer tells the manager whether the install alert went up. The chosen install itself
    // comes later, by way of `installNowFromSource` or `installTonightWithOperation`.
    HTSoftwareUpdateLog("Received event that auto install operation is ready to install (operation = %p, currentlyScheduledOperation = %p).",
                        operation.get(), trackedOperation_.get());
    if (operation != trackedOperation_) {
        // The manager waits for an answer; one we do not track is declined rather than left hanging.
        HTSoftwareUpdateLog("Auto install operation (%p) is ready to install, but we weren't tracking it (tracking %p currently).",
                            operation.get(), trackedOperation_.get());
        response(false, std::nullopt);
        return;
    }
    if (alertModel_->alertFlow() != HTSoftwareUpdateAlertFlowInstallTonightWithCountdown)
        HTSoftwareUpdateLog("We should only be in the install tonight alert flow.");
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    _isUpdateInstallable([weakSelf, operation, response](std::uint32_t reasons) {
        auto self = weakSelf.lock();
        if (!self) {
            response(false, std::nullopt);
            return;
        }
        // The mark travels with the alert into the install. It keeps failures quiet while the
        // screen is off and leaves the model's flow unchanged in `_doInstallNow`.
        auto options = std::make_shared<HTSoftwareUpdateInstallOptions>();
        options->setAutomaticInstallAttempt(true);
        // Passing false keeps a failed attempt from touching the schedule, since the operation is
        // still tracked.
        const bool attempting = self->_showNextInstallAlert(reasons, false, options);
        HTSoftwareUpdateLog("Auto install operation (%p) is ready to install, and attempting: %@", operation.get(),
                            attempting ? "YES" : "NO");
        response(attempting, std::nullopt);
    });
}

void HTSoftwareUpdateController::_autoInstallOperationWasCancelled(const std::shared_ptr<OUAutoInstallOperation>& operation,
                                                                   std::uint64_t strategy)
{
    HTSoftwareUpdateLog("Auto install operation (%p) was cancelled.", operation.get());
    // Tracking ends first, with the delegate removed, so the cancel inside does not come back
    // here. The model then leaves its flow, and the realert in `_dismissInstallAlerts` works from
    // the new one.
    _setTryTonightAutoInstallOperation(nullptr, true);
    alertModel_->autoInstallOperationWasCancelledOrExpired();
    _dismissInstallAlerts("Auto install operation cancelled", true, strategy);
}

void HTSoftwareUpdateController::_autoInstallOperationDidExpire(const std::shared_ptr<OUAutoInstallOperation>& operation,
                                                                std::uint64_t strategy)
{
    HTSoftwareUpdateLog("Auto install operation (%p) expired.", operation.get());
    // Same order as for a cancelled operation. `operation` may be null when
    // `_scheduleInstallTonight` got none, which is why it is only logged.
    _setTryTonightAutoInstallOperation(nullptr, true);
    alertModel_->autoInstallOperationWasCancelledOrExpired();
    _dismissInstallAlerts("Auto install operation expired", true, strategy);
}

void HTSoftwareUpdateController::alertModelAlertFlowDidChange(HTSoftwareUpdateAlertModel&, std::uint64_t from, std::uint64_t to)
{
    HTSoftwareUpdateLog("InstallAlertFlow changed from %@ to %@", HTStringFromSoftwareUpdateAlertFlow(from),
                        HTStringFromSoftwareUpdateAlertFlow(to));
    // A tracked operation belongs to the tonight countdown alone; in another flow it could install
    // without the user expecting it.
    if (to != HTSoftwareUpdateAlertFlowInstallTonightWithCountdown)
        _setTryTonightAutoInstallOperation(nullptr, true);
}

// Re-alerts.

void HTSoftwareUpdateController::repopInstallAlertWithDefaultDurationFromNowForReason(const std::string& reason)
{
    // The reminder is set before the model hears of the choice. Should the model change its flow
    // in answer, the reminder stays, as the flow callback does not touch the timer.
    _realertWithStrategy(HTSoftwareUpdateRepopStrategyDefault, reason);
    if (alertModel_)
        alertModel_->userSelectedRemindMeLater();
}

void HTSoftwareUpdateController::repopInstallAlertWithWeekDurationFromNowForReason(const std::string& reason)
{
    // Aims at an evening about a week from now, not at exactly seven days later.
    _realertWithStrategy(HTSoftwareUpdateRepopStrategyOneWeek, reason);
    if (alertModel_)
        alertModel_->userSelectedRemindMeLater();
}

void HTSoftwareUpdateController::_realertWithStrategy(std::uint64_t strategy, const std::string& reason)
{
    // Each call starts by ending the wait and its observers, so at most one way of bringing the
    // alert back is active. Only the until-able case below sets them up again.
    scheduleInstallAlertWhenAble_ = false;
    _unregisterForInstallationConstraintChangeNotifications();
    if (!updateToInstall_ || !alertModel_ || alertModel_->alertFlow() == HTSoftwareUpdateAlertFlowNone) {
        // Passing no date also stops the timer, so an old reminder cannot fire for an update that
        // has gone.
        _scheduleInstallAlertReminder(std::nullopt, strategy, "No more update to install.");
        HTSoftwareUpdateLog("[Install Alert] Installation alert was halted due to not having an update to install anymore.");
        return;
    }
    HTSoftwareUpdateLog("[Install Alert] Repop strategy changed to: %@ (Reason=%@)", htSoftwareUpdateStrategyName(strategy), reason);
    const FNDate now = FNDate::now();
    switch (strategy) {
    case HTSoftwareUpdateRepopStrategyNone:
        _scheduleInstallAlertReminder(std::nullopt, strategy, reason);
        break;
    case HTSoftwareUpdateRepopStrategyDefault:
        _scheduleInstallAlertReminder(_computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(std::nullopt), strategy, reason);
        break;
    case HTSoftwareUpdateRepopStrategyImmediate:
        // The timer and stored date are cleared before the check starts, and that check may
        // schedule a new reminder if the alert cannot appear yet.
        _scheduleInstallAlertReminder(std::nullopt, strategy, reason);
        _showOrScheduleNextInstallAlert();
        break;
    case HTSoftwareUpdateRepopStrategyImmediateWithSmallBuffer:
        // Five seconds of grace after a constraint ends, so the alert does not land on the very
        // moment a call or sync finishes.
        _scheduleInstallAlertReminder(now.dateByAddingTimeInterval(5), strategy, reason);
        break;
    case HTSoftwareUpdateRepopStrategyOneMinute:
        _scheduleInstallAlertReminder(now.dateByAddingTimeInterval(60), strategy, reason);
        break;
    case HTSoftwareUpdateRepopStrategyOneWeek:
        // Seven days is 604800 seconds. From a Monday at 3 PM the search starts the next Monday at
        // 3 PM and settles on that evening, or the following one if it is already too late.
        _scheduleInstallAlertReminder(_computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(now.dateByAddingTimeInterval(7 * 86400.0)),
                                      strategy, reason);
        break;
    case HTSoftwareUpdateRepopStrategyUntilAble:
        // No timer runs in this case: the constraint observers registered below bring the alert
        // back, and they do so only while this flag is set.
        scheduleInstallAlertWhenAble_ = true;
        _scheduleInstallAlertReminder(std::nullopt, strategy, reason);
        _registerForInstallationConstraintChangedNotifications();
        break;
    default:
        // An unknown strategy leaves the timer as it was, though the wait and its observers have
        // already ended.
        break;
    }
}

void HTSoftwareUpdateController::_scheduleInstallAlertReminder(std::optional<FNDate> date, std::uint64_t strategy,
                                                               const std::string& reason)
{
    // The old timer is always invalidated, which keeps two reminders from firing.
    if (installTimer_) {
        installTimer_->invalidate();
        installTimer_.reset();
    }
    // Stored even when the date is empty, so a cleared reminder does not come back at the next
    // startup.
    if (alertModel_)
        alertModel_->setInstallAlertRepopStrategy(strategy, date);
    if (!date) {
        HTSoftwareUpdateLog("[Install Alert] Cleared software update install alert reminder date for reason: %@", reason);
        return;
    }
    HTSoftwareUpdateLog("[Install Alert] Scheduling new software update install alert reminder at %@ for reason: %@ (repopStrategy: %@)",
                        HTSoftwareUpdateLogDate(date), reason, htSoftwareUpdateStrategyName(strategy));
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    installTimer_ = std::make_shared<PXPersistentTimer>(*date, kHTSoftwareUpdateInstallAlertReminderService, FNValue(),
                                                        [weakSelf](PXPersistentTimer&) {
                                                            // The reasons are checked anew when the timer fires,
                                                            // since they may have changed since it was set.
                                                            if (auto self = weakSelf.lock())
                                                                self->_showOrScheduleNextInstallAlert();
                                                        });
    installTimer_->setUserVisible(true);
    installTimer_->setMinimumEarlyFireProportion(1.0);
    installTimer_->scheduleInRunLoop(FNRunLoop::main());
}

std::optional<FNDate> HTSoftwareUpdateController::_getNextLastPredictedUnlockDateFromTandem(std::optional<FNDate> start)
{
    TDSleepForAutoSu predictor;
    if (start) {
        // With a start date the predictor is asked about that day; without one it looks for the
        // next last unlock from now.
        const std::optional<FNDate> predicted = predictor.predicitLastUnlockForDay(*start);
        HTSoftwareUpdateLog("[%s] Tandem predicts the next last unlock date from %@ is %@", "_getNextLastPredictedUnlockDateFromTandem",
                            HTSoftwareUpdateLogDate(start), HTSoftwareUpdateLogDate(predicted));
        return predicted;
    }
    const std::optional<FNDate> predicted = predictor.predictNextDateForLastUnlockAttemptOfTheDay();
    HTSoftwareUpdateLog("[%s] Tandem predicts the next last unlock date from now is %@", "_getNextLastPredictedUnlockDateFromTandem",
                        HTSoftwareUpdateLogDate(predicted));
    return predicted;
}

FNDate HTSoftwareUpdateController::_computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(std::optional<FNDate> start)
{
    constexpr const char* operation = "_computeNextLastPredictedUnlockDateMinus4HoursFromStartDate";
    const std::optional<FNDate> predicted = _getNextLastPredictedUnlockDateFromTandem(start);
    // Without a start date the result is measured against now.
    const FNDate base = start.value_or(FNDate::now());
    std::optional<FNDate> candidate;
    if (predicted)
        candidate = predicted->dateByAddingTimeInterval(-4 * 3600.0);
    // A prediction of 11:30 PM seen from 2 PM gives 7:30 PM, which is used. The same prediction
    // seen from 8 PM gives a time already past, and the fixed hour takes over.
    if (!candidate || *candidate <= base) {
        HTSoftwareUpdateLog("[%s] Tandem prediction -4 hours (%@) is before start date (%@) or nil.  Correcting to use hardcoded 8:00 PM on or after the start date.",
                            operation, HTSoftwareUpdateLogDate(candidate), HTSoftwareUpdateLogDate(base));
        const FNDate day = GWDateFormatterCache::startOfDayForDate(base);
        FNDate eight = HTDateAtTimeOfDay(day, 20 * 3600.0);
        // At 8:30 PM today's 8 PM has passed, so tomorrow's is taken. Adding 36 hours to midnight
        // lands near noon of the next day even when the clocks change; 24 hours could end at 11 PM
        // of the same day.
        if (eight <= base)
            eight = HTDateAtTimeOfDay(GWDateFormatterCache::startOfDayForDate(day.dateByAddingTimeInterval(36 * 3600.0)), 20 * 3600.0);
        candidate = eight;
    }
    HTSoftwareUpdateLog("[%s] Final date computed: %@", operation, HTSoftwareUpdateLogDate(candidate));
    return *candidate;
}

void HTSoftwareUpdateController::_registerForInstallationConstraintChangedNotifications()
{
    // Old observers go first, so calling this repeatedly does not make one change arrive twice.
    _unregisterForInstallationConstraintChangeNotifications();
    auto center = FNNotificationCenter::defaultCenter();
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    // The helper captures locals by reference and is used only inside this method; the stored
    // observer copies the handler and holds the controller weakly.
    auto observe = [&](const char* name, std::function<void(HTSoftwareUpdateController&)> handler) {
        constraintObservations_.push_back(center->addObserverForName(name, nullptr, nullptr, [weakSelf, handler](const std::shared_ptr<FNNotification>&) {
            if (auto self = weakSelf.lock())
                handler(*self);
        }));
    };
    // Each handler reads the present state and not the notification, so a late one still reports
    // what holds now. The two sync session handlers are the exception, as their names already tell
    // it.
    observe(HTDevicePasscodeLockStateDidChangeNotification, [](HTSoftwareUpdateController& self) {
        auto lock = HTDeviceLockController::sharedController();
        self.constraintChanged(lock && lock->isPasscodeLocked(), "Passcode Locked");
    });
    observe(HTCallCountChangedNotification,
            [](HTSoftwareUpdateController& self) { self.constraintChanged(htSoftwareUpdateCallCount() != 0, "Phone Call"); });
    observe(kHTSyncSessionBegan, [](HTSoftwareUpdateController& self) { self.constraintChanged(true, "Melodeon Sync"); });
    observe(kHTSyncSessionEnded, [](HTSoftwareUpdateController& self) { self.constraintChanged(false, "Melodeon Sync"); });
    observe(HTMelodeonRestoreStateDidChangeNotification, [](HTSoftwareUpdateController& self) {
        auto sync = HTSyncController::sharedInstanceIfExists();
        self.constraintChanged(sync && sync->isRestoring(), "Skyvault Restore");
    });
    // Beginning and end share one handler, because it asks whether a restore is running.
    auto skyvault = [](HTSoftwareUpdateController& self) {
        auto modeless = HTModelessSyncController::sharedInstanceIfExists();
        self.constraintChanged(modeless && modeless->isRestoringFromSkyvault(), "Skyvault Restore");
    };
    observe(HTSkyvaultRestoreDidBeginNotification, skyvault);
    observe(HTSkyvaultRestoreDidEndNotification, skyvault);
    observe(HTHomescreenDisplayChangedNotification, [](HTSoftwareUpdateController& self) {
        // Matches the wait for the homescreen in `_showNextInstallAlert`. It is not a constraint
        // that can take an alert down, so only its appearance matters, and the alert comes without
        // the five second buffer.
        if (htSoftwareUpdateShowingHomescreen() && self.scheduleInstallAlertWhenAble_)
            self._realertWithStrategy(HTSoftwareUpdateRepopStrategyImmediate, "Homescreen activated");
    });
    OUNetworkMonitor::sharedInstance()->addObserver(std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this()));
}

void HTSoftwareUpdateController::_unregisterForInstallationConstraintChangeNotifications()
{
    constraintObservations_.clear();
    // Passes the plain pointer, because the destructor comes through here too and
    // `shared_from_this` no longer works there.
    OUNetworkMonitor::sharedInstance()->removeObserver(this);
}

void HTSoftwareUpdateController::constraintChanged(bool holds, const std::string& reason)
{
    // A phone call during the alert takes it down and sets the wait; the end of the call brings it
    // back five seconds later, after a fresh check. If another reason still holds, that check
    // waits again. Without a wait, the end of a constraint changes nothing.
    if (holds)
        _dismissInstallAlerts(reason, false, HTSoftwareUpdateRepopStrategyUntilAble);
    else if (scheduleInstallAlertWhenAble_)
        _realertWithStrategy(HTSoftwareUpdateRepopStrategyImmediateWithSmallBuffer, reason);
}

void HTSoftwareUpdateController::networkChangedFromNetworkType(int from, int to)
{
    HTSoftwareUpdateLog("network changed from %@ to %@, _scheduleInstallAlertWhenAble: %d", OUStringFromNetworkType(from),
                        OUStringFromNetworkType(to), scheduleInstallAlertWhenAble_ ? 1 : 0);
    // Only the loss of every network counts as the constraint; a switch from one type to another
    // reads as its end.
    constraintChanged(to == OUNetworkTypeNone, "Network Required");
}

void HTSoftwareUpdateController::_dismissInstallAlerts(const std::string& reason, bool includingInstallTonight, std::uint64_t strategy)
{
    auto alerts = HTAlertItemsController::sharedInstance();
    // The install alert is always dismissed. The later-alert and the authentication go only when
    // the caller asks, so a passing constraint does not break off a passcode being entered.
    for (const auto& item : alerts->alertItemsOfClass<HTSoftwareUpdateInstallAlertItem>())
        item->dismiss();
    if (includingInstallTonight) {
        for (const auto& item : alerts->alertItemsOfClass<HTSoftwareUpdateInstallLaterAlertItem>())
            item->dismiss();
        auto active = HTWorkspaceActiveAlert();
        // Deactivating the authentication makes it report failure if it has not answered yet, so
        // an install waiting on it does not go on.
        if (active && active->isKindOf<HTSoftwareUpdateAuthenticationAlertViewController>())
            HTWorkspaceDeactivateAlert(active);
    }
    // Comes after the dismissals, so the strategy given here has the last word over a reminder
    // that a dismissal may have set.
    _realertWithStrategy(strategy, reason);
}

void HTSoftwareUpdateController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key)
{
    // Reacts to the one test setting, and only while there is an update and a flow, so trying a
    // strategy cannot raise an alert from nothing.
    if (key != "repopStrategyTest" || !updateToInstall_ || !alertModel_ || alertModel_->alertFlow() == HTSoftwareUpdateAlertFlowNone)
        return;
    auto softwareUpdate = std::dynamic_pointer_cast<HTSoftwareUpdateSettings>(settings);
    if (softwareUpdate)
        _realertWithStrategy(softwareUpdate->repopStrategyTest(), "Prototype Settings Changed");
}

// Installing.

void HTSoftwareUpdateController::installNowFromSource(std::uint64_t source, std::shared_ptr<HTSoftwareUpdateInstallOptions> options)
{
    _installUpdate(HTSoftwareUpdateInstallTypeNow, nullptr, source, std::move(options));
}

void HTSoftwareUpdateController::installTonightWithOperation(std::shared_ptr<OUAutoInstallOperation> operation,
                                                             std::shared_ptr<HTSoftwareUpdateInstallOptions> options)
{
    _installUpdate(HTSoftwareUpdateInstallTypeTonight, std::move(operation), HTSoftwareUpdateInstallSourceUserAction, std::move(options));
}

void HTSoftwareUpdateController::_createInstallTonightOperationWithResult(
    const std::function<void(std::shared_ptr<OUAutoInstallOperation>)>& result)
{
    // The operation handed on may be null, so receivers test it before use.
    client_->currentAutoInstallOperation(true, [result](std::shared_ptr<OUAutoInstallOperation> operation, std::optional<OUError>) {
        HTSoftwareUpdateLog("Got new auto install operation: (%p)", operation.get());
        result(operation);
    });
}

bool HTSoftwareUpdateController::_createKeybagForPasscode(const std::string& passcode, bool forInstallTonight)
{
    // A failure here makes the authentication count as failed, and the installation does not
    // continue.
    if (!client_->createInstallationKeybag(passcode, forInstallTonight)) {
        HTSoftwareUpdateLog("[Install Alert] Unable to create installation keybag with passcode!");
        return false;
    }
    HTSoftwareUpdateLog("[Install Alert] Authenticated for passcode and terms and conditions!");
    // Only logged: the keybag was made, so the install goes on regardless.
    if (client_->isInstallationKeybagRequired())
        HTSoftwareUpdateLog("Installation keybag should no longer be required at this point.");
    return true;
}

void HTSoftwareUpdateController::_installUpdate(std::uint64_t type, std::shared_ptr<OUAutoInstallOperation> operation,
                                                std::uint64_t source, std::shared_ptr<HTSoftwareUpdateInstallOptions> options)
{
    // The update may have been reset while the alert was still up. The alerts are then taken down
    // and nothing is installed.
    if (!updateToInstall_) {
        _dismissInstallAlerts("No update to install anymore", true, HTSoftwareUpdateRepopStrategyNone);
        return;
    }
    if (type == HTSoftwareUpdateInstallTypeNow && operation)
        HTSoftwareUpdateLog("Should not have an install operation with an install type of Now");
    if (type == HTSoftwareUpdateInstallTypeTonight && !operation)
        HTSoftwareUpdateLog("Should always have an install operation with an install type of Tonight");
    // Only an automatic source together with an automatic attempt restarts dark. An attempt the
    // user confirmed lights up as usual.
    if (options && source == HTSoftwareUpdateInstallSourceAutomatic && options->automaticInstallAttempt())
        options->setInstallDark(true);
    HTSoftwareUpdateLog("Installation asked for of type: %@", HTStringFromSoftwareUpdateInstallType(type).value_or("(null)"));
    // The reminder is cleared before authentication, so it cannot raise a second install alert
    // over the passcode or the terms.
    _realertWithStrategy(HTSoftwareUpdateRepopStrategyNone, "Install");
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    // Holds all that the install needs, because it may run much later, after the user has entered
    // the passcode and agreed.
    auto continuation = [weakSelf, type, operation, options] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // Takes down the authentication alert as well. Its completion is spent by then, so this
        // sends no failure.
        self->_dismissInstallAlerts("Install authentication succeeded.", true, HTSoftwareUpdateRepopStrategyNone);
        self->_dismissInstallFailureAlertsWithoutRepop();
        if (type == HTSoftwareUpdateInstallTypeTonight)
            self->_doInstallTonight(operation, true);
        else
            self->_doInstallNow(options);
    };
    // The manager's need for a keybag alone decides whether the passcode and terms come up; an
    // earlier authentication that still holds is not repeated.
    if (client_->isInstallationKeybagRequired()) {
        HTSoftwareUpdateLog("Presenting authentication UI because: keybagRequired=%d, installTypeTonight? %d", 1,
                            type == HTSoftwareUpdateInstallTypeTonight ? 1 : 0);
        _presentAuthenticationUI(
            [continuation](bool success) {
                if (success)
                    continuation();
            },
            type, operation);
        return;
    }
    continuation();
}

void HTSoftwareUpdateController::_presentAuthenticationUI(std::function<void(bool)> completion, std::uint64_t type,
                                                          std::shared_ptr<OUAutoInstallOperation> operation)
{
    HTSoftwareUpdateLog("[Install Alert] Presenting authentication UI for installation.");
    auto descriptor = descriptorToInstall();
    // Without a descriptor the terms are empty, and the alert skips that step.
    auto alert = std::make_shared<HTSoftwareUpdateAuthenticationAlertViewController>(descriptor ? descriptor->termsText() : std::string(),
                                                                                     type, operation);
    alert->setAnimateOthersSuspension(true);
    auto lock = HTDeviceLockController::sharedController();
    // Read once before the alert goes up, so the completion judges the answer by whether a
    // passcode was set when it was asked for.
    const bool passcodeSet = lock && lock->hasPasscodeSet();
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    alert->setCompletion([weakSelf, completion, type, passcodeSet](bool success, std::optional<std::string> passcode) {
        auto self = weakSelf.lock();
        HTSoftwareUpdateLog("[Install Alert] Authentication success for tonight (%d)? %@", type == HTSoftwareUpdateInstallTypeTonight ? 1 : 0,
                            success ? "YES" : "NO");
        // Stays false unless the user agreed, the controller still exists and, with a passcode
        // set, the keybag was made. `completion` is called with it either way.
        bool result = false;
        if (success && self) {
            if (passcodeSet) {
                result = self->_createKeybagForPasscode(passcode.value_or(""), type == HTSoftwareUpdateInstallTypeTonight);
            } else {
                HTSoftwareUpdateLog("[Install Alert] Authenticated for terms and conditions only [no passcode set]!");
                result = true;
            }
        }
        completion(result);
    });
    // The completion is in place before this, since the alert may answer soon after it is
    // activated.
    HTWorkspaceActivateAlert(alert);
}

void HTSoftwareUpdateController::_doInstallNow(std::shared_ptr<HTSoftwareUpdateInstallOptions> options)
{
    // An automatic attempt comes from a plan already made, so it leaves the flow alone; telling
    // the model of an install now could end the tonight flow and cancel its operation.
    if (!(options && options->automaticInstallAttempt()))
        alertModel_->willInstallWithType(HTSoftwareUpdateInstallTypeNow);
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    client_->installUpdate(descriptorToInstall(), [weakSelf, options](bool started, std::optional<OUError> error) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (started) {
            HTSoftwareUpdateLog("Installation starting: options = %@", options ? options->description() : std::string("(null)"));
            // Kept only once the install has begun; a later failure and the reboot both read it.
            // An install that did not start reports its error directly below.
            self->pendingInstallOptions_ = options;
            return;
        }
        HTSoftwareUpdateLog("Unable to start the software update installation.  Something went wrong.");
        self->_handleInstallError(error.value_or(OUError{}));
    });
}

void HTSoftwareUpdateController::_doInstallTonight(std::shared_ptr<OUAutoInstallOperation> operation, bool consent)
{
    // Comes before the operation is tracked. In the other order, a change of flow could reach
    // `alertModelAlertFlowDidChange` and cancel the operation just accepted.
    alertModel_->willInstallWithType(HTSoftwareUpdateInstallTypeTonight);
    if (operation && HTAutoInstallOperationIsValid(*operation)) {
        _scheduleInstallTonight(std::move(operation), consent);
        return;
    }
    HTSoftwareUpdateLog("A software update 'try tonight' auto install operation (%p) was attempted to be scheduled, but it was already expired or cancelled when we got it.  Trying to fetch a new one.",
                        operation.get());
    // The manager may answer on a later turn.
    std::weak_ptr<HTSoftwareUpdateController> weakSelf = std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this());
    // The user has already agreed, so a stale operation is replaced without asking again and the
    // consent is passed along.
    _createInstallTonightOperationWithResult([weakSelf, consent](std::shared_ptr<OUAutoInstallOperation> made) {
        if (auto self = weakSelf.lock())
            self->_scheduleInstallTonight(std::move(made), consent);
    });
}

void HTSoftwareUpdateController::_scheduleInstallTonight(std::shared_ptr<OUAutoInstallOperation> operation, bool consent)
{
    // The null case comes first because the tests after it dereference the operation. Each refused
    // case comes back at the default time, so that a failing operation does not bring the alert up
    // again and again.
    if (!operation) {
        HTSoftwareUpdateLog("A software update 'try tonight' auto install operation (%p) was attempted to be scheduled, but it was nil.",
                            operation.get());
        _autoInstallOperationDidExpire(operation, HTSoftwareUpdateRepopStrategyDefault);
    } else if (HTAutoInstallOperationIsForecastLogicallyExpired(*operation)) {
        HTSoftwareUpdateLog("A software update 'try tonight' auto install operation (%p) was attempted to be scheduled, but it's start date had already begun.",
                            operation.get());
        // Its window has begun but it is still alive, so it is cancelled here; the expired and
        // cancelled cases below need no such call.
        operation->cancel();
        _autoInstallOperationWasCancelled(operation, HTSoftwareUpdateRepopStrategyDefault);
    } else if (operation->isExpired()) {
        HTSoftwareUpdateLog("A software update 'try tonight' auto install operation (%p) was attempted to be scheduled, but it was already expired.",
                            operation.get());
        _autoInstallOperationDidExpire(operation, HTSoftwareUpdateRepopStrategyDefault);
    } else if (operation->isCanceled()) {
        HTSoftwareUpdateLog("A software update 'try tonight' auto install operation (%p) was attempted to be scheduled, but it was already cancelled.",
                            operation.get());
        _autoInstallOperationWasCancelled(operation, HTSoftwareUpdateRepopStrategyDefault);
    } else {
        // Tracked before the agreement is recorded, so a consent callback that follows finds the
        // operation it belongs to.
        _setTryTonightAutoInstallOperation(operation, true);
        if (consent)
            operation->setAgreementStatus(1);
    }
}

void HTSoftwareUpdateController::_setTryTonightAutoInstallOperation(std::shared_ptr<OUAutoInstallOperation> operation,
                                                                    bool cancelIfNecessary)
{
    // Setting the same operation again must not cancel it. This also covers null while nothing is
    // tracked, so callers can clear without testing.
    if (operation == trackedOperation_)
        return;
    if (trackedOperation_) {
        // Removed before the cancel, or the cancellation would come back as though the user had
        // called off the install and would schedule another alert.
        trackedOperation_->setDelegate({});
        if (cancelIfNecessary) {
            HTSoftwareUpdateLog("Cancelling current auto install operation (%@) for new operation: %@ (cancelIfNecessary: %@)",
                                HTAutoInstallOperationDescription(*trackedOperation_),
                                operation ? HTAutoInstallOperationDescription(*operation) : std::string("(null)"), "YES");
            trackedOperation_->cancel();
        }
    }
    trackedOperation_ = operation;
    if (operation) {
        // Weak like the other delegates: the controller owns the operation. The new delegate is
        // set after `trackedOperation_`, so an early callback passes the tracking test.
        operation->setDelegate(std::weak_ptr<OUAutoInstallOperationDelegate>(
            std::static_pointer_cast<HTSoftwareUpdateController>(shared_from_this())));
        HTSoftwareUpdateLog("Now tracking a new install tonight operation: %@", HTAutoInstallOperationDescription(*operation));
    }
}
