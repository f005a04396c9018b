#pragma once

#include "stagehand/SHSynchronizedTransaction.h"
#include "workspace/HTMainWorkspaceTransaction.h"

#include <memory>
#include <vector>
#include <string>

class PWGestureRecognizer;

// The base of the main-display transactions a system gesture drives: it tracks its recognizer,
// hides the applications' keyboards while the gesture moves more than one application, ends
// when the gesture finishes with a completion type (1 completes the gesture, anything else
// abandons it), and holds the followers on other displays back until all of its own work is
// done: they commit once, when no other child runs and no milestone is left.
class HTSystemGestureWorkspaceTransaction : public HTMainWorkspaceTransaction, public SHSynchronizedTransactionDelegate {
public:
    explicit HTSystemGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<PWGestureRecognizer>& gestureRecognizer() const { return gestureRecognizer_; }
    void setGestureRecognizer(std::shared_ptr<PWGestureRecognizer> recognizer)
    {
        gestureRecognizer_ = std::move(recognizer);
    }
    int completionType() const { return completionType_; }
    void finishWithCompletionType(int completionType);
    // "<class>-<address>".
    const std::string& keyboardSuppressionReason() const;

    // Every state change of the recognizer after the one that made the transaction.
    virtual void systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer) { (void)recognizer; }

    // The slave's own synchronization requests are not heeded: it commits when this transaction says.
    void addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction) override;
    // The removals, each followed by the slaves' commit when nothing else is left. They hide the
    // base's: removals that must count are made through this class.
    void removeMilestone(const std::string& milestone);
    void removeMilestones(const std::vector<std::string>& milestones);
    void removeAllMilestones();

protected:
    void _begin() override;
    void _didComplete() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;
    // The transaction's debug log lines go to the system-gesture log under the category.
    void _addSystemGestureDebugLogger(const std::string& category);
    // Put away when they are up, animated.
    static void _dismissNotificationAndControlCentres();
    // The device and the shell turn to the orientation at once.
    static void _setDeviceOrientationWithoutAnimation(int orientation);
    virtual void _setupAnimation() {}
    virtual void _beginAnimation() {}
    virtual void _finishWithCompletionType(int completionType) { (void)completionType; }

private:
    void _notifySlavesForMilestoneRemovalIfNecessary();
    bool _isSlave(const std::shared_ptr<GWTransaction>& transaction) const;
    bool _hasNonSlaveChildWaitingToFinish() const;

    int completionType_ = 1;
    mutable std::string keyboardSuppressionReason_;
    std::shared_ptr<PWGestureRecognizer> gestureRecognizer_;
};
