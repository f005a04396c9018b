/*
 * Keeps the container view and the presenter's visibility in step with a modal transition. Each
 * transition is a pair of calls, WillBegin and then DidEnd, whose flag tells whether it went
 * through. The container enters the view tree when a presentation begins and leaves it when that
 * presentation is cancelled or a dismissal completes. Controllers are held weakly, so each step
 * copes with one that is gone.
 */
#include "toolkit/PWPresentationController.h"

#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

namespace {

// The stage of a presentation; it may let touches on itself through.
class PWTransitionView : public PWView {
public:
    explicit PWTransitionView(const std::shared_ptr<PWPresentationController>& owner) : owner_(owner) {}

    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override
    {
        auto hit = PWView::hitTestWithEvent(point, event);
        auto owner = owner_.lock();
        // Only a hit on the container itself is dropped; subviews still get their touches.
        if (hit.get() == this && owner && owner->_containerIgnoresDirectTouchEvents())
            return nullptr;
        return hit;
    }

private:
    std::weak_ptr<PWPresentationController> owner_;
};

} // namespace

PWPresentationController::PWPresentationController(const std::shared_ptr<PWViewController>& presented,
                                                   const std::shared_ptr<PWViewController>& presenting)
    : presented_(presented), presenting_(presenting)
{
}

const std::shared_ptr<PWView>& PWPresentationController::containerView()
{
    // shared_from_this needs an owning shared_ptr, so this cannot be called from a constructor.
    // The view points back weakly, which avoids an ownership cycle.
    if (!containerView_)
        containerView_ = std::make_shared<PWTransitionView>(std::static_pointer_cast<PWPresentationController>(shared_from_this()));
    return containerView_;
}

std::shared_ptr<PWView> PWPresentationController::presentedView() const
{
    auto presented = presentedViewController();
    return presented ? presented->view() : nullptr;
}

FNRect PWPresentationController::frameOfPresentedViewInContainerView()
{
    return containerView()->bounds();
}

FNRect PWPresentationController::_frameForTransitionViewInPresentationSuperview(const std::shared_ptr<PWView>& superview)
{
    return superview ? superview->bounds() : FNRect{};
}

void PWPresentationController::_setContainerIgnoresDirectTouchEvents(bool ignores)
{
    containerIgnoresDirectTouchEvents_ = ignores;
}

std::shared_ptr<PWView> PWPresentationController::_presentationSuperview() const
{
    auto presenting = presentingViewController();
    if (!presenting)
        return nullptr;
    auto view = presenting->view();
    // Without a window or a root controller, full screen falls back to the presenter's own view.
    if (shouldPresentInFullscreen())
        if (auto window = view->window(); window && window->rootViewController())
            return window->rootViewController()->view();
    return view;
}

void PWPresentationController::presentationTransitionWillBegin()
{
    const auto& container = containerView();
    auto superview = _presentationSuperview();
    container->setFrame(_frameForTransitionViewInPresentationSuperview(superview));
    // A container already in the right superview is not added a second time.
    if (superview && container->superview() != superview)
        superview->addSubview(container);
    if (_shouldDisableInteractionDuringTransitions())
        container->setUserInteractionEnabled(false);
}

void PWPresentationController::presentationTransitionDidEnd(bool completed)
{
    _endTransition();
    if (!completed) {
        containerView()->removeFromSuperview();
        return;
    }
    // Hiding waits until the transition has completed, so the presenter stays visible behind it
    // while it runs.
    if (auto presenting = presentingViewController(); presenting && shouldRemovePresentersView())
        presenting->view()->setHidden(true);
}

void PWPresentationController::dismissalTransitionWillBegin()
{
    // The presenter must show again before the dismissal uncovers it.
    if (auto presenting = presentingViewController(); presenting && shouldRemovePresentersView())
        presenting->view()->setHidden(false);
    if (_shouldDisableInteractionDuringTransitions())
        containerView()->setUserInteractionEnabled(false);
}

void PWPresentationController::dismissalTransitionDidEnd(bool completed)
{
    _endTransition();
    if (completed) {
        // viewIfLoaded avoids loading a view just to remove it, and the superview check leaves
        // alone one that has since moved elsewhere.
        if (auto shown = presentedViewController(); shown && shown->viewIfLoaded() && shown->viewIfLoaded()->superview() == containerView())
            shown->viewIfLoaded()->removeFromSuperview();
        containerView()->removeFromSuperview();
    } else if (auto presenting = presentingViewController(); presenting && shouldRemovePresentersView()) {
        // The dismissal was cancelled and the presentation stands, so the hiding undone at its
        // start is put back.
        presenting->view()->setHidden(true);
    }
}

void PWPresentationController::_endTransition()
{
    // Runs on both outcomes, or a cancelled dismissal would leave the container deaf to touches.
    containerView()->setUserInteractionEnabled(true);
}
