#pragma once

#include <memory>
#include <vector>

class GWTransaction;
class SHSynchronizedTransactionDelegate;

// The milestone a synchronized transaction holds while it waits to be told to commit.
inline constexpr const char* SHTMilestoneSynchronizedCommit = "SHTMilestoneSynchronizedCommit";

// A transaction whose commit someone else times: it tells its synchronization delegate when it is
// ready, and commits when told to (performSynchronizedCommit). Without a delegate it commits on
// its own as soon as it is ready.
class SHSynchronizedTransaction {
public:
    virtual ~SHSynchronizedTransaction() = default;

    virtual bool isReadyForSynchronizedCommit() const = 0;
    virtual void performSynchronizedCommit() = 0;
    // Held weakly.
    virtual std::shared_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate() const = 0;
    virtual void setSynchronizationDelegate(const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate) = 0;
};

// Who times the commit of synchronized transactions. Every operation is optional.
class SHSynchronizedTransactionDelegate {
public:
    using Transactions = std::vector<std::shared_ptr<GWTransaction>>;
    virtual ~SHSynchronizedTransactionDelegate() = default;

    // The transaction is ready and waits for performSynchronizedCommit.
    virtual void synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction)
    {
        (void)transaction;
    }
    virtual void synchronizedTransactionWillCommitSynchronizedTransactions(const std::shared_ptr<GWTransaction>& transaction,
                                                                          const Transactions& transactions)
    {
        (void)transaction, (void)transactions;
    }
    virtual void synchronizedTransactionDidCommitSynchronizedTransactions(const std::shared_ptr<GWTransaction>& transaction,
                                                                         const Transactions& transactions)
    {
        (void)transaction, (void)transactions;
    }
};
