#pragma once

#include "stagehand/SHSynchronizedTransaction.h"
#include "workspace/HTMainWorkspaceTransaction.h"

#include <memory>

class SHSynchronizedTransactionGroup;

// Runs a background (suspended) activation beside the current transaction: one scene update per
// application, committed together in one synchronized group, each sending the activation result;
// nothing on screen changes. Followers on other displays commit with the group.
class HTSuspendedWorkspaceTransaction : public HTMainWorkspaceTransaction, public SHSynchronizedTransactionDelegate {
public:
    explicit HTSuspendedWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    void addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction) override;
    // One scene update per application, committed together.
    const std::shared_ptr<SHSynchronizedTransactionGroup>& synchronizedGroup() const { return synchronizedGroup_; }

    // SHSynchronizedTransactionDelegate, of the group.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction) override;
    void synchronizedTransactionDidCommitSynchronizedTransactions(const std::shared_ptr<GWTransaction>& transaction,
                                                                 const Transactions& transactions) override;

protected:
    // A background launch that hangs must not hold the workspace either.
    bool _canBeInterrupted() const override { return true; }
    void _begin() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;

private:
    std::shared_ptr<SHSynchronizedTransactionGroup> synchronizedGroup_;
};
