/*
 * Updates the scenes of a request's applications as one group and commits them at one moment.
 * Beginning fills the group and adds it as a child; the group then calls back as delegate when it
 * is ready, this transaction orders the commit, and followers are notified once it is done. The
 * commit milestone keeps the transaction open in between, and the group's completion clears it as
 * well.
 */
#include "workspace/HTSuspendedWorkspaceTransaction.h"

#include "stagehand/SHSynchronizedTransactionGroup.h"
#include "workspace/HTApplicationSceneUpdateTransaction.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTSuspendedWorkspaceTransaction::HTSuspendedWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTMainWorkspaceTransaction(std::move(request)), synchronizedGroup_(std::make_shared<SHSynchronizedTransactionGroup>())
{
}

void HTSuspendedWorkspaceTransaction::_begin()
{
    // Set before the group becomes a child, so its ready call finds a receiver. The shared pointer
    // is first cast down to this class, because the delegate is a separate base.
    synchronizedGroup_->setSynchronizationDelegate(
        std::static_pointer_cast<SHSynchronizedTransactionDelegate>(
            std::static_pointer_cast<HTSuspendedWorkspaceTransaction>(shared_from_this())));
    if (const auto& context = transitionRequest()->applicationContext())
        for (const auto& entity : context->applications()) {
            auto update = std::make_shared<HTApplicationSceneUpdateTransaction>(entity, transitionRequest());
            update->setShouldSendActivationResult(true);
            synchronizedGroup_->addSynchronizedTransaction(update);
        }
    // Added before the group, which may become ready as soon as it is a child.
    addMilestone(SHTMilestoneSynchronizedCommit);
    addChildTransaction(synchronizedGroup_);
    HTMainWorkspaceTransaction::_begin();
}

void HTSuspendedWorkspaceTransaction::addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction)
{
    _addSlaveTransactionSynchronizedBy(transaction, std::static_pointer_cast<SHSynchronizedTransactionDelegate>(
                                                        std::static_pointer_cast<HTSuspendedWorkspaceTransaction>(shared_from_this())));
}

void HTSuspendedWorkspaceTransaction::synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction)
{
    if (transaction != synchronizedGroup_)
        return;
    // The commit comes first, so the milestone still holds the transaction while the updates are
    // being committed.
    synchronizedGroup_->performSynchronizedCommit();
    removeMilestone(SHTMilestoneSynchronizedCommit);
}

void HTSuspendedWorkspaceTransaction::synchronizedTransactionDidCommitSynchronizedTransactions(
    const std::shared_ptr<GWTransaction>& transaction, const Transactions&)
{
    if (transaction == synchronizedGroup_)
        _notifySlavesIfNecessary();
}

void HTSuspendedWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    if (child == synchronizedGroup_) {
        // A group can complete without having committed, for instance by failing; clearing the
        // milestone here too keeps this transaction from waiting for a commit that will not come.
        // Followers are notified here for the same reason.
        removeMilestone(SHTMilestoneSynchronizedCommit);
        _notifySlavesIfNecessary();
    }
    HTMainWorkspaceTransaction::_childTransactionDidComplete(child);
}

