#pragma once

#include "workspace/HTSwitchAppSwipeTransaction.h"
#include "workspace/HTSystemGestureWorkspaceTransaction.h"

#include <memory>

class HTSwitchAppList;
class SHUIApplicationSceneDeactivationAssertion;

// The sideways multi-finger gesture as one transaction: it runs one swipe at a time, each from
// where the last one came to rest, and asks for a new one every time fresh fingers begin the
// recognizer; a new swipe waits for the one still moving, interrupting it once it has stopped.
// The orientation, the wallpaper and the scenes' resigned activity are held from the begin to the
// completion, which comes once the last swipe has completed and no new one is pending. Main
// thread only.
class HTSwitchAppSystemGestureWorkspaceTransaction : public HTSystemGestureWorkspaceTransaction,
                                                     public HTSwitchAppSwipeTransactionDelegate {
public:
    explicit HTSwitchAppSystemGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTSwitchAppSystemGestureWorkspaceTransaction() override;

    const std::shared_ptr<HTSwitchAppList>& switchAppList() const { return switchAppList_; }
    // Copied.
    void setSwitchAppList(const std::shared_ptr<HTSwitchAppList>& list);
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& currentTransitionContext() const
    {
        return currentTransitionContext_;
    }
    const std::shared_ptr<HTSwitchAppSwipeTransaction>& trackingSwipeTransaction() const { return trackingSwipeTransaction_; }
    bool isNewGesturePending() const { return newGesturePending_; }

    void systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // HTSwitchAppSwipeTransactionDelegate
    void swipeTransactionFinishedAnimating(const std::shared_ptr<HTSwitchAppSwipeTransaction>& transaction) override;

    // GWWatchdogProvider: never while a swipe follows the finger.
    bool shouldWatchdog(std::string* reason) override;

protected:
    void _begin() override;
    void _didComplete() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;

private:
    void _beginNextSwipeTransaction();
    void _interruptGestureIfAppropriate();
    void _lockOrientation(int orientation);
    void _unlockOrientation();
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> _contextForApplication(
        const std::optional<std::string>& bundleIdentifier, int orientation, const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
        const std::shared_ptr<HTSwitchAppSwipeTransaction>& swipe) const;

    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> currentTransitionContext_;
    bool newGesturePending_ = false;
    std::shared_ptr<HTSwitchAppSwipeTransaction> trackingSwipeTransaction_;
    std::shared_ptr<HTSwitchAppList> switchAppList_;
};
