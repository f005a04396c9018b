#include "workspace/HTWorkspaceTransaction.h"

#include "stagehand/SHSynchronizedTransaction.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplication.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTDeviceLockController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

namespace {
constexpr const char* kKeepAliveMilestone = "keepAliveForAsyncBlock";
constexpr int kLockSourceCoherencyCheck = 7;
constexpr const char* kCoherencyCheckFailedScalar = "com.varnel.hearth.workspace.devicecoherencycheckfailed";
} // namespace

HTWorkspaceTransaction::HTWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : request_(std::move(request))
{
    if (!request_)
        FNRaiseInternalInconsistency("use initWithTransitionRequest:");
    display_ = request_->display();
    layoutController_ = HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(display_);
    request_->finalize();
}

void HTWorkspaceTransaction::keepAliveForAsyncBlock(std::function<void()> block)
{
    if (!block)
        return;
    addMilestone(kKeepAliveMilestone);
    std::weak_ptr<GWTransaction> weakSelf = std::static_pointer_cast<GWTransaction>(shared_from_this());
    FNQueue::main()->async([weakSelf, block = std::move(block)] {
        block();
        if (auto self = weakSelf.lock())
            self->removeMilestone(kKeepAliveMilestone);
    });
}

void HTWorkspaceTransaction::addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction)
{
    if (!transaction)
        return;
    if (std::find(slaveTransactions_.begin(), slaveTransactions_.end(), transaction) == slaveTransactions_.end())
        slaveTransactions_.push_back(transaction);
    addChildTransaction(transaction);
}

void HTWorkspaceTransaction::_addSlaveTransactionSynchronizedBy(const std::shared_ptr<GWTransaction>& transaction,
                                                               const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate)
{
    if (auto* synchronized = dynamic_cast<SHSynchronizedTransaction*>(transaction.get()))
        synchronized->setSynchronizationDelegate(delegate);
    HTWorkspaceTransaction::addSlaveTransaction(transaction);
}

void HTWorkspaceTransaction::_notifySlavesIfNecessary()
{
    if (notifiedSlaves_)
        return;
    notifiedSlaves_ = true;
    for (const auto& slave : slaveTransactions_)
        if (auto* synchronized = dynamic_cast<SHSynchronizedTransaction*>(slave.get()))
            synchronized->performSynchronizedCommit();
}

void HTWorkspaceTransaction::_didComplete()
{
    _performDeviceCoherencyCheck();
    SHTransaction::_didComplete();
}

void HTWorkspaceTransaction::_performDeviceCoherencyCheck()
{
    if (!HTDeviceLockController::sharedController()->isPasscodeLocked())
        return;
    // An alert (the lock screen among them) covers whatever is behind it. An interface unlocked
    // without the passcode is no exception: this is the net under every unlock that skipped it.
    if (HTWorkspaceActiveAlert())
        return;
    auto application = HTWorkspaceCurrentApplication();
    if (application && HTWorkspaceIsApplicationAllowedWhileLocked(application))
        return;
    FNLog("Re-locking device because device coherency check failed for transaction %@. Active application: %@",
          succinctDescription(), application);
    AGClientAddValueForScalarKey(kCoherencyCheckFailedScalar, 1);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
        kLockSourceCoherencyCheck,
        FNValue::dictionary({{"HTUILockOptionsUseScreenOffModeKey", false}, {"HTUILockOptionsForceLockKey", true}}));
}

FNValue::Dictionary HTWorkspaceTransaction::_customizedDescriptionProperties() const
{
    if (!_isRootTransaction() || !request_)
        return {};
    return {{"Request", request_->succinctDescription()}};
}
