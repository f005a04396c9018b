#pragma once

#include "stagehand/SHTransaction.h"

#include <functional>
#include <memory>
#include <vector>

class HTSceneLayoutViewController;
class HTWorkspaceTransitionRequest;
class SHSDisplay;
class SHSynchronizedTransactionDelegate;

// The base of the shell's workspace transactions: bound to the transition request that caused it
// and to that request's display, it adds followers on other displays (slave transactions), a
// keep-alive for asynchronous work, and, when it ends, a check that locks a passcode-locked device
// again when nothing in front may be shown while locked. Creating it finalizes the request.
class HTWorkspaceTransaction : public SHTransaction {
public:
    explicit HTWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<HTWorkspaceTransitionRequest>& transitionRequest() const { return request_; }
    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    // The layout controller of the display's scene manager, looked up at creation.
    const std::shared_ptr<HTSceneLayoutViewController>& layoutController() const { return layoutController_; }
    // Read by the main workspace when the transaction completes: clear it on a later turn (YES) or at once.
    bool clearsCompletionAsynchronously() const { return clearsCompletionAsynchronously_; }
    void setClearsCompletionAsynchronously(bool flag) { clearsCompletionAsynchronously_ = flag; }

    // Keeps the transaction from completing until the block has run on a later turn.
    void keepAliveForAsyncBlock(std::function<void()> block);
    // A follower on another display; it also becomes a child. nil is ignored.
    virtual void addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction);
    std::vector<std::shared_ptr<GWTransaction>> slaveTransactions() const { return slaveTransactions_; }

protected:
    // A synchronized slave gets the delegate as its synchronization delegate; then it is added.
    void _addSlaveTransactionSynchronizedBy(const std::shared_ptr<GWTransaction>& transaction,
                                            const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate);
    // Only the first time: tells every synchronized slave to commit.
    void _notifySlavesIfNecessary();
    void _didComplete() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;
    void _performDeviceCoherencyCheck();

private:
    std::shared_ptr<HTWorkspaceTransitionRequest> request_;
    std::shared_ptr<SHSDisplay> display_;
    std::shared_ptr<HTSceneLayoutViewController> layoutController_;
    std::vector<std::shared_ptr<GWTransaction>> slaveTransactions_;
    bool clearsCompletionAsynchronously_ = true;
    bool notifiedSlaves_ = false;
};
