#pragma once

#include <memory>

class PWPresentationController;
class PWViewController;
class PWViewControllerAnimatedTransitioning;
class PWViewControllerInteractiveTransitioning;

// What a controller presented with the custom style asks for its transitions: the animators of
// its presentation and dismissal, the interactive drivers (none: the animator runs on its own) and
// the presentation controller. Every answer may be none; the toolkit then uses its own.
class PWViewControllerTransitioningDelegate {
public:
    virtual ~PWViewControllerTransitioningDelegate() = default;
    virtual std::shared_ptr<PWViewControllerAnimatedTransitioning> animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&)
    {
        return nullptr;
    }
    virtual std::shared_ptr<PWViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<PWViewController>&)
    {
        return nullptr;
    }
    virtual std::shared_ptr<PWViewControllerInteractiveTransitioning> interactionControllerForPresentation(
        const std::shared_ptr<PWViewControllerAnimatedTransitioning>&)
    {
        return nullptr;
    }
    virtual std::shared_ptr<PWViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        const std::shared_ptr<PWViewControllerAnimatedTransitioning>&)
    {
        return nullptr;
    }
    virtual std::shared_ptr<PWPresentationController> presentationControllerForPresentedViewControllerPresentingViewControllerSourceViewController(
        const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&)
    {
        return nullptr;
    }
};
