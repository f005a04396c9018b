#pragma once

#include "stagehand/SHSynchronizedTransaction.h"
#include "workspace/HTExternalDisplayWorkspaceSlaveTransaction.h"

// Brings the external display's scenes in line with what the display should show: the scenes of
// its expected foreground applications in the foreground, its other foreground scenes in the
// background. With a synchronization delegate (the main-display transaction it follows) it
// updates them when told to commit, once the main display's layout is decided; without one, as
// it begins. Completes once every update it sent is committed; nothing when the display is gone.
class HTExternalDisplayUpdateSlaveTransaction : public HTExternalDisplayWorkspaceSlaveTransaction, public SHSynchronizedTransaction {
public:
    using HTExternalDisplayWorkspaceSlaveTransaction::HTExternalDisplayWorkspaceSlaveTransaction;

    // SHSynchronizedTransaction
    bool isReadyForSynchronizedCommit() const override { return true; }
    void performSynchronizedCommit() override;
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

private:
    void _updateScenes();

    bool committed_ = false;
    std::weak_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate_;
};
