#pragma once

#include "stagehand/SHSynchronizedTransaction.h"
#include "stagehand/SHTransaction.h"

#include <memory>
#include <set>
#include <vector>

class SHSynchronizedTransactionGroup;

// Who times a group's common commit: a synchronization delegate that also decides whether a
// failed member fails the group (it does unless told otherwise).
class SHSynchronizedTransactionGroupDelegate : public SHSynchronizedTransactionDelegate {
public:
    virtual bool synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
        const std::shared_ptr<SHSynchronizedTransactionGroup>& group, const std::shared_ptr<GWTransaction>& transaction)
    {
        (void)group, (void)transaction;
        return true;
    }
};

// Commits several synchronized transactions at once: it runs them as children, waits until every
// member still running is ready, tells its delegate so (or commits at once without one), and on
// performSynchronizedCommit tells the delegate will-commit, has each member commit, and tells it
// did-commit. It completes when its members have.
class SHSynchronizedTransactionGroup : public SHTransaction,
                                       public SHSynchronizedTransaction,
                                       public SHSynchronizedTransactionDelegate {
public:
    // The transaction must be a synchronized transaction; the group becomes its delegate.
    void addSynchronizedTransaction(const std::shared_ptr<GWTransaction>& transaction);
    // Every member added, in order.
    const std::vector<std::shared_ptr<GWTransaction>>& synchronizedTransactions() const { return members_; }

    // SHSynchronizedTransaction: ready once begun and every running member is ready.
    bool isReadyForSynchronizedCommit() const override;
    void performSynchronizedCommit() override;
    std::shared_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate() const override;
    void setSynchronizationDelegate(const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate) override;

    // SHSynchronizedTransactionDelegate, for the members.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction) override;

protected:
    // Interrupting a group interrupts those of its members that can be.
    bool _canBeInterrupted() const override { return true; }
    void _begin() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;
    bool _shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>& child) const override;

private:
    std::shared_ptr<SHSynchronizedTransactionGroup> sharedGroup();
    void evaluateReadiness();

    std::vector<std::shared_ptr<GWTransaction>> members_;
    std::set<const GWTransaction*> readyMembers_; // told ready, or complete
    bool began_ = false;
    bool toldReady_ = false;
    bool committed_ = false;
    std::weak_ptr<SHSynchronizedTransactionDelegate> delegate_;
};
