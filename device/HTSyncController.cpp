#include "device/HTSyncController.h"

#include "alerts/HTAlertItemsController.h"
#include "device/HTBacklightController.h"
#include "device/HTResetManager.h"
#include "device/HTRestoreFailureAlertItem.h"
#include "applications/HTApplicationController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "kernel/KNSystemInformation.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "progressui/PRProgressWindow.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "storeservices/SJSoftwareUpdatesRequest.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWWebClip.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <utility>

namespace {

constexpr double kResetBeginDelay = 0.01;
constexpr double kQuitApplicationsDelay = 1;
constexpr double kProgressRefreshInterval = 0.25;
constexpr double kRestartAfterRestoreDelay = 2;
constexpr double kAppSyncCoalescePeriod = 1;
constexpr unsigned kBlockingStatusBarLevel = 8;

FNProcessWide<HTSyncController> sharedController;

// One progress window for the life of the process, once a reset has shown it.
std::shared_ptr<PRProgressWindow>& progressWindow()
{
    static std::shared_ptr<PRProgressWindow> window;
    return window;
}

const FNProcessStateReset kResetProgressWindow([] { progressWindow().reset(); });

void setNetworkRegistrationEnabled(bool enabled)
{
    HTTelephonyManager::sharedTelephonyManager()->setNetworkRegistrationEnabled(enabled);
}

} // namespace

std::shared_ptr<HTSyncController> HTSyncController::sharedInstance()
{
    return sharedController.get();
}

std::shared_ptr<HTSyncController> HTSyncController::sharedInstanceIfExists()
{
    return sharedController.getIfMade();
}

HTSyncController::~HTSyncController()
{
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
    stopObserving();
    for (auto* pending : {&pendingFinishedTerminating_, &pendingEndRestoring_, &pendingBeginReset_, &pendingQuitApplications_,
                          &pendingProgress_, &pendingReboot_, &pendingCoalesceEnd_})
        if (*pending)
            (*pending)->cancel();
    _invalidateRestoreTimer();
}

std::shared_ptr<HTSyncController> HTSyncController::self()
{
    return std::static_pointer_cast<HTSyncController>(shared_from_this());
}

void HTSyncController::schedule(std::shared_ptr<FNCancellable>& slot, double delay, void (HTSyncController::*call)())
{
    if (slot)
        slot->cancel();
    std::weak_ptr<HTSyncController> weakSelf = self();
    slot = FNQueue::main()->asyncAfter(delay, [weakSelf, call] {
        if (auto strong = weakSelf.lock())
            ((*strong).*call)();
    });
}

void HTSyncController::startObserving()
{
    auto notify = FCNotifyCenter::sharedInstance();
    std::weak_ptr<HTSyncController> weakSelf = self();
    restoreStartedNotifyToken_ = notify->registerDispatch(HTBackupAgentRestoreStartedNotification, FNQueue::main(), [weakSelf](int) {
        if (!weakSelf.lock())
            return;
        FNLogDebug("HT RESTORE: HTRestoreStarted");
        HTSyncController::sharedInstance()->beginRestoring();
    });
    if (restoreStartedNotifyToken_ && notify->getState(*restoreStartedNotifyToken_).value_or(0) != 0) {
        FNLogDebug("HT RESTORE: HTRestoreStarted");
        beginRestoring();
    }
    restoreEndedNotifyToken_ = notify->registerDispatch(HTBackupAgentRestoreEndedNotification, FNQueue::main(), [weakSelf](int) {
        if (auto strong = weakSelf.lock()) {
            FNLogDebug("HT RESTORE: HTRestoreEnded");
            strong->_didEndRestoring(RestoreEnded);
        }
    });

    auto center = FNNotificationCenter::defaultCenter();
    const std::pair<const char*, void (HTSyncController::*)()> observed[] = {
        {HTResetStartedNotification, &HTSyncController::_resetStarted},
        {HTResetEndedNotification, &HTSyncController::_resetEnded},
        {HTWirelessAppSyncEndedNotification, &HTSyncController::_wirelessSyncEnded},
        {HTWirelessAppSyncBeganNotification, &HTSyncController::_wirelessSyncBegan},
        {HTInstalledApplicationsDidChangeNotification, &HTSyncController::_appInstallationNotification},
    };
    for (const auto& entry : observed) {
        auto call = entry.second;
        observations_.push_back(center->addObserverForName(entry.first, nullptr, nullptr, [weakSelf, call](const auto&) {
            if (auto strong = weakSelf.lock())
                ((*strong).*call)();
        }));
    }
}

void HTSyncController::stopObserving()
{
    auto notify = FCNotifyCenter::sharedInstance();
    for (auto* token : {&restoreStartedNotifyToken_, &restoreEndedNotifyToken_})
        if (auto value = std::exchange(*token, std::nullopt))
            notify->cancel(*value);
    for (const auto& observation : observations_)
        observation->cancel();
    observations_.clear();
}

