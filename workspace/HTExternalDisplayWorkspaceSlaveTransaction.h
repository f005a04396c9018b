#pragma once

#include "stagehand/SHSynchronizedTransaction.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <memory>

class HTSceneManager;

// The base of the transactions an external display adds to a main-workspace transition: it is
// always ready, and does its work when the main transaction tells it to commit, so the external
// display changes in the main display's commit; without a master it does it as it begins. It
// cannot complete before it has committed.
class HTExternalDisplayWorkspaceSlaveTransaction : public HTWorkspaceTransaction, public SHSynchronizedTransaction {
public:
    explicit HTExternalDisplayWorkspaceSlaveTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    // SHSynchronizedTransaction
    bool isReadyForSynchronizedCommit() const override { return true; }
    void performSynchronizedCommit() override { _doIt(); }
    std::shared_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate() const override
    {
        return synchronizationDelegate_.lock();
    }
    void setSynchronizationDelegate(const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate) override
    {
        synchronizationDelegate_ = delegate;
    }

protected:
    void _begin() override;
    // The subclass's work, done once at the commit.
    virtual void _doWork() {}
    // The display's scene manager, none once the display is gone.
    std::shared_ptr<HTSceneManager> _sceneManager() const;

private:
    void _doIt();

    bool committed_ = false;
    std::weak_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate_;
};
