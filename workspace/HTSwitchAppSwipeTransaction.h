#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"
#include "workspace/HTSystemGestureWorkspaceTransaction.h"
#include "workspace/HTWorkspaceTransitionLayoutDelegate.h"

#include <functional>
#include <memory>

class FNTimer;
class HTAutoPiPWorkspaceTransaction;
class HTLayoutState;
class HTSwitchAppSwipeTransaction;
class HTTouchTemplateGestureRecognizer;
class HTUISwitchAppSwipeAnimationController;
class HTWorkspaceApplicationTransitionContext;

// The gesture transaction that starts the swipes: it hears when one has come to rest.
class HTSwitchAppSwipeTransactionDelegate {
public:
    virtual ~HTSwitchAppSwipeTransactionDelegate() = default;
    virtual void swipeTransactionFinishedAnimating(const std::shared_ptr<HTSwitchAppSwipeTransaction>& transaction) = 0;
};

// Follows one multi-finger swipe between applications: while the fingers move it steps the swipe
// animation towards the previous or next application and shows that layout without touching any
// scene; when they lift the animation runs on or back, and only 0.25 seconds after it came to
// rest are the scenes updated (at once when it went back), so a quick series of swipes does not
// bring up every application passed. A swipe interrupted in that wait ends with the layout shown
// and no scene updated. Main thread.
class HTSwitchAppSwipeTransaction : public HTSystemGestureWorkspaceTransaction,
                                    public HTUIAnimationControllerObserver,
                                    public HTSceneLayoutWorkspaceTransactionDelegate,
                                    public HTWorkspaceTransitionLayoutDelegate {
public:
    // The gesture's context is the layout before the whole gesture; the starting context is the
    // request's application context.
    explicit HTSwitchAppSwipeTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                         std::shared_ptr<HTWorkspaceApplicationTransitionContext> originalTransitionContext = nullptr);
    ~HTSwitchAppSwipeTransaction() override;

    // Called by the parent before it adds the transaction as its child.
    void startTrackingGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer);
    bool isTrackingGesture() const { return trackingGesture_; }
    bool isFinishedAnimating() const;
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& endingTransitionContext() const { return endingTransitionContext_; }
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& nextTransitionContext() const { return nextTransitionContext_; }
    void setNextTransitionContext(std::shared_ptr<HTWorkspaceApplicationTransitionContext> context);
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& previousTransitionContext() const
    {
        return previousTransitionContext_;
    }
    void setPreviousTransitionContext(std::shared_ptr<HTWorkspaceApplicationTransitionContext> context);
    std::shared_ptr<HTSwitchAppSwipeTransactionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTSwitchAppSwipeTransactionDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<HTUISwitchAppSwipeAnimationController>& animationController() const { return animationController_; }
    const std::shared_ptr<HTSceneLayoutWorkspaceTransaction>& sceneLayoutTransaction() const { return sceneLayoutTransaction_; }
    bool hasPendingAppLaunch() const { return delayedAppLaunchTimer_ != nullptr; }

    // The recognizer changed, ended, was cancelled or failed.
    void systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // HTWorkspaceTransitionLayoutDelegate: every step is computed against the layout before the gesture.
    std::shared_ptr<HTLayoutState> layoutStateForTransitionContext(const HTWorkspaceTransitionContext& context) override;
    std::shared_ptr<HTLayoutState> originalLayoutStateForTransitionContext(const HTWorkspaceTransitionContext& context) override;
    FNRect transitionContextReferenceFrameForEntity(const HTWorkspaceTransitionContext& context,
                                                    const std::shared_ptr<HTWorkspaceEntity>& entity) override;

    // HTSceneLayoutWorkspaceTransactionDelegate
    void transactionWillBeginLayoutTransition(const Transaction& transaction) override;
    void transactionPerformTransitionWithCompletion(const Transaction& transaction, std::function<void()> completion) override;
    void transactionDidEndLayoutTransitionWithContinuation(const Transaction& transaction, Continuation continuation) override;

    // HTUIAnimationControllerObserver
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;

protected:
    void _begin() override;
    bool _canBeInterrupted() const override;
    void _didComplete() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;
    // Video that could not float leaves the swipe to go on.
    bool _shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>& child) const override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;
    void _finishWithCompletionType(int completionType) override;

private:
    std::shared_ptr<HTSwitchAppSwipeTransaction> self()
    {
        return std::static_pointer_cast<HTSwitchAppSwipeTransaction>(shared_from_this());
    }
    void _gestureChanged(double percentage);
    void _gestureEndedWithCompletionType(int completionType);
    void _gestureCancelled();
    void _detachFromGestureRecognizer();
    void _continueLayoutTransitionWithContext(const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context,
                                              bool toCompletion, bool startAutoPiP, bool updateScenes);
    void _continueLayoutTransitionToCompletion(bool toCompletion, bool startAutoPiP, bool updateScenes);
    void _startPendingAppLaunch();
    void _cancelPendingAppLaunch();
    std::shared_ptr<HTLayoutState> _originalLayoutState();
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> _followUpForFailedSceneUpdates(const Transaction& transaction);

    std::weak_ptr<HTSwitchAppSwipeTransactionDelegate> delegate_;
    std::shared_ptr<HTUISwitchAppSwipeAnimationController> animationController_;
    std::shared_ptr<HTSceneLayoutWorkspaceTransaction> sceneLayoutTransaction_;
    std::function<void()> layoutCompletion_;
    Continuation layoutContinuation_;
    std::shared_ptr<FNTimer> delayedAppLaunchTimer_;
    bool trackingGesture_ = false;
    bool completingAnimation_ = false;
    // The layout transition under way updates the scenes: its end is answered at once.
    bool updatingScenes_ = false;
    double basePercentage_ = 0;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> originalTransitionContext_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> startingTransitionContext_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> nextTransitionContext_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> previousTransitionContext_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> endingTransitionContext_;
    std::shared_ptr<HTAutoPiPWorkspaceTransaction> autoPiPTransaction_;
    // The layout before the gesture when there is no gesture context: the display's at creation.
    std::shared_ptr<HTLayoutState> layoutAtCreation_;
};