void HTSyncController::_blockDevice()
{
    if (auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false)) {
        telephony->disconnectAllCalls();
        if (telephony->isInAirplaneMode())
            telephony->setIsInAirplaneMode(false);
    }
}

void HTSyncController::beginRestoring()
{
    FNLog("HT RESTORE: beginRestoring %d", restoreState_);
    // A cancelled restore gave the device back, so another may begin.
    if (restoreState_ != NoRestore && restoreState_ != RestoreCancelled)
        return;
    _setRestoreState(Restoring);
    _setupRestoreTimer();
    HTMainStatusBarStateProvider::sharedInstance()->setTelephonyAndBluetoothItemsCloaked(true);
    _blockDevice();
    if (PWApplication::isRunningInStoreDemoMode()) {
        const auto clips = PWWebClip::webClips();
        for (const auto& clip : clips)
            clip->removeFromDisk();
    }
    setNetworkRegistrationEnabled(false);
    applicationsFinishedTerminating_ = false;
    if (HTWorkspaceHasNoApplicationProcesses()) {
        finishedTerminatingApplications();
        return;
    }
    schedule(pendingFinishedTerminating_, kApplicationTerminationTimeout, &HTSyncController::finishedTerminatingApplications);
    _killApplications();
}

void HTSyncController::cancelRestoring()
{
    FNLog("HT RESTORE: cancelRestoring %d", restoreState_);
    const bool wasRestoring = isRestoring();
    _setRestoreState(RestoreCancelled);
    // The watch only matters while restoring: an agent that goes away after a cancelled restore
    // must not turn it into a failure.
    _invalidateRestoreTimer();
    if (!wasRestoring)
        return;
    // No restart follows a cancel: the device goes back to the user as the restore found it,
    // and everyone told of its start hears of its end.
    if (auto pending = std::exchange(pendingFinishedTerminating_, nullptr))
        pending->cancel();
    if (!isResetting()) {
        HTMainStatusBarStateProvider::sharedInstance()->setTelephonyAndBluetoothItemsCloaked(false);
        setNetworkRegistrationEnabled(true);
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(HTResetOrRestoreStateDidChangeNotification);
}

void HTSyncController::finishedTerminatingApplications()
{
    if (std::exchange(applicationsFinishedTerminating_, true))
        return;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTResetOrRestoreStateDidChangeNotification);
    if (auto pending = std::exchange(pendingFinishedTerminating_, nullptr))
        pending->cancel();
    _notifyRestoreCanProceed();
}

void HTSyncController::_notifyRestoreCanProceed()
{
    FNLog("HT RESTORE: _notifyRestoreCanProceed %d", restoreState_);
    FCNotifyCenter::sharedInstance()->post(HTReadyForRestoreNotification);
}

void HTSyncController::_setRestoreState(int state)
{
    if (state == restoreState_)
        return;
    restoreState_ = state;
    if (state != Restoring) {
        if (auto assertion = std::exchange(disableDeviceLockAssertion_, nullptr))
            assertion->invalidate();
        if (auto assertion = std::exchange(hideStatusBarAssertion_, nullptr))
            assertion->invalidate();
    } else if (!disableDeviceLockAssertion_) {
        disableDeviceLockAssertion_ = std::make_shared<HTPasscodeLockDisableAssertion>("Sync restore or reset", 0);
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(HTMelodeonRestoreStateDidChangeNotification);
}

void HTSyncController::_setupRestoreTimer()
{
    restoreTimerState_ = Watching;
    _invalidateRestoreTimer();
    std::weak_ptr<HTSyncController> weakSelf = self();
    restoreTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kRestoreWatchInterval, true, [weakSelf](FNTimer&) {
        if (auto strong = weakSelf.lock())
            strong->_restoreTimerFired();
    });
}

void HTSyncController::_invalidateRestoreTimer()
{
    // The watch ends with the restore, so a restore that has ended cannot fail later.
    if (auto timer = std::exchange(restoreTimer_, nullptr))
        timer->invalidate();
}

void HTSyncController::_restoreTimerFired()
{
    switch (restoreTimerState_) {
    case Watching:
        if (!_isBackupAgentRunning()) {
            FNLog("HT RESTORE: BackupAgent not running");
            restoreTimerState_ = AgentMissingOnce;
        }
        break;
    case AgentMissingOnce:
        if (_isBackupAgentRunning()) {
            FNLog("HT RESTORE: BackupAgent restarted");
            restoreTimerState_ = Watching;
        } else {
            FNLog("HT RESTORE: BackupAgent failed");
            restoreTimerState_ = AgentFailed;
            _didEndRestoring(RestoreFailed);
        }
        break;
    default:
        break;
    }
}

