#include "lockscreen/HTLockScreenManager.h"

#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "layout/HTPIPController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTDisableUnlockAssertion.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <utility>

namespace {

std::shared_ptr<HTLockScreenManager>& sharedManager()
{
    static std::shared_ptr<HTLockScreenManager> manager;
    return manager;
}

const FNProcessStateReset kResetSharedManager([] { FNProcessState::retire(std::exchange(sharedManager(), nullptr)); });

} // namespace

std::shared_ptr<HTLockScreenManager> HTLockScreenManager::sharedInstance()
{
    auto& manager = sharedManager();
    if (!manager)
        manager = std::make_shared<HTLockScreenManager>();
    return manager;
}

std::shared_ptr<HTLockScreenManager> HTLockScreenManager::sharedInstanceIfExists()
{
    return sharedManager();
}

void HTLockScreenManager::updateHearthStatusBarForLockScreenTeardown()
{
    auto aggregator = HTStatusBarStateAggregator::sharedInstance();
    aggregator->beginCoalescentBlock();
    HTMainStatusBarStateProvider::sharedInstance()->enableTime(true);
    aggregator->updateStatusBarItem(9);
    aggregator->endCoalescentBlock();
}

std::shared_ptr<HTLockScreenViewController> HTLockScreenManager::lockScreenViewController()
{
    if (!lockScreenViewController_)
        lockScreenViewController_ = std::make_shared<HTLockScreenViewController>();
    return lockScreenViewController_;
}

bool HTLockScreenManager::isInLostMode() const
{
    return LFDLFTXManager::sharedInstance()->lostModeIsActive();
}

void HTLockScreenManager::exitLostModeIfNecessaryFromRemoteRequest(bool remote)
{
    if (isInLostMode())
        LFDLFTXManager::sharedInstance()->disableLostModeFromRemoteRequest(remote);
}

void HTLockScreenManager::lockUIFromSourceWithOptions(int source, const FNValue& options)
{
    if ((source < 1 || source > 6) && !options[HTUILockOptionsForceLockKey].boolValue()) {
        FNLog("Ignoring a lock request from source %d without the force option", source);
        return;
    }
    FNLogDebug("Locking the user interface from source %d", source);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenUIWillLockNotification);
    // Floating video goes under the lock and its playback hears of the interruption.
    if (!uiLocked_)
        if (auto pip = HTPIPController::sharedInstanceIfExists()) {
            pip->setPictureInPictureWindowHiddenWithReason(true, HTLockScreenPictureInPictureHiddenReason);
            pip->pictureInPictureInterruptionBegan();
        }
    uiLocked_ = true;
    uiEverLocked_ = true;
    HTWorkspaceActivateAlert(lockScreenViewController());
    postLockStateChanged();
}

void HTLockScreenManager::unlockUIFromSourceWithOptions(int source, const FNValue& options)
{
    // A press that only wants the user to see the screen (a warning, a switch) must not unlock.
    if (uiLocked_ && options[HTUIUnlockOptionsTurnOnScreenFirstKey].boolValue()) {
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->turnOnScreenFullyWithBacklightSource(source);
        return;
    }
    if (!disableUnlockAssertions_.empty()) {
        std::string reasons;
        for (const std::string& reason : disableUnlockReasons())
            reasons += (reasons.empty() ? "" : ", ") + reason;
        FNLog("Ignoring unlock request from source %d due to outstanding prevent unlock assertions: %@", source, reasons);
        return;
    }
    FNLogDebug("Unlocking the user interface from source %d", source);
    if (uiLocked_)
        if (auto pip = HTPIPController::sharedInstanceIfExists())
            pip->pictureInPictureInterruptionEnded();
    uiLocked_ = false;
    HTWorkspaceDeactivateAlert(lockScreenViewController());
    postLockStateChanged();
    lockScreenViewController()->cleanupAlertItemsForDeactivation();
    // What waited for the unlock (an application a request asked for) goes ahead now.
    lockScreenViewController()->_didUnlockUI();
    // The lock hid the home screen's content, and an application that ended under the lock screen
    // went home there: with nothing else in front, unlocking shows the home screen's icons again.
    auto ui = HTUIController::sharedInstanceIfExists();
    if (ui && !HTWorkspaceTopApplication() && !HTDeviceLockController::sharedController()->isPasscodeLocked())
        ui->restoreContentAndUnscatterIconsAnimated(false);
}

void HTLockScreenManager::postLockStateChanged()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTDeviceLockStateChangedNotification, nullptr, FNValue::dictionary({{kHTNotificationKeyDeviceLockState, uiLocked_}}));
}

void HTLockScreenManager::_addDisableUnlockAssertion(const HTDisableUnlockAssertion* assertion)
{
    _removeDisableUnlockAssertion(assertion);
    disableUnlockAssertions_.push_back(assertion);
}

void HTLockScreenManager::_removeDisableUnlockAssertion(const HTDisableUnlockAssertion* assertion)
{
    std::erase(disableUnlockAssertions_, assertion);
}

std::vector<std::string> HTLockScreenManager::disableUnlockReasons() const
{
    std::vector<std::string> reasons;
    for (const HTDisableUnlockAssertion* assertion : disableUnlockAssertions_)
        reasons.push_back(assertion->reason());
    return reasons;
}
