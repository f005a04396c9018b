#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

// The control centre's controller, as far as transitions need it: whether the panel is up, and
// its dismissal over 0.4 s (at once when not animated), with animations of the caller's run
// alongside. Made on first use of sharedInstance. Main thread only.
class HTControlCenterController : public FNObject {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void()>;

    static std::shared_ptr<HTControlCenterController> sharedInstance();
    static std::shared_ptr<HTControlCenterController> sharedInstanceIfExists();
    static double transitionAnimationDuration() { return 0.4; }

    void presentAnimated(bool animated);
    bool isVisible() const { return visible_; }
    void dismissAnimated(bool animated) { dismissAnimatedWithAdditionalAnimationsCompletion(animated, nullptr, nullptr); }
    void dismissAnimatedWithAdditionalAnimationsCompletion(bool animated, const Animations& additionalAnimations,
                                                           Completion completion);

private:
    bool visible_ = false;
};
