#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

class PWView;
class PWViewController;
class PWViewControllerTransitionContext;
class PWViewControllerTransitionCoordinator;

// What a transition's context answers for its two sides.
inline constexpr const char* PWTransitionContextFromViewControllerKey = "PWTransitionContextFromViewControllerKey";
inline constexpr const char* PWTransitionContextToViewControllerKey = "PWTransitionContextToViewControllerKey";

// Runs the animations of a view-controller transition within its context.
class PWViewControllerAnimatedTransitioning {
public:
    virtual ~PWViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const std::shared_ptr<PWViewControllerTransitionContext>& context) = 0;
    // Ends by telling the context completeTransition.
    virtual void animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context) = 0;
    // Told once the modal transition it ran has ended, after the toolkit's own bookkeeping.
    virtual void animationEnded(bool) {}
};

// Drives a modal transition by hand (a finger) instead of a timed animation: it moves the views,
// reports its progress, finishes or cancels, and completes the context itself.
class PWViewControllerInteractiveTransitioning {
public:
    virtual ~PWViewControllerInteractiveTransitioning() = default;
    virtual void startInteractiveTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context) = 0;
};

// One view-controller transition: its animator, and the coordinator the controllers taking part
// queue their alongside animations and completions with. A modal transition's context also names
// its two controllers and the container view the animator works in, and an interactive one
// carries its progress and whether it was cancelled.
class PWViewControllerTransitionContext : public FNObject {
public:
    // The coordinator takes its duration from the animator.
    PWViewControllerTransitionContext(std::shared_ptr<PWViewControllerAnimatedTransitioning> animator, bool animated);

    const std::shared_ptr<PWViewControllerAnimatedTransitioning>& animator() const { return animator_; }
    bool isAnimated() const { return animated_; }
    const std::shared_ptr<PWViewControllerTransitionCoordinator>& _transitionCoordinator();
    // Runs the animations queued alongside the transition, each once.
    void __runAlongsideAnimations();
    // Ends the transition: the queued completions run once, told whether it completed, then the
    // owner's end of the transition; later calls do nothing.
    void completeTransition(bool didComplete);
    bool transitionWasCancelled() const;
    bool isCompleted() const { return completed_; }

    std::shared_ptr<PWView> containerView() const { return containerView_.lock(); }
    // The presented controller is "to" in a presentation and "from" in a dismissal; none for
    // another key.
    std::shared_ptr<PWViewController> viewControllerForKey(const std::string& key) const;
    bool isInteractive() const { return interactive_; }
    // Progress is kept between 0 and 1. Cancelling marks the transition cancelled for good,
    // finishing moves the progress to its end; neither ends the transition.
    void updateInteractiveTransition(double percentComplete);
    void finishInteractiveTransition();
    void cancelInteractiveTransition();
    double percentComplete() const { return percentComplete_; }

    // Set by whoever runs the transition, before it starts.
    void _setContainerView(const std::shared_ptr<PWView>& view);
    void _setViewControllers(const std::shared_ptr<PWViewController>& from, const std::shared_ptr<PWViewController>& to);
    void _setInteractive(bool interactive) { interactive_ = interactive; }
    void _setTransitionDidEnd(std::function<void(bool)> handler) { didEnd_ = std::move(handler); }

private:
    const std::shared_ptr<PWViewControllerAnimatedTransitioning> animator_;
    const bool animated_;
    std::shared_ptr<PWViewControllerTransitionCoordinator> coordinator_;
    std::function<void(bool)> didEnd_;
    double percentComplete_ = 0;
    bool interactive_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    std::weak_ptr<PWView> containerView_;
    std::weak_ptr<PWViewController> from_;
    std::weak_ptr<PWViewController> to_;
};

// What an animator of a modal transition is handed.
using PWViewControllerContextTransitioning = PWViewControllerTransitionContext;
