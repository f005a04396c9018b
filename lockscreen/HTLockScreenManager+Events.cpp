#include "lockscreen/HTLockScreenManager.h"

#include "applications/HTActivationSettings.h"
#include "car/HTAurigaScreenManager.h"
#include "core/HTDefaults.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUINotifications.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRequests.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* kEventsAttemptOperation = "-[HTLockScreenManager _attemptUnlockWithPasscode:finishUIUnlock:]";
constexpr const char* kEventsAttemptAssertionIdentifier = "UI unlock attempt";
constexpr int kEventsPasscodeUnlockSource = 16;
constexpr int kEventsRemoteLockSource = 7;

} // namespace

bool HTLockScreenManager::attemptUnlockWithPasscode(const std::string& passcode)
{
    return _attemptUnlockWithPasscodeFinishUIUnlock(passcode, true);
}

bool HTLockScreenManager::_attemptUnlockWithPasscodeFinishUIUnlock(const std::string& passcode, bool finishUIUnlock)
{
    if (!disableUnlockAssertions_.empty()) {
        FNLog("Ignoring unlock attempt with passcode due to outstanding prevent unlock assertions: %@",
              disableUnlockReasonsDescription());
        return false;
    }
    if (!uiLocked_ && !appRequestedPasscodeEntry_) {
        FNLogDebug("%s: Not locked so not unlocking", kEventsAttemptOperation);
        return false;
    }
    auto carScreens = HTAurigaScreenManager::sharedInstanceIfExists();
    if (carScreens)
        carScreens->prepareToHandleUnlockAttempt();
    // The passcode lock stays off for the whole attempt, whatever the device lock does meanwhile.
    auto attempt = std::make_shared<HTPasscodeLockDisableAssertion>(kEventsAttemptAssertionIdentifier, 2);
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool unlocked = deviceLock->attemptDeviceUnlockWithPasswordAppRequested(passcode, appRequestedPasscodeEntry_);
    FNLogDebug("%s: Unlock attempt succeeded: %@", kEventsAttemptOperation, std::string(unlocked ? "yes" : "no"));
    if (!unlocked && deviceLock->isBlocked()) {
        if (appRequestedPasscodeEntry_)
            cancelApplicationRequestedDeviceLockEntry();
        if (auto controller = lockScreenViewControllerIfExists())
            controller->setPasscodeLockVisibleAnimated(false, true);
    }
    if (unlocked && carScreens && carScreens->handleUnlockAttempt()) {
        FNLog("Ignoring unlock attempt due to auriga activation");
    } else if (unlocked && finishUIUnlock && uiLocked_) {
        // An application's entry over an unlocked interface has nothing more to unlock.
        HTWorkspaceClearLockInterrupted();
        finishUIUnlockFromSourceWithOptions(kEventsPasscodeUnlockSource, FNValue());
        // The owner's passcode ends what a remote lock limited.
        _lockFeaturesForRemoteLock(false);
    }
    attempt->invalidate();
    return unlocked;
}

bool HTLockScreenManager::applicationRequestedDeviceUnlockWithCompletion(std::function<void(bool unlocked)> completion)
{
    if (HTDeviceLockController::sharedController()->isBlocked()) {
        FNLog("Ignoring application requested device unlock because the device is blocked");
        if (completion)
            FNQueue::main()->async([completion] { completion(false); });
        return false;
    }
    appRequestedPasscodeEntry_ = true;
    setBioUnlockingDisabledForRequester(true, HTApplicationRequestedDeviceUnlockRequester);
    if (completion)
        requestedEntryCompletions_.push_back(std::move(completion));
    if (!passcodeEntryController_) {
        auto self = std::static_pointer_cast<HTLockScreenManager>(shared_from_this());
        passcodeEntryController_ = std::make_shared<HTPasscodeEntryAlertViewController>();
        passcodeEntryController_->setDelegate(self);
        passcodeEntryController_->addObserver(self);
        passcodeEntryController_->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
        HTWorkspaceActivateAlert(passcodeEntryController_);
    }
    return true;
}

void HTLockScreenManager::cancelApplicationRequestedDeviceLockEntry()
{
    appRequestedPasscodeEntry_ = false;
    setBioUnlockingDisabledForRequester(false, HTApplicationRequestedDeviceUnlockRequester);
    // Other processes hear the outcome system-wide; the callers here are answered by the device
    // lock itself, as that state can be set by anyone.
    const bool unlocked = !HTDeviceLockController::sharedController()->isPasscodeLocked();
    auto notify = FCNotifyCenter::sharedInstance();
    if (!requestedEntryDoneToken_)
        requestedEntryDoneToken_ = notify->registerCheck(kHTUserDoneWithRequestedPasscodeUINotification);
    if (requestedEntryDoneToken_)
        notify->setState(*requestedEntryDoneToken_, unlocked ? 1 : 0);
    notify->post(kHTUserDoneWithRequestedPasscodeUINotification);
    if (auto alert = std::exchange(passcodeEntryController_, nullptr)) {
        alert->removeObserver(std::static_pointer_cast<HTLockScreenManager>(shared_from_this()));
        HTWorkspaceDeactivateAlert(alert);
    }
    for (auto& completion : std::exchange(requestedEntryCompletions_, {}))
        FNQueue::main()->async([completion, unlocked] { completion(unlocked); });
}

std::optional<bool> HTLockScreenManager::passcodeEntryAlertViewControllerAuthenticatePasscode(
    HTPasscodeEntryAlertViewController&, const std::optional<std::string>& passcode)
{
    // A finger's entry carries no passcode: the device lock takes it as it stands.
    if (!passcode)
        return std::nullopt;
    return attemptUnlockWithPasscode(*passcode);
}

void HTLockScreenManager::alertDidDeactivate(HTAlert& alert)
{
    if (passcodeEntryController_ && &alert == passcodeEntryController_.get())
        cancelApplicationRequestedDeviceLockEntry();
}

void HTLockScreenManager::remoteLock(bool limitFeatures)
{
    // Without a passcode there is nothing that would ever lift the limits.
    if (limitFeatures && HTDeviceLockController::sharedController()->hasPasscodeSet())
        _lockFeaturesForRemoteLock(true);
    lockUIFromSourceWithOptions(kEventsRemoteLockSource, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false},
                                                                              {HTUILockOptionsLockAutomaticallyKey, true},
                                                                              {HTUILockOptionsForceLockKey, true}}));
}

void HTLockScreenManager::_lockFeaturesForRemoteLock(bool limit)
{
    HTDefaults::localDefaults()->lockScreenDefaults()->setLimitFeaturesForRemoteLock(limit);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTFeaturesShouldBeLockedForRemoteLockNotification, nullptr,
                                                                FNValue::dictionary({{kHTNotificationKeyState, limit}}));
}
