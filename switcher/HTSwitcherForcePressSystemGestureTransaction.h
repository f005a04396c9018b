#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "foundation/FNGeometry.h"
#include "switcher/HTMainAppSwitcherContentViewControlling.h"
#include "toolkit/PWPreviewForceInteractionProgress.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"
#include "workspace/HTSystemGestureWorkspaceTransaction.h"

#include <functional>
#include <memory>

class HTAppSwitcherSettings;
class HTMainWorkspaceTransitionRequest;
class HTUIDismissSwitcherAnimationController;
class HTUIPresentSwitcherAnimationController;
class HTWorkspaceAlert;

// The edge force press into the switcher: the press's force and then the finger's travel from the
// leading edge drive the switcher's presentation frame by frame. A full press pops into the
// switcher, a long travel or a throw goes on to the card after the current one, a short release
// goes back. It owns the layout change, the present and (when the switcher does not stay) the
// dismiss animations and the force observer. Main thread.
class HTSwitcherForcePressSystemGestureTransaction : public HTSystemGestureWorkspaceTransaction,
                                                     public HTUIAnimationControllerObserver,
                                                     public HTSceneLayoutWorkspaceTransactionDelegate,
                                                     public PWInteractionProgressObserver {
public:
    explicit HTSwitcherForcePressSystemGestureTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTSwitcherForcePressSystemGestureTransaction() override;

    void systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    HTSwitcherTransitionParameters currentTransitionParameters() const { return currentTransitionParameters_; }
    bool canPan() const { return canPan_; }
    bool isPanning() const { return isPanning_; }
    bool didPop() const { return didPop_; }
    bool didBump() const { return didBump_; }
    bool didCommitToSwitcher() const { return didCommitToSwitcher_; }
    bool didCommitToNextDisplayItem() const { return didCommitToNextDisplayItem_; }
    const std::shared_ptr<PWPreviewForceInteractionProgress>& forceObserver() const { return forceObserver_; }

    // HTUIAnimationControllerObserver
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;
    // HTSceneLayoutWorkspaceTransactionDelegate
    void transactionWillBeginLayoutTransition(const Transaction&) override {}
    void transactionPerformTransitionWithCompletion(const Transaction& transaction, std::function<void()> completion) override;
    void transactionDidEndLayoutTransitionWithContinuation(const Transaction& transaction, Continuation continuation) override;
    // PWInteractionProgressObserver
    void interactionProgressDidUpdate(const std::shared_ptr<PWPreviewForceInteractionProgress>& progress) override;

protected:
    void _begin() override;
    void _setupAnimation() override;
    void _beginAnimation() override;
    void _finishWithCompletionType(int completionType) override;
    void _didComplete() override;

private:
    void _updateInteractionProgressWithGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _endInteractionWithGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _cancelInteractionWithGesture();
    void _noteInteractionProgressWithGestureOrForceObserver(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                            const std::shared_ptr<PWPreviewForceInteractionProgress>& forceObserver);
    float _currentProgressForGesture(const PWGestureRecognizer& recognizer, float& raw, float& normalized);
    float _currentProgressForForceObserverWithMaxProgress(const PWPreviewForceInteractionProgress& forceObserver, float maxProgress) const;
    void _updateInteractionParameters(HTSwitcherTransitionParameters parameters);
    void _endInteractionWithParametersVelocity(HTSwitcherTransitionParameters parameters, FNPoint velocity);
    bool _requiresAdditionalAnimation() const { return !didCommitToSwitcher_ || didCommitToNextDisplayItem_; }
    std::shared_ptr<HTMainWorkspaceTransitionRequest> _transitionRequestForPresentationWithCommitmentToNextDisplayItem(bool commit,
                                                                                                                  bool toNext);
    void _beginDismissalWithCurrentTranslation(float translation);
    // The finger's speed as the share of the layout's width it covers per second, which the
    // closing spring starts with.
    double _initialSpringVelocityForVelocityWithTranslation(FNPoint velocity, float translation) const;
    void _crossFadeToEndInteraction();
    void _noteDidCommitToActivatingSwitcherDidCommitToNextDisplayItem(bool switcher, bool next);
    void _tearDownForceObserver();
    void _releaseOrientationLock();
    void _runPresentLayoutCompletionIfPossible();
    void _runDismissLayoutCompletionIfPossible();
    void _animateToParameters(HTSwitcherTransitionParameters parameters, unsigned options, std::function<void(bool)> completion);
    // The layout controller's view frame in the window's space.
    FNRect _layoutFrameInWindow() const;
    double _layoutWidth() const;
    bool _mirrored() const;
    std::shared_ptr<HTSwitcherForcePressSystemGestureTransaction> self();

    std::shared_ptr<HTAppSwitcherSettings> switcherSettings_;
    std::shared_ptr<PWPreviewForceInteractionProgress> forceObserver_;
    bool isPanning_ = false;
    bool didAnimateToInitialPosition_ = false;
    bool didFinishAnimatingToInitialPosition_ = false;
    bool didPop_ = false;
    bool didBump_ = false;
    bool canPan_ = false;
    bool didCommitToSwitcher_ = false;
    bool didCommitToNextDisplayItem_ = false;
    bool didPerformPresentLayoutCompletion_ = false;
    bool dismissAnimationFinished_ = false;
    bool orientationLocked_ = false;
    float minNormalizedTranslation_ = 0;
    HTSwitcherTransitionParameters currentTransitionParameters_{1, 1, 0, 0};
    FNPoint currentVelocity_{0, 0};
    // The velocity the interaction ended with, carried on by the closing springs.
    FNPoint endVelocity_{0, 0};
    std::shared_ptr<HTUIPresentSwitcherAnimationController> presentAnimationController_;
    std::shared_ptr<HTUIDismissSwitcherAnimationController> dismissAnimationController_;
    std::shared_ptr<HTSceneLayoutWorkspaceTransaction> sceneLayoutTransaction_;
    std::function<void()> presentLayoutCompletion_;
    std::function<void()> dismissLayoutCompletion_;
    int layoutStepsSeen_ = 0;
    std::shared_ptr<HTMainWorkspaceTransitionRequest> dismissTransitionRequest_;
    std::shared_ptr<HTWorkspaceAlert> alertToGoTo_;
};
