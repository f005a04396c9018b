#include "toolkit/PWViewController.h"

#include "foundation/FNAssert.h"
#include "toolkit/PWView.h"

#include <utility>

void PWViewController::presentViewControllerAnimatedCompletion(const std::shared_ptr<PWViewController>& controller,
                                                               bool animated, std::function<void()> completion)
{
    FN_PARAMETER_ASSERT(controller != nullptr);
    FN_ASSERT(controller->modalPresentationStyle() == PWModalPresentationOverCurrentContext,
              "only presentation over the current context is supported: %@", controller);
    FN_ASSERT(!presented_, "%@ already presents %@", this, presented_);
    FN_ASSERT(!controller->presentingViewController(), "%@ is already presented", controller);
    auto self = std::static_pointer_cast<PWViewController>(shared_from_this());
    presented_ = controller;
    controller->presenting_ = self;
    auto over = view();
    auto shown = controller->view();
    shown->setFrame(over->bounds());
    over->addSubview(shown);
    if (!animated) {
        if (completion)
            completion();
        return;
    }
    shown->setAlpha(0);
    PWView::animateWithDurationAnimationsCompletion(
        kPresentationFadeDuration, [shown] { shown->setAlpha(1); },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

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
    auto gone = std::exchange(presented_, nullptr);
    gone->presenting_.reset();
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
            shown->setAlpha(1);
            if (completion)
                completion();
        });
}
