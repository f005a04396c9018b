#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>

class PWView;
class PWViewController;
class PWWindow;

// Owns the stage of one custom modal presentation: the container view the transitions run in,
// laid into the presenter's view (or, full screen, its window's root view), and the hooks told
// as the presentation and the dismissal begin and end. Subclasses shape where the container
// goes and how it treats touches. Main thread only.
class PWPresentationController : public FNObject {
public:
    PWPresentationController(const std::shared_ptr<PWViewController>& presented, const std::shared_ptr<PWViewController>& presenting);

    std::shared_ptr<PWViewController> presentedViewController() const { return presented_.lock(); }
    std::shared_ptr<PWViewController> presentingViewController() const { return presenting_.lock(); }
    // Made on first use; in the presentation superview from the presentation's start to the
    // dismissal's end.
    const std::shared_ptr<PWView>& containerView();
    std::shared_ptr<PWView> presentedView() const;
    virtual FNRect frameOfPresentedViewInContainerView();

    // Full screen: the container goes into the root view of the presenter's window.
    virtual bool shouldPresentInFullscreen() const { return true; }
    // Hides the presenter's view while the presentation stands.
    virtual bool shouldRemovePresentersView() const { return false; }
    // The container takes no touches while a transition runs.
    virtual bool _shouldDisableInteractionDuringTransitions() const { return true; }
    virtual FNRect _frameForTransitionViewInPresentationSuperview(const std::shared_ptr<PWView>& superview);
    // Touches on the container itself (not on what it holds) pass to what lies below.
    void _setContainerIgnoresDirectTouchEvents(bool ignores);
    bool _containerIgnoresDirectTouchEvents() const { return containerIgnoresDirectTouchEvents_; }
    // Asked before each transition, with the window the presentation is in.
    virtual void _adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
        const std::shared_ptr<PWWindow>&, const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&)
    {
    }

    virtual void presentationTransitionWillBegin();
    virtual void presentationTransitionDidEnd(bool completed);
    virtual void dismissalTransitionWillBegin();
    virtual void dismissalTransitionDidEnd(bool completed);

    // The view the container is laid into.
    std::shared_ptr<PWView> _presentationSuperview() const;

private:
    void _endTransition();

    std::shared_ptr<PWView> containerView_;
    bool containerIgnoresDirectTouchEvents_ = false;
    std::weak_ptr<PWViewController> presented_;
    std::weak_ptr<PWViewController> presenting_;
};
