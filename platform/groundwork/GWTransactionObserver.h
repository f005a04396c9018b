#pragma once

#include <memory>

class GWTransaction;

// What a transaction tells those watching it: that it began, and once that it completed, whether
// it succeeded, failed or was interrupted. Both operations are optional.
class GWTransactionObserver {
public:
    virtual ~GWTransactionObserver() = default;

    virtual void transactionDidBegin(const std::shared_ptr<GWTransaction>& transaction) { (void)transaction; }
    virtual void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) { (void)transaction; }
};
