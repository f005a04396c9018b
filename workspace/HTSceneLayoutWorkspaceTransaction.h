#pragma once

#include "stagehand/SHApplicationUpdateScenesTransactionObserver.h"
#include "stagehand/SHSynchronizedTransaction.h"
#include "stagehand/SHSynchronizedTransactionGroup.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HTApplicationSceneUpdateTransaction;
class HTSceneBackgroundedStatusAssertion;
class HTSceneLayoutWorkspaceTransaction;
class HTSceneManager;
class HTWorkspaceApplication;
class HTWorkspaceApplicationTransitionContext;
class SHDisplayLayoutTransition;
class SHScene;

// Options of a layout transition, read each time a transition is performed.
enum HTSceneLayoutWorkspaceTransactionOptions : unsigned {
    // No scene updates: nothing launched, no scenes prepared, none changed at completion.
    HTSceneLayoutWorkspaceTransactionOptionNoSceneUpdates = 1,
    // The layout transition begins on its own, not in the commit of the scene updates.
    HTSceneLayoutWorkspaceTransactionOptionDontSynchronize = 2,
    // Completion does not wait for the scene updates, nor do they for the clients' commits.
    HTSceneLayoutWorkspaceTransactionOptionDontWaitForSceneUpdates = 4,
    // The delegate gets no continuation; the transaction goes on by itself.
    HTSceneLayoutWorkspaceTransactionOptionNoContinuation = 8,
};

// How the owner of a layout transaction takes part in it: it is told when the layout transition
// begins, performs its part (animation) inside the scene updates' commit and calls the
// completion when done, and at the end may answer the continuation with a follow-up transition.
class HTSceneLayoutWorkspaceTransactionDelegate {
public:
    using Transaction = std::shared_ptr<HTSceneLayoutWorkspaceTransaction>;
    // Called once: with a follow-up context (performed in the same transaction) or none.
    using Continuation = std::function<void(std::shared_ptr<HTWorkspaceApplicationTransitionContext> context, unsigned options)>;
    virtual ~HTSceneLayoutWorkspaceTransactionDelegate() = default;

    virtual void transactionWillBeginLayoutTransition(const Transaction& transaction) = 0;
    virtual void transactionPerformTransitionWithCompletion(const Transaction& transaction, std::function<void()> completion) = 0;
    // The continuation is nil under HTSceneLayoutWorkspaceTransactionOptionNoContinuation.
    virtual void transactionDidEndLayoutTransitionWithContinuation(const Transaction& transaction, Continuation continuation) = 0;
    virtual bool transactionShouldConsiderLockStateForForegroundScenesDuringTransition(const Transaction& transaction)
    {
        (void)transaction;
        return true;
    }
};

// Performs one layout transition of a display, from what it shows to the layout of the request's
// application context: one scene update per arriving application, committed together in one
// synchronized group (timed by its synchronization delegate when it has one), bracketed by the
// layout controller's layout-state transition and the scene server's display layout transition.
// Leaving scenes are held backgrounded during the transition and backgrounded at its end. A
// failed scene update never fails the group or this transaction: the delegate sees it when the
// layout transition ends and may answer with a follow-up transition.
class HTSceneLayoutWorkspaceTransaction : public HTWorkspaceTransaction,
                                          public SHSynchronizedTransactionGroupDelegate,
                                          public SHApplicationUpdateScenesTransactionObserver,
                                          public SHSynchronizedTransaction {
public:
    using Applications = std::map<std::string, std::shared_ptr<HTWorkspaceApplication>>;
    using UpdateTransactions = std::vector<std::shared_ptr<HTApplicationSceneUpdateTransaction>>;

    explicit HTSceneLayoutWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTSceneLayoutWorkspaceTransaction() override;

    std::shared_ptr<HTSceneLayoutWorkspaceTransactionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTSceneLayoutWorkspaceTransactionDelegate>& delegate) { delegate_ = delegate; }
    unsigned options() const { return options_; }
    void setOptions(unsigned options) { options_ = options; }
    bool isTransitioning() const { return transitioning_; }
    // Of the current transition, in the order made.
    const UpdateTransactions& sceneUpdateTransactions() const { return updateTransactions_; }
    // By scene identifier: everything involved, the arriving and the leaving applications.
    const Applications& applications() const { return appsBySceneID_; }
    const Applications& activatingApplications() const { return activatingAppsBySceneID_; }
    const Applications& deactivatingApplications() const { return deactivatingAppsBySceneID_; }
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& transitionContext() const { return transitionContext_; }
    const std::shared_ptr<SHDisplayLayoutTransition>& displayLayoutTransition() const { return displayLayoutTransition_; }
    // An update of the current transition failed, or the transaction itself failed or was interrupted.
    bool _anySceneUpdateFailed() const;
    // Whether an update or the transaction itself failed in the current transition.
    bool transitionFailed() const { return transitionFailed_; }

    using GWTransaction::addObserver;
    using GWTransaction::removeObserver;
    // The same for an observer that also follows the scene updates, given with that side of it:
    // it is then never searched for the side.
    void addObserverFollowingSceneUpdates(const std::shared_ptr<GWTransactionObserver>& observer,
                                          SHApplicationUpdateScenesTransactionObserver& sceneUpdates);

    // SHSynchronizedTransaction
    bool isReadyForSynchronizedCommit() const override;
    void performSynchronizedCommit() override;
    std::shared_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate() const override
    {
        return synchronizationDelegate_.lock();
    }
    void setSynchronizationDelegate(const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate) override
    {
        synchronizationDelegate_ = delegate;
        synchronizationDelegateObject_.reset();
    }
    // The same for a delegate known to be an object: the audit names it without a search of its
    // class tree for the object.
    template <typename Delegate> void setSynchronizationDelegateObject(const std::shared_ptr<Delegate>& delegate)
    {
        synchronizationDelegate_ = delegate;
        synchronizationDelegateObject_ = delegate;
    }

    // SHSynchronizedTransactionGroupDelegate, for the group of scene updates.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction) override;
    void synchronizedTransactionWillCommitSynchronizedTransactions(const std::shared_ptr<GWTransaction>& transaction,
                                                                  const Transactions& transactions) override;
    void synchronizedTransactionDidCommitSynchronizedTransactions(const std::shared_ptr<GWTransaction>& transaction,
                                                                 const Transactions& transactions) override;
    bool synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
        const std::shared_ptr<SHSynchronizedTransactionGroup>& group, const std::shared_ptr<GWTransaction>& transaction) override;

    // SHApplicationUpdateScenesTransactionObserver: forwarded to this transaction's observers.
    void transactionWillLaunchProcess(const Transaction& transaction, const std::shared_ptr<SHApplicationProcess>& process) override;
    void transactionDidLaunchProcess(const Transaction& transaction, const std::shared_ptr<SHApplicationProcess>& process) override;
    void transactionDidCreateScene(const Transaction& transaction, const std::shared_ptr<SHScene>& scene) override;
    void transactionWillUpdateScene(const Transaction& transaction, const std::shared_ptr<SHScene>& scene) override;
    void transactionWillCommitSceneUpdate(const Transaction& transaction, const std::shared_ptr<SHScene>& scene) override;
    void transactionDidCommitSceneUpdate(const Transaction& transaction, const std::shared_ptr<SHScene>& scene,
                                         bool success) override;

