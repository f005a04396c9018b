#pragma once

#include <memory>

class LYAnimation;

// Told when an animation held by a layer stops: it ran out (finished) or was removed or replaced
// before its end (not finished). Told on the main queue, once per animation.
class LYAnimationDelegate {
public:
    virtual ~LYAnimationDelegate() = default;

    virtual void animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool finished) = 0;
};
