#pragma once

#include "animations/HTUIAnimationControllerObserver.h"
#include "workspace/HTSystemGestureWorkspaceTransaction.h"

#include <memory>

class HTUIAnimationController;
class SHUIApplicationSceneDeactivationAssertion;

// The pinch that shrinks the applications back to the home screen: while the fingers close in
// they step a zoom of the application down towards the home screen (never quite to its end);
// when they lift, or the gesture is cancelled, the shell ignores interaction until the zoom has
// run on to the home screen or back to the application. Gone on, the real transition to the home
// screen runs as a child; gone back, the layout transition ends as failed. The orientation is
// locked from the begin to the completion. Main thread only.
class HTScrunchAppsSystemGestureWorkspaceTransaction : public HTSystemGestureWorkspaceTransaction,
                                                       public HTUIAnimationControllerObserver {
public:
    explicit HTScrunchAppsSystemGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTScrunchAppsSystemGestureWorkspaceTransaction() override;

    // The pinch's cumulative percentage (negative towards the home screen) as a step of the zoom.
    static float stepPercentageForCumulativePercentage(float cumulativePercentage);

    const std::shared_ptr<HTUIAnimationController>& animationController() const { return animationController_; }
    bool isIgnoringEvents() const { return ignoringEvents_; }

    void systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // HTUIAnimationControllerObserver
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;

protected:
    void _begin() override;
    void _didComplete() override;
    void _setupAnimation() override;
    void _beginAnimation() override;
    void _finishWithCompletionType(int completionType) override;

private:
    void _suspendGestureChanged(float percentage);
    void _suspendGestureEndedWithCompletionType(int completionType);
    void _suspendGestureCancelled();
    void _ignoreEvents();
    void _resumeEventsIfNecessary();
    void _lockOrientation(int orientation);
    void _unlockOrientation();

    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::shared_ptr<HTUIAnimationController> animationController_;
    bool ignoringEvents_ = false;
};
