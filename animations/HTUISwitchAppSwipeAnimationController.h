#pragma once

#include "animations/HTDosidoAnimator.h"
#include "animations/HTUIMainScreenAnimationController.h"
#include "layout/HTLayoutRole.h"

#include <memory>

class GWUIAnimationFactory;
class HTLayoutState;
class HTMainDisplaySceneLayoutViewController;
class HTWorkspaceApplicationTransitionContext;
class HTWorkspaceTransitionRequest;

// The swipe between applications under the finger: a picture of the starting layout sits in the
// container; each direction the finger takes builds a picture of the layout on that side and a
// switch-app swap animator that slides the two by the finger's fraction, or, with nothing on that
// side, a stretch transformer that rubber-bands the starting picture and springs back. Only its
// driver steps it, until it is told to finish forwards or backwards; it finishes when the animator
// completes. Main thread only.
class HTUISwitchAppSwipeAnimationController : public HTUIMainScreenAnimationController {
public:
    // The request's application context is the start.
    explicit HTUISwitchAppSwipeAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    std::uint32_t currentDirection() const { return currentDirection_; }
    // Turns towards the context (none: nothing on that side). Turning to the current direction,
    // to no direction or after completion is a programming error.
    void startAnimatingInDirectionWithContext(std::uint32_t direction, std::shared_ptr<HTWorkspaceApplicationTransitionContext> context);
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& startingTransitionContext() const { return startingContext_; }
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& targetTransitionContext() const { return targetContext_; }
    // Where the swipe ended: set by the finish (the start when it was cancelled); none before.
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& endingTransitionContext() const { return endingContext_; }
    const std::shared_ptr<HTDosidoAnimatorProtocol>& currentAnimator() const { return currentAnimator_; }
    const std::shared_ptr<PWView>& startingView() const { return startingView_; }
    const std::shared_ptr<PWView>& targetView() const { return targetView_; }

    // HTUIAnimationStepping: always stepped by its driver; the base's stepper is never made.
    bool isStepped() const override { return true; }
    void enableSteppingWithAnimationSettings(std::shared_ptr<const GWAnimationSettings> settings) override { (void)settings; }
    float stepPercentage() const override;
    void setStepPercentage(float percentage) override;
    void finishSteppingForwardToEnd() override;
    void finishSteppingBackwardToStart() override;

protected:
    void _startAnimation() override;
    void _cancelAnimation() override;
    void _cleanupAnimation() override;
    void _didComplete() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    std::shared_ptr<PWView> _newAnimationWrapperViewForLayoutStateRoleMaskDisplayMode(const std::shared_ptr<HTLayoutState>& layout,
                                                                                      HTLayoutRoleMask mask, int displayMode);
    std::shared_ptr<HTDosidoAnimatorProtocol> _newDosidoAnimatorForDirection(std::uint32_t direction);
    std::shared_ptr<HTDosidoAnimatorProtocol> _newStretchTransformerForDirection(std::uint32_t direction);
    void _startAnimatingInDirection(std::uint32_t direction);
    void _animatorFinishedAnimating(const std::shared_ptr<HTDosidoAnimatorProtocol>& animator, bool finished);
    std::shared_ptr<GWUIAnimationFactory> _animationFactory();
    bool _currentAnimatorIsStretch() const;
    void _finishCurrentAnimatorTowards(bool forward);
    void _dropPictures();

    std::shared_ptr<GWUIAnimationFactory> animationFactory_;
    std::shared_ptr<HTDosidoAnimatorProtocol> currentAnimator_;
    std::uint32_t currentDirection_ = HTDosidoDirectionUnknown;
    std::shared_ptr<PWView> startingView_;
    std::shared_ptr<PWView> targetView_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> startingContext_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> targetContext_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> endingContext_;
};
