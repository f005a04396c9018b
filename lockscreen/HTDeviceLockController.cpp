#include "lockscreen/HTDeviceLockController.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSDisplayServices.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "device/HTThermalController.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTUserSessionController.h"
#include "telephony/HTTelephonyRadio.h"
#include "usermanagement/UZUser.h"
#include "usermanagement/UZUserManager.h"
#include "vaultbackup/VaultBackup.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"

namespace {

constexpr const char* kSyncSessionBeganNotification = "kHTSyncSessionBegan";
constexpr const char* kSetupStewardCompletedNotification = "HTSetupStewardCompletedNotification";

} // namespace

std::shared_ptr<HTFDeviceLockModel> HTDeviceLockController::_selectDeviceLockModel()
{
    auto userManager = UZUserManager::sharedManager();
    if (userManager->isMultiUser()) {
        if (auto user = userManager->currentUser(); user && user->userType() == 1)
            return std::make_shared<HTFDeviceLockModelEducationalMode>();
    }
    return HTFDeviceLockController::_selectDeviceLockModel();
}

HTDeviceLockController::HTDeviceLockController() : HTFDeviceLockController(_selectDeviceLockModel())
{
    // The guards are members, so the blocks never outlive the controller.
    auto center = FNNotificationCenter::defaultCenter();
    syncObservation_ = center->addObserverForName(kSyncSessionBeganNotification, nullptr, nullptr,
                                                  [this](const auto&) { _clearBlockedState(); });
    stewardObservation_ = center->addObserverForName(kSetupStewardCompletedNotification, nullptr, nullptr,
                                                     [this](const auto&) { _uncachePasscodeIfNecessary(); });
    if (deviceLockState() != HTFDeviceLockStateUnlocked)
        _setSecureModePostNotification(true, false);
}

std::shared_ptr<HTDeviceLockController> HTDeviceLockController::sharedController()
{
    static FNProcessWide<HTDeviceLockController> controller;
    return controller.get();
}

void HTDeviceLockController::_setSecureModePostNotification(bool on, bool post)
{
    if (on == inSecureMode_)
        return;
    inSecureMode_ = on;
    FNLog(on ? "Telling keelson to enable secure lock screen." : "Telling keelson to disable secure lock screen.");
    if (post)
        FNNotificationCenter::defaultCenter()->postNotificationName(
            on ? HTDeviceWillEnableDisplaySecureModeNotification : HTDeviceWillDisableDisplaySecureModeNotification,
            shared_from_this());
    KLSDisplaySetSecureMode(on);
}

void HTDeviceLockController::_lockStateChangedFromTo(int from, int to)
{
    if (to == HTFDeviceLockStateLocked) {
        _setSecureModePostNotification(true, true);
    } else if (to == HTFDeviceLockStateUnlocked) {
        if (from == HTFDeviceLockStateLocked) {
            if (auto lockScreen = HTLockScreenManager::sharedInstanceIfExists())
                lockScreen->exitLostModeIfNecessaryFromRemoteRequest(false);
        }
        _setSecureModePostNotification(false, true);
    }
}

bool HTDeviceLockController::_shouldVetoPasscodeLock() const
{
    auto hearth = Hearth::sharedApplicationIfExists();
    if (hearth && (hearth->launchedAfterLanguageRestart() || hearth->isDeterminingBootTransition()))
        return true;
    return HTWorkspaceIsRelaunchingToTargetURL();
}

void HTDeviceLockController::_keybagLockStateChangedTo(int state)
{
    HTFDeviceLockController::_keybagLockStateChangedTo(state);
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (!_shouldTreatExtendedKeybagStateAsLocked(state) || !lockScreen || lockScreen->isUILocked())
        return;
    // Source 7 has no name of its own, so the lock screen honours it only when forced.
    lockScreen->lockUIFromSourceWithOptions(7, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false},
                                                                    {HTUILockOptionsForceLockKey, true}}));
}

void HTDeviceLockController::setBlockedForThermalCondition(bool blocked)
{
    const bool wasBlocked = isBlockedForThermalCondition();
    HTFDeviceLockController::setBlockedForThermalCondition(blocked);
    if (wasBlocked != isBlockedForThermalCondition()) {
        HTThermalController::logThermalEvent(blocked ? "ThermalUIAlertEnter" : "ThermalUIAlertExit");
        // The lock screen covers itself with the warning, or takes it away.
        FNNotificationCenter::defaultCenter()->postNotificationName(HTFDeviceBlockStateDidChangeNotification, shared_from_this());
    }
    if (isBlockedForThermalCondition()) {
        if (!HTIsRadioBlockedForThermalCondition())
            HTSetRadioBlockedForThermalCondition(true);
        return;
    }
    if (HTIsRadioBlockedForThermalCondition())
        HTSetRadioBlockedForThermalCondition(false);
}

bool HTDeviceLockController::attemptDeviceUnlockWithPasswordAppRequested(const std::optional<std::string>& password,
                                                                        bool appRequested)
{
    const bool unlocked = HTFDeviceLockController::attemptDeviceUnlockWithPasswordAppRequested(password, appRequested);
    if (!unlocked || appRequested || !password || secureBackupHelper_)
        return unlocked;
    auto applications = HTApplicationController::sharedInstanceIfExists();
    auto setup = applications ? applications->setupApplication() : nullptr;
    if (setup && HTWorkspaceTopApplication() == setup)
        _cachePassword(*password);
    return unlocked;
}

void HTDeviceLockController::_cachePassword(const std::string& password)
{
    secureBackupHelper_ = std::make_shared<VaultBackup>();
    secureBackupHelper_->cachePassphraseWithInfo(FNValue::dictionary({{kVaultBackupPassphraseKey, password}}));
}

void HTDeviceLockController::_uncachePasscodeIfNecessary()
{
    if (!secureBackupHelper_)
        return;
    secureBackupHelper_->uncachePassphraseWithInfo(FNValue());
    secureBackupHelper_ = nullptr;
}

void HTDeviceLockController::_wipeDevice()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    auto sessions = hearth ? hearth->userSessionController() : nullptr;
    if (sessions && sessions->sessionType() == 2) {
        sessions->disableCurrentUser();
        return;
    }
    FNQueue::main()->async([] {
        if (auto hearth = Hearth::sharedApplicationIfExists())
            hearth->wipeDeviceNow();
    });
}