protected:
    void _willBegin() override;
    void _begin() override;
    bool _canBeInterrupted() const override { return true; }
    void _willInterruptWithReason(const std::string& reason) override;
    void _willFailWithReason(const std::string& reason) override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;
    void _didComplete() override;

private:
    std::shared_ptr<HTSceneLayoutWorkspaceTransaction> self()
    {
        return std::static_pointer_cast<HTSceneLayoutWorkspaceTransaction>(shared_from_this());
    }
    std::shared_ptr<HTSceneManager> _sceneManager() const;
    void _captureAppsForTransition();
    void _performTransition();
    void _prepareSynchronizedSceneUpdates();
    void _performSynchronizedCommit();
    void _beginLayoutTransitionNow();
    void _synchronizeSceneUpdatesNow();
    void _prepareScenesForTransition();
    void _updateAggregateDictionary();
    void _evaluateTransitionCompletion();
    void _completeTransition();
    void _updateScenesForTransitionCompletion();
    void _continueWithContextOptions(std::shared_ptr<HTWorkspaceApplicationTransitionContext> context, unsigned options);
    std::optional<int> _overrideInterfaceOrientationForOrientationMismatch();
    void _startFollowUpTransitionWithContext(const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context);
    void _sendActivationResultWithSuccess(bool success);
    void _forwardToObservers(const std::function<void(SHApplicationUpdateScenesTransactionObserver&)>& body);
    // The observer's scene-update side, or nil; found once per observer, as a cast across these
    // class trees is dear and every scene update asks again.
    SHApplicationUpdateScenesTransactionObserver* _sceneUpdatesSideOfObserver(
        const std::shared_ptr<GWTransactionObserver>& observer);
    struct SceneUpdatesSide {
        std::weak_ptr<GWTransactionObserver> observer; // told apart by owner, not only by address
        const GWTransactionObserver* address;
        SHApplicationUpdateScenesTransactionObserver* side;
    };
    const SceneUpdatesSide* _knownSceneUpdatesSide(const std::shared_ptr<GWTransactionObserver>& observer) const;

    unsigned options_ = 0;
    std::shared_ptr<SHDisplayLayoutTransition> displayLayoutTransition_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> transitionContext_;
    // The context of the request as it came, which carries the requester's result handler.
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> resultContext_;
    bool transitioning_ = false;
    bool transitionFailed_ = false;
    bool synchronizeLayoutTransitionWithSceneUpdates_ = true;
    bool performSceneUpdates_ = true;
    bool waitForSceneUpdates_ = false;
    bool layoutTransitionBegun_ = false;
    std::shared_ptr<SHSynchronizedTransactionGroup> sceneUpdateTransactionGroup_;
    std::shared_ptr<HTSceneBackgroundedStatusAssertion> scenesBackgroundedStatusAssertion_;
    UpdateTransactions updateTransactions_;
    Applications appsBySceneID_;
    Applications activatingAppsBySceneID_;
    Applications deactivatingAppsBySceneID_;
    std::set<std::shared_ptr<SHScene>> scenesToBackground_;
    std::vector<SceneUpdatesSide> sceneUpdatesSides_;
    std::weak_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate_;
    // The same delegate as an object, when it was given as one.
    std::weak_ptr<const FNObject> synchronizationDelegateObject_;
    std::weak_ptr<HTSceneLayoutWorkspaceTransactionDelegate> delegate_;
};
