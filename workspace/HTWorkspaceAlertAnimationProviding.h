#pragma once

#include <functional>

// An alert that animates its own coming and going (the passcode entry and what derives from it):
// the alert transactions let it, instead of fading it.
class HTWorkspaceAlertAnimationProviding {
public:
    virtual ~HTWorkspaceAlertAnimationProviding() = default;
    // The completion may come at any time and from any thread, with whether the animation ended.
    virtual void setVisibleAnimatedCompletion(bool visible, bool animated, std::function<void(bool finished)> completion) = 0;
};
