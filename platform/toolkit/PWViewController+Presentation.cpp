/*
 * Puts one view controller over another and takes it away again, by one of three routes: a custom
 * transition, a popover, or a plain fade of the view inside the presenter's view. A presentation
 * is first held back if its controller is delaying it, and a full screen one then climbs to the
 * root parent before the route is picked. The presenter's presented_ and the other controller's
 * presenting_ form a pair that is set and cleared together. A custom transition also parks its
 * context on the presented controller until the did-end block drops it, and further custom
 * transitions are refused meanwhile.
 */
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewController+DelayedPresentation.h"

#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWPopoverPresentationController.h"
#include "toolkit/PWPresentationController.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewControllerTransitionContext.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWViewControllerTransitioningDelegate.h"
#include "toolkit/PWWindow.h"

#include <map>
#include <utility>
#include <vector>

namespace {

// A custom presentation's transitions where its delegate gives no animator: the presented view
// fades in over the container, and out again.
class PWFadeModalTransitionAnimator : public PWViewControllerAnimatedTransitioning {
public:
    double transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>&) override
    {
        return PWViewController::kPresentationFadeDuration;
    }
    // Serves both directions. The context's views and container must be in place before it is
    // called, and the outcome goes back through completeTransition, whichever branch is taken.
    void animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context) override
    {
        auto to = context->viewControllerForKey(PWTransitionContextToViewControllerKey);
        auto from = context->viewControllerForKey(PWTransitionContextFromViewControllerKey);
        auto container = context->containerView();
        if (!to || !from || !container) {
            context->completeTransition(false);
            return;
        }
        // The link tells the direction. When A presents B, "to" is B and B's presenting controller
        // is already A, so this is true; when B is dismissed, "to" is A, which B does not present,
        // so it is false and B's view fades out.
        const bool presenting = to->presentingViewController() == from;
        auto shown = presenting ? to->view() : from->view();
        if (presenting) {
            shown->setFrame(container->bounds());
            container->addSubview(shown);
        }
        // Full alpha comes back in both directions, since a view left at 0 after fading out would
        // be invisible when presented again. The animation's own flag is ignored: the context
        // knows whether the transition was cancelled.
        auto finish = [context, shown](bool) {
            shown->setAlpha(1);
            context->completeTransition(!context->transitionWasCancelled());
        };
        // Without animation the transition ends inside this call, before the caller gets control
        // back.
        if (!context->isAnimated()) {
            finish(true);
            return;
        }
        // The starting value has to be set outside the animation block, or there would be nothing
        // to fade from.
        if (presenting)
            shown->setAlpha(0);
        PWView::animateWithDurationAnimationsCompletion(
            PWViewController::kPresentationFadeDuration, [shown, presenting] { shown->setAlpha(presenting ? 1 : 0); }, finish);
    }
};

// The completion of a popover's showing or going: once its fade has run, or at once.
void runAfterFade(bool animated, std::function<void()> completion)
{
    // Nothing to run means no timer is scheduled either.
    if (!completion)
        return;
    if (!animated) {
        completion();
        return;
    }
    // The wait is timed by the fade's length and is not tied to the popover's own animation.
    FNQueue::main()->asyncAfter(PWViewController::kPresentationFadeDuration, std::move(completion));
}

} // namespace

// The context is stored on the presented controller only, so a presenter reaches it through
// presented_. That way both ends of one transition get the same coordinator. A controller's own
// transition wins over that of the controller it presents.
std::shared_ptr<PWViewControllerTransitionCoordinator> PWViewController::transitionCoordinator() const
{
    if (transitionContext_)
        return transitionContext_->_transitionCoordinator();
    if (presented_ && presented_->transitionContext_)
        return presented_->transitionContext_->_transitionCoordinator();
    return nullptr;
}

// With a driver the animator is not started here: the driver receives the context and has the
// transition in its hands.
void PWViewController::_runCustomTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context,
                                            const std::shared_ptr<PWViewControllerInteractiveTransitioning>& driver)
{
    if (driver)
        driver->startInteractiveTransition(context);
    else
        context->animator()->animateTransition(context);
}

