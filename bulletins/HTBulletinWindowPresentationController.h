#pragma once

#include "toolkit/PWPresentationController.h"

// The stage of what clients present inside the bulletin window: over the whole window, leaving
// the presenter's view in place and taking touches during transitions, with an empty container
// that lets touches through to the screen below. Before each transition the window turns to the
// orientation the presentation wants, and the presenter's view is turned back against it until
// the transition ends, so what already shows does not jump.
class HTBulletinWindowPresentationController : public PWPresentationController {
public:
    HTBulletinWindowPresentationController(const std::shared_ptr<PWViewController>& presented,
                                           const std::shared_ptr<PWViewController>& presenting);

    // The view turned against the window, none between transitions.
    const std::shared_ptr<PWView>& counterRotatedView() const { return counterRotatedView_; }

    // PWPresentationController
    bool shouldPresentInFullscreen() const override { return true; }
    bool shouldRemovePresentersView() const override { return false; }
    bool _shouldDisableInteractionDuringTransitions() const override { return false; }
    FNRect _frameForTransitionViewInPresentationSuperview(const std::shared_ptr<PWView>& superview) override;
    void _adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
        const std::shared_ptr<PWWindow>& window, const std::shared_ptr<PWViewController>& controller,
        const std::shared_ptr<PWViewController>& preserved) override;
    void presentationTransitionDidEnd(bool completed) override;
    void dismissalTransitionDidEnd(bool completed) override;

private:
    void _removeCounterRotationIfNecessary();

    std::shared_ptr<PWView> counterRotatedView_;
    double counterRotatedAngle_ = 0;
    FNRect counterRotatedRestoreBounds_{};
};
