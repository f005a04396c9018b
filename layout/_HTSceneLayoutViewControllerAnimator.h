#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWViewControllerTransitionContext.h"

// Runs a view-controller transition of the layout's views at once: no duration of its own, only
// the animations queued alongside it, inside whatever animation the caller runs.
class _HTSceneLayoutViewControllerAnimator : public FNObject, public PWViewControllerAnimatedTransitioning {
public:
    double transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>&) override { return 0; }
    void animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context) override;
};

// The context of a rotation of the layout's views: what the element controllers queue alongside
// their size transition runs inside the rotation's own animation.
class _HTSceneLayoutViewControllerTransitionContext : public PWViewControllerTransitionContext {
public:
    using PWViewControllerTransitionContext::PWViewControllerTransitionContext;
};