// Gathers the stage, animator and driver, links the controllers, then starts the transition. The
// caller has already checked that neither controller is tied to another presentation.
void PWViewController::_presentCustom(const std::shared_ptr<PWViewController>& controller, bool animated,
                                      std::function<void()> completion)
{
    // This controller is itself being presented or dismissed. The refusal comes before any state
    // changes, and the completion is dropped without being called.
    if (transitionContext_) {
        FNLog("Refusing to present %@ while %@ is in a transition", controller, this);
        return;
    }
    auto self = std::static_pointer_cast<PWViewController>(shared_from_this());
    auto delegate = controller->transitioningDelegate();
    std::shared_ptr<PWPresentationController> stage;
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animator;
    std::shared_ptr<PWViewControllerInteractiveTransitioning> driver;
    if (delegate) {
        stage = delegate->presentationControllerForPresentedViewControllerPresentingViewControllerSourceViewController(controller, self, self);
        animator = delegate->animationControllerForPresentedControllerPresentingControllerSourceController(controller, self, self);
    }
    // A delegate may leave out any of its objects: a plain stage and the fade stand in, while a
    // missing driver simply means the transition is not interactive.
    if (!stage)
        stage = std::make_shared<PWPresentationController>(controller, self);
    if (!animator)
        animator = std::make_shared<PWFadeModalTransitionAnimator>();
    // Asked last because the delegate is given the animator finally chosen, which may be the fade.
    if (delegate)
        driver = delegate->interactionControllerForPresentation(animator);

    // The links must exist before the animator runs, as the fade reads them to find its direction.
    // A set presentationController_ is also what later sends the dismissal down the custom route.
    presented_ = controller;
    controller->presenting_ = self;
    controller->presentationController_ = stage;
    auto context = std::make_shared<PWViewControllerTransitionContext>(animator, animated);
    context->_setViewControllers(self, controller);
    context->_setInteractive(driver != nullptr);
    std::weak_ptr<PWViewController> weakPresenter = self;
    std::weak_ptr<PWViewController> weakPresented = controller;
    // The controllers are captured weakly because the presented one holds the context, which holds
    // this block; a strong capture would make a cycle. The stage and animator are captured
    // strongly so they can still be told of the end after presentationController_ is cleared.
    context->_setTransitionDidEnd([weakPresenter, weakPresented, stage, animator, completion = std::move(completion)](bool completed) {
        auto presented = weakPresented.lock();
        // Cleared before any callback, so that a completion can dismiss the controller straight
        // away without being refused as still in a transition.
        if (presented)
            presented->transitionContext_ = nullptr;
        if (!completed && presented) {
            // A cancelled presentation never happened.
            if (auto presenter = weakPresenter.lock(); presenter && presenter->presented_ == presented)
                presenter->presented_ = nullptr;
            presented->presenting_.reset();
            presented->presentationController_ = nullptr;
        }
        // The stage hears first, then the animator, then the caller. A cancelled presentation does
        // not run the completion.
        stage->presentationTransitionDidEnd(completed);
        animator->animationEnded(completed);
        if (completed && completion)
            completion();
    });
    // Set before the stage is told to begin, so that transitionCoordinator() already answers
    // inside presentationTransitionWillBegin.
    controller->transitionContext_ = context;
    stage->_adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(view()->window(), controller, self);
    stage->presentationTransitionWillBegin();
    // Read only after the stage has begun, which lets the stage set up its container in that
    // callback.
    context->_setContainerView(stage->containerView());
    // Last, because a transition without animation may run the did-end block before this returns.
    _runCustomTransition(context, driver);
}