bool HTSyncController::_isBackupAgentRunning()
{
    auto table = KNCopyProcessTable();
    if (!table) {
        FNLog("HT RESTORE: Error obtaining process list size");
        return false;
    }
    for (const auto& [identifier, command] : *table)
        if (identifier > 0 && command.find("BackupAgent") != std::string::npos)
            return true;
    return false;
}

void HTSyncController::_didEndRestoring(int state)
{
    FNLog("HT RESTORE: didEndRestoring %d", state);
    _setRestoreState(state);
    _invalidateRestoreTimer();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTResetOrRestoreStateDidChangeNotification);
    if (state == RestoreFailed) {
        HTAlertItemsController::sharedInstance()->activateAlertItem(std::make_shared<HTRestoreFailureAlertItem>());
        return;
    }
    schedule(pendingEndRestoring_, kRestartAfterRestoreDelay, &HTSyncController::_finishEndRestoring);
}

void HTSyncController::_finishEndRestoring()
{
    _rebootNow();
}

void HTSyncController::_killApplications()
{
    HTWorkspaceTerminateAllApplications(5, false, "device reset");
}

void HTSyncController::_rebootNow()
{
    setNetworkRegistrationEnabled(true);
    HTWorkspaceRestart(false);
}

void HTSyncController::beginResetting(bool showProgressBar)
{
    if (resetState_ != NoReset)
        return;
    resetState_ = Resetting;
    showingResetUI_ = showProgressBar;
    HTMainStatusBarStateProvider::sharedInstance()->setTelephonyAndBluetoothItemsCloaked(true);
    schedule(pendingBeginReset_, kResetBeginDelay, &HTSyncController::_delayedBeginReset);
}

void HTSyncController::_delayedBeginReset()
{
    _blockDevice();
    setNetworkRegistrationEnabled(false);
    if (!hideStatusBarAssertion_)
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, kBlockingStatusBarLevel,
                                                                                     "-[HTSyncController _delayedBeginReset]");
    if (PRProgressWindow::isAvailable()) {
        progressWindow() = PRProgressWindow::windowShowingProgressBar(showingResetUI_);
        _updateProgress();
        progressWindow()->setVisible(true);
    }
    auto backlight = HTBacklightController::sharedInstance();
    backlight->resetIdleTimerAndUndim(true);
    backlight->clearIdleTimer();
    schedule(pendingQuitApplications_, kQuitApplicationsDelay, &HTSyncController::_delayedQuitApplications);
}

void HTSyncController::_updateProgress()
{
    if (auto window = progressWindow())
        window->setProgressValue(HTResetManager::sharedInstance()->progress());
    schedule(pendingProgress_, kProgressRefreshInterval, &HTSyncController::_updateProgress);
}

void HTSyncController::_delayedQuitApplications()
{
    if (!HTWorkspaceHasNoApplicationProcesses())
        _killApplications();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTResetReadyNotification);
}

void HTSyncController::_resetStarted()
{
    std::weak_ptr<HTSyncController> weakSelf = self();
    FNQueue::main()->async([weakSelf] {
        if (auto strong = weakSelf.lock())
            strong->beginResetting(false);
    });
}

void HTSyncController::_resetEnded()
{
    std::weak_ptr<HTSyncController> weakSelf = self();
    FNQueue::main()->async([weakSelf] {
        if (auto strong = weakSelf.lock())
            strong->_didEndResetting();
    });
}

void HTSyncController::_didEndResetting()
{
    resetState_ = ResetEnded;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTResetOrRestoreStateDidChangeNotification);
    if (HTWorkspaceHasNoApplicationProcesses()) {
        _rebootNow();
        return;
    }
    PWApplication::sharedApplication()->beginIgnoringInteractionEvents();
    std::weak_ptr<HTSyncController> weakSelf = self();
    pendingReboot_ = FNQueue::main()->asyncAfter(kApplicationTerminationTimeout, [weakSelf] {
        if (weakSelf.lock())
            _rebootNow();
    });
    _killApplications();
}

void HTSyncController::_wirelessSyncBegan()
{
    isAppSyncing_ = true;
}

void HTSyncController::_wirelessSyncEnded()
{
    isAppSyncing_ = false;
    inExtendedAppSyncCoalescePeriod_ = true;
    std::weak_ptr<HTSyncController> weakSelf = self();
    pendingCoalesceEnd_ = FNQueue::main()->asyncAfter(kAppSyncCoalescePeriod, [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        strong->inExtendedAppSyncCoalescePeriod_ = false;
        if (strong->appsChangedDuringSync_ && !strong->isAppSyncing_) {
            strong->appsChangedDuringSync_ = false;
            std::make_shared<SJSoftwareUpdatesRequest>()->start();
        }
    });
}

void HTSyncController::_appInstallationNotification()
{
    if (isAppSyncing_ || inExtendedAppSyncCoalescePeriod_)
        appsChangedDuringSync_ = true;
}
