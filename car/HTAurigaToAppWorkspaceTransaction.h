#pragma once

#include "car/HTAurigaWorkspaceTransaction.h"
#include "workspace/HTMainScreenApplicationSceneTransactionObserver.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"

#include <functional>
#include <memory>

class FNObject;
class GWUIAnimationFactory;
class HTWorkspaceEntity;

// The car transactions that end in an application, now playing or the car launcher: a layout
// transaction of the car display of its own, performed only once the main display's scenes have
// committed too, so that the car never shows an application the main display has not taken; at
// its end the car screen's top display is set from what the car layout holds.
class HTAurigaToAppWorkspaceTransaction : public HTAurigaWorkspaceTransaction,
                                          public HTSceneLayoutWorkspaceTransactionDelegate,
                                          public HTMainScreenApplicationSceneTransactionObserver {
public:
    static constexpr const char* kAnimationFinishedMilestone = "animationFinished";

    explicit HTAurigaToAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);

    const std::shared_ptr<HTSceneLayoutWorkspaceTransaction>& layoutTransaction() const { return layoutTransaction_; }
    // The application or now-playing entity of the car's primary role; nil for the launcher.
    std::shared_ptr<HTWorkspaceEntity> toEntity() const;
    bool mainScenesDidCommit() const { return mainScenesDidCommit_; }
    bool fromAssistant() const { return fromAssistant_; }

    // HTSceneLayoutWorkspaceTransactionDelegate
    void transactionWillBeginLayoutTransition(const Transaction& transaction) override;
    void transactionPerformTransitionWithCompletion(const Transaction& transaction, std::function<void()> completion) override;
    void transactionDidEndLayoutTransitionWithContinuation(const Transaction& transaction, Continuation continuation) override;
    // HTMainScreenApplicationSceneTransactionObserver
    void mainScreenApplicationsDidCommitSceneUpdates(const std::vector<std::shared_ptr<HTWorkspaceApplication>>& applications) override;
    void mainScreenApplicationUpdateScenesTransactionCompleted(const std::shared_ptr<SHApplicationUpdateScenesTransaction>&) override {}
    void mainScreenApplicationSceneWillCommit(const std::shared_ptr<SHScene>&) override {}
    void mainScreenApplicationSceneDidCommit(const std::shared_ptr<SHScene>&) override {}

protected:
    void _begin() override;
    // Runs when both the car layout is ready and the main scenes have committed.
    virtual void _performTransition() {}
    void _evaluateShouldPerformTransition();
    // For a change the main display's scenes have nothing to say about.
    void _noteMainScenesNeedNoWait() { mainScenesDidCommit_ = true; }
    // Lets the car layout transaction finish; once only.
    void _completeTransition();
    // What the car screen shows in front: the application entity of the primary role, else nil.
    virtual std::shared_ptr<HTWorkspaceEntity> _effectiveTopEntity() const;
    static std::shared_ptr<FNObject> _displayForDisplayEntity(const std::shared_ptr<HTWorkspaceEntity>& entity);
    // Tells the car screen its effective and actual top displays, from the car layout's entities.
    void _setTopDisplaysWithAnimationFactory(const std::shared_ptr<GWUIAnimationFactory>& factory);

private:
    std::shared_ptr<HTSceneLayoutWorkspaceTransaction> layoutTransaction_;
    bool mainScenesDidCommit_ = false;
    bool performed_ = false;
    std::function<void()> transitionCompletion_;
    bool fromAssistant_ = false;
};