// The mirror of _presentCustom, with the presented controller as "from" and this one as "to". It
// needs presented_ to be set and to have a presentation controller.
void PWViewController::_dismissCustom(bool animated, std::function<void()> completion)
{
    auto gone = presented_;
    // Covers a presentation still running as well as a dismissal already under way. Here too the
    // completion is dropped.
    if (gone->transitionContext_) {
        FNLog("Refusing to dismiss %@ while it is in a transition", gone);
        return;
    }
    auto self = std::static_pointer_cast<PWViewController>(shared_from_this());
    auto delegate = gone->transitioningDelegate();
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animator;
    std::shared_ptr<PWViewControllerInteractiveTransitioning> driver;
    if (delegate)
        animator = delegate->animationControllerForDismissedController(gone);
    if (!animator)
        animator = std::make_shared<PWFadeModalTransitionAnimator>();
    if (delegate)
        driver = delegate->interactionControllerForDismissal(animator);
    // The stage that presented the controller also takes it away, whereas the animator and driver
    // are asked for anew.
    auto stage = gone->presentationController_;
    auto context = std::make_shared<PWViewControllerTransitionContext>(animator, animated);
    context->_setViewControllers(gone, self);
    context->_setInteractive(driver != nullptr);
    std::weak_ptr<PWViewController> weakPresenter = self;
    std::weak_ptr<PWViewController> weakGone = gone;
    // The links stay until the dismissal completes. If it is cancelled, only the context is
    // dropped: the controller is still presented and can be dismissed again.
    context->_setTransitionDidEnd([weakPresenter, weakGone, stage, animator, completion = std::move(completion)](bool completed) {
        auto presented = weakGone.lock();
        if (presented)
            presented->transitionContext_ = nullptr;
        // Told while the links still stand, so the stage can reach both controllers through them.
        stage->dismissalTransitionDidEnd(completed);
        if (completed && presented) {
            if (auto presenter = weakPresenter.lock(); presenter && presenter->presented_ == presented)
                presenter->presented_ = nullptr;
            presented->presenting_.reset();
            presented->presentationController_ = nullptr;
        }
        animator->animationEnded(completed);
        if (completed && completion)
            completion();
    });
    gone->transitionContext_ = context;
    stage->_adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(view()->window(), gone, self);
    stage->dismissalTransitionWillBegin();
    context->_setContainerView(stage->containerView());
    _runCustomTransition(context, driver);
}

namespace {

// The running delays, by controller. The weak owner tells a live controller from a dead one that
// left its address to a new one.
struct PWPresentationDelay {
    // Also keeps the table from prolonging the controller's life.
    std::weak_ptr<PWViewController> owner;
    std::shared_ptr<FNCancellable> timeout;
    // Run in the order the presentations were asked for.
    std::vector<std::function<void()>> heldPresentations;
};

// Shared by all controllers and guarded by no lock. The timeouts fire on the main queue, so the
// functions that use the table belong there too.
std::map<const PWViewController*, PWPresentationDelay>& pwPresentationDelays()
{
    static std::map<const PWViewController*, PWPresentationDelay> delays;
    return delays;
}

// Returns the live delay, or null. An entry whose owner is gone is dropped on the way, so a new
// controller at the same address does not inherit it. The pointer is good only until the entry is
// erased; the key is compared and not dereferenced, so a dead controller's address may be passed.
PWPresentationDelay* pwPresentationDelayOf(const PWViewController* controller)
{
    auto& delays = pwPresentationDelays();
    auto found = delays.find(controller);
    if (found == delays.end())
        return nullptr;
    if (found->second.owner.expired()) {
        found->second.timeout->cancel();
        delays.erase(found);
        return nullptr;
    }
    return &found->second;
}

} // namespace

void PWViewControllerBeginDelayingPresentation(const std::shared_ptr<PWViewController>& controller, double timeout,
                                               std::function<void()> cancellationHandler)
{
    FN_PARAMETER_ASSERT(controller != nullptr);
    const PWViewController* key = controller.get();
    std::vector<std::function<void()>> held;
    // Presentations held by the running delay move to the new one; otherwise replacing the entry
    // below would lose them and their completions.
    if (auto* running = pwPresentationDelayOf(key)) {
        running->timeout->cancel();
        held = std::move(running->heldPresentations);
    }
    std::weak_ptr<PWViewController> weak = controller;
    auto fire = FNQueue::main()->asyncAfter(timeout, [weak, key, handler = std::move(cancellationHandler)] {
        // A controller that went away without ending its delay leaves only its entry to drop.
        if (weak.expired()) {
            // Called for its side effect of dropping the expired entry. If a new controller has
            // taken the address and begun its own delay, that entry has a live owner and stays.
            pwPresentationDelayOf(key);
            return;
        }
        // The delay has already ended, so the handler must not hear of a timeout.
        if (!pwPresentationDelayOf(key))
            return;
        // The handler may end the delay itself; the call after it then finds no entry and does
        // nothing.
        if (handler)
            handler();
        PWViewControllerEndDelayingPresentation(key);
    });
    pwPresentationDelays()[key] = PWPresentationDelay{weak, std::move(fire), std::move(held)};
}

