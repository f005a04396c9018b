#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <vector>

class PWView;

// What controllers are handed when a transition (a size change, a rotation) is about to run: they
// queue animations to run alongside it and completions for when it ends. Each runs once, in the
// order queued; the transition's context runs them.
class PWViewControllerTransitionCoordinator : public FNObject {
public:
    using Block = std::function<void(const std::shared_ptr<PWViewControllerTransitionCoordinator>& context)>;

    PWViewControllerTransitionCoordinator(bool animated, double transitionDuration);

    bool isAnimated() const { return animated_; }
    double transitionDuration() const { return transitionDuration_; }
    // Whether the transition ended without completing; meaningful in the completions.
    bool isCancelled() const { return cancelled_; }
    bool isCompleted() const { return completed_; }
    // The view the transition runs in (a rotation's window), if it is still there.
    std::shared_ptr<PWView> containerView() const { return containerView_.lock(); }
    void _setContainerView(const std::shared_ptr<PWView>& view) { containerView_ = view; }

    // Either block may be empty. Once the transition has completed nothing is queued and the
    // answer is false.
    bool animateAlongsideTransitionCompletion(Block animation, Block completion);

    // Runs the alongside animations not run yet (inside the caller's animation block, so their
    // changes animate with it); ones queued meanwhile run too.
    void _runAlongsideAnimations();
    // Runs the completions with the outcome; a second call does nothing.
    void _completeTransition(bool didComplete);

private:
    const bool animated_;
    const double transitionDuration_;
    bool cancelled_ = false;
    bool completed_ = false;
    std::vector<Block> animations_;
    std::vector<Block> completions_;
    std::weak_ptr<PWView> containerView_;
};
