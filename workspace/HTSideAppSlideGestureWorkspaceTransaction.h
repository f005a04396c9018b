#pragma once

#include "groundwork/GWTransactionObserver.h"
#include "workspace/HTSystemGestureWorkspaceTransaction.h"

// A swipe from the screen edge that slides a side application in next to the primary one: once
// the slide passes the activation threshold the side application's activation starts, held at
// "animationFinished" until the gesture ends; abandoned after that, the side application is
// removed again as soon as its activation has finished, so no half-activated side application
// stays behind. Main thread.
class HTSideAppSlideGestureWorkspaceTransaction : public HTSystemGestureWorkspaceTransaction, public GWTransactionObserver {
public:
    using HTSystemGestureWorkspaceTransaction::HTSystemGestureWorkspaceTransaction;

    bool waitingForGestureToComplete() const { return waitingForGestureToComplete_; }
    // The first call starts the side application's activation; later calls do nothing.
    void notePassedSideAppActivationThreshold();
    const std::shared_ptr<HTWorkspaceTransaction>& activateSideAppTransaction() const { return activateSideAppTransaction_; }

protected:
    void _begin() override;
    void _finishWithCompletionType(int completionType) override;
    void _didComplete() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;

private:
    void _activateSideApp();
    void _cleanupSideApp();

    bool waitingForGestureToComplete_ = false;
    std::shared_ptr<HTWorkspaceTransaction> activateSideAppTransaction_;
    bool activatedSideApp_ = false;
};