// Ending a delay that is not running does nothing, so it may be called twice.
void PWViewControllerEndDelayingPresentation(const PWViewController* controller)
{
    auto* delay = pwPresentationDelayOf(controller);
    if (!delay)
        return;
    delay->timeout->cancel();
    // The list is moved out and the entry erased before anything runs. Each held call goes through
    // presentViewControllerAnimatedCompletion again, and would be queued once more if the delay
    // were still found.
    auto held = std::move(delay->heldPresentations);
    pwPresentationDelays().erase(controller);
    for (auto& present : held)
        present();
}

bool PWViewControllerIsDelayingPresentation(const PWViewController* controller)
{
    return pwPresentationDelayOf(controller) != nullptr;
}

// May return before anything is shown, when the controller is delaying its presentation. The
// checks for a second presentation therefore run when a held call is replayed, not when it is
// queued.
void PWViewController::presentViewControllerAnimatedCompletion(const std::shared_ptr<PWViewController>& controller,
                                                               bool animated, std::function<void()> completion)
{
    FN_PARAMETER_ASSERT(controller != nullptr);
    if (auto* delay = pwPresentationDelayOf(controller.get())) {
        std::weak_ptr<PWViewController> weak = std::static_pointer_cast<PWViewController>(shared_from_this());
        // Both ends are weak, so waiting keeps neither controller alive. If either has gone by
        // then, the presentation and its completion are silently dropped.
        delay->heldPresentations.push_back(
            [weak, presented = std::weak_ptr<PWViewController>(controller), animated, completion = std::move(completion)] {
                auto self = weak.lock();
                auto shown = presented.lock();
                if (self && shown)
                    self->presentViewControllerAnimatedCompletion(shown, animated, completion);
            });
        return;
    }
    const PWModalPresentationStyle style = controller->modalPresentationStyle();
    FN_ASSERT(style == PWModalPresentationFullScreen || style == PWModalPresentationOverCurrentContext ||
                  style == PWModalPresentationCustom || style == PWModalPresentationPopover,
              "only presentation full screen, over the current context, custom or popover is supported: %@", controller);
    // Full screen covers what the whole hierarchy shows: a child hands it to the root it sits under.
    if (style == PWModalPresentationFullScreen) {
        // With a page inside a stack inside tabs, the page hands the call to the tabs, which
        // become the presenter. The other styles stay with the controller that was asked.
        if (auto parent = parentViewController()) {
            auto root = parent;
            while (auto above = root->parentViewController())
                root = above;
            root->presentViewControllerAnimatedCompletion(controller, animated, std::move(completion));
            return;
        }
    }
    // One presentation at a time on either side. Checked after the climb, so it is the root's
    // presented_ that counts for full screen.
    FN_ASSERT(!presented_, "%@ already presents %@", this, presented_);
    FN_ASSERT(!controller->presentingViewController(), "%@ is already presented", controller);
    if (style == PWModalPresentationCustom) {
        _presentCustom(controller, animated, std::move(completion));
        return;
    }
    if (style == PWModalPresentationPopover) {
        auto self = std::static_pointer_cast<PWViewController>(shared_from_this());
        presented_ = controller;
        controller->presenting_ = self;
        // A touch outside the panel ends the presentation as a dismissal would.
        std::weak_ptr<PWViewController> weakSelf = self, weakShown = controller;
        // Does nothing if this presentation has already ended or another has taken its place, so a
        // late call cannot cut the links of a newer one.
        auto closedFromOutside = [weakSelf, weakShown] {
            auto presenter = weakSelf.lock();
            auto gone = weakShown.lock();
            if (!presenter || !gone || presenter->presented_ != gone)
                return;
            presenter->presented_ = nullptr;
            gone->presenting_.reset();
            PWWindow::_statusBarAppearanceMayHaveChanged();
        };
        // The links are set before this call and must be undone when it fails; otherwise the next
        // presentation would trip the assertions above. The completion is not run on failure.
        if (!controller->popoverPresentationController()->_presentAnimated(controller, animated, std::move(closedFromOutside))) {
            FNLog("Refusing to present %@ as a popover: its source view is in no window", controller);
            presented_ = nullptr;
            controller->presenting_.reset();
            return;
        }
        PWWindow::_statusBarAppearanceMayHaveChanged();
        runAfterFade(animated, std::move(completion));
        return;
    }
    auto self = std::static_pointer_cast<PWViewController>(shared_from_this());
    presented_ = controller;
    controller->presenting_ = self;
    // The presented controller can now decide the status bar, as the links already stand.
    PWWindow::_statusBarAppearanceMayHaveChanged();
    auto over = view();
    auto shown = controller->view();
    // The shown view is a subview of the presenter's, so it takes bounds, not frame: a presenter
    // at (0, 20) sized 300 by 400 gives (0, 0), 300 by 400.
    shown->setFrame(over->bounds());
    over->addSubview(shown);
    if (!animated) {
        if (completion)
            completion();
        return;
    }
    shown->setAlpha(0);
    // The completion runs whether or not the fade finished, as the flag is ignored.
    PWView::animateWithDurationAnimationsCompletion(
        kPresentationFadeDuration, [shown] { shown->setAlpha(1); },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

// Made on first use and kept, so settings made before presenting are on the same object that later
// shows and dismisses the popover.
std::shared_ptr<PWPopoverPresentationController> PWViewController::popoverPresentationController()
{
    if (!popoverPresentationController_)
        popoverPresentationController_ = std::make_shared<PWPopoverPresentationController>();
    return popoverPresentationController_;
}

// Removes what this controller presents, and only if there is nothing asks its own presenter. If A
// presents B and B presents C, dismissing on B or on C removes C and leaves B. With neither link
// the completion still runs, at once.
void PWViewController::dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion)
{
    // A presented controller asked to dismiss passes it to its presenter.
    if (!presented_) {
        if (auto presenter = presentingViewController()) {
            presenter->dismissViewControllerAnimatedCompletion(animated, std::move(completion));
            return;
        }
        if (completion)
            completion();
        return;
    }
    // Tested before the style, because it records how the controller was really presented even if
    // its style has been changed since.
    if (presented_->presentationController_) {
        _dismissCustom(animated, std::move(completion));
        return;
    }
    if (presented_->modalPresentationStyle() == PWModalPresentationPopover) {
        // Cleared before the popover is told to go, so the outside-touch block finds no match
        // should it run during the dismissal.
        auto gone = std::exchange(presented_, nullptr);
        gone->presenting_.reset();
        PWWindow::_statusBarAppearanceMayHaveChanged();
        gone->popoverPresentationController()->_dismissAnimated(animated);
        runAfterFade(animated, std::move(completion));
        return;
    }
    // The links are cut before the fade, so this controller can present again while the old view
    // is still fading. The local keeps the controller alive until then.
    auto gone = std::exchange(presented_, nullptr);
    PWWindow::_statusBarAppearanceMayHaveChanged();
    gone->presenting_.reset();
    // Asking for view() here would load a view merely to remove it.
    auto shown = gone->viewIfLoaded();
    if (!animated || !shown) {
        if (shown)
            shown->removeFromSuperview();
        if (completion)
            completion();
        return;
    }
    PWView::animateWithDurationAnimationsCompletion(
        kPresentationFadeDuration, [shown] { shown->setAlpha(0); },
        [shown, gone, completion = std::move(completion)](bool) {
            // Presented again meanwhile: its view stays where the new presentation put it.
            if (!gone->presentingViewController())
                shown->removeFromSuperview();
            // Restored for the next presentation, which without animation does not set the alpha
            // itself.
            shown->setAlpha(1);
            if (completion)
                completion();
        });
}
