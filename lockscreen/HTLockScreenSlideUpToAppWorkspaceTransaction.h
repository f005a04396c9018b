#pragma once

#include "groundwork/GWTransactionObserver.h"
#include "stagehand/SHSynchronizedTransaction.h"
#include "workspace/HTMainWorkspaceTransaction.h"

#include <memory>
#include <string>

class HTWorkspaceTransaction;

// The main workspace's transition while a lock-screen corner grabber is dragged: it begins the
// layout transition so the target's picture can be revealed, runs a launch under the lock screen
// started mid-slide, and completes only once the gesture has ended and the launch handed over
// has run, the final launch waiting for the early one. Other displays' slaves commit once, when
// the gesture ends. Main thread.
class HTLockScreenSlideUpToAppWorkspaceTransaction : public HTMainWorkspaceTransaction,
                                                     public GWTransactionObserver,
                                                     public SHSynchronizedTransactionDelegate {
public:
    static constexpr const char* kGestureCompletedMilestone = "HTSlideUpAppGestureCompletedMilestone";
    static constexpr const char* kLaunchCompletedMilestone = "HTSlideUpAppLaunchCompletedMilestone";

    explicit HTLockScreenSlideUpToAppWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTLockScreenSlideUpToAppWorkspaceTransaction() override;

    bool isGestureCompleted() const { return gestureCompleted_; }
    // A launch under the lock screen during the slide; it runs as a child at once.
    void launchAppUnderLockScreenWithTransaction(const std::shared_ptr<HTWorkspaceTransaction>& transaction);
    // The end of the gesture, once; a successful end may hand over the final launch.
    void noteGestureCompletedSuccessfullyCleanupTransaction(bool successful,
                                                            const std::shared_ptr<HTWorkspaceTransaction>& launch);
    void addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction) override;

    // SHSynchronizedTransactionDelegate: slaves commit when the gesture ends, not when ready.
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>&) override {}

protected:
    void _begin() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;
    void _willFailWithReason(const std::string& reason) override;

private:
    void requireBegun() const;
    void startObservedChild(const std::shared_ptr<HTWorkspaceTransaction>& child);
    // Ends the layout transition begun with the slide, once, keeping its new layout or not.
    void endLayoutTransition(bool successful);

    bool didBegin_ = false;
    bool gestureCompleted_ = false;
    bool launchedApp_ = false;
    bool layoutTransitionOpen_ = false;
    std::shared_ptr<HTWorkspaceTransaction> earlyLaunchTransaction_;
    std::shared_ptr<HTWorkspaceTransaction> deferredFinalLaunchTransaction_;
};
