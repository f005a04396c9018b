#pragma once

#include <memory>

class LYAnimation;

// Told when a layer starts holding an animation (at once), and when it stops: it ran out
// (finished), was removed, replaced or let go with its layer before its end (not finished), or
// was replaced by a later change of the property made with the same delegate (finished: the
// change goes on).
// Stops are told on the main queue, once per animation.
class LYAnimationDelegate {
public:
    virtual ~LYAnimationDelegate() = default;

    virtual void animationDidStart(const std::shared_ptr<LYAnimation>& animation) { (void)animation; }

    virtual void animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool finished) = 0;
};
