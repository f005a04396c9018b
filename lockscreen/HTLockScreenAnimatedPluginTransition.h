#pragma once

#include "lockscreen/HTLockScreenPluginTransition.h"

#include <memory>

class HTLockOverlayTransition;

// The change of displayed plug-in when a side animates itself: the old plug-in animates out with
// its overlay, and only when it says it is done does the new one animate in with its own. Each
// plug-in decides the length of its half; the status bar's time changes once, cross-faded over
// the first half that takes time. The steps keep this object alive until the new plug-in is in.
class HTLockScreenAnimatedPluginTransition : public HTLockScreenPluginTransition {
public:
    using HTLockScreenPluginTransition::HTLockScreenPluginTransition;

    void beginTransition() override;

    // Each is held while its overlay change runs.
    const std::shared_ptr<HTLockOverlayTransition>& activeFromOverlayTransition() const { return activeFromOverlayTransition_; }
    const std::shared_ptr<HTLockOverlayTransition>& activeToOverlayTransition() const { return activeToOverlayTransition_; }
    const std::shared_ptr<HTLockOverlayTransition>& activeOverlayTransition() const { return activeOverlayTransition_; }

private:
    void _finalizeAndClearPluginAnimationContext();

    std::shared_ptr<HTLockOverlayTransition> activeFromOverlayTransition_;
    std::shared_ptr<HTLockOverlayTransition> activeToOverlayTransition_;
    std::shared_ptr<HTLockOverlayTransition> activeOverlayTransition_;
};
