#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class HTWindow;

// Posted (no object) when a dismissal of the sheet has ended.
inline constexpr const char* HTNotificationCenterControllerDidDismissNotification = "HTNotificationCenterControllerDidDismissNotification";

// The pull-down notification centre's controller, as far as transitions need it: whether the
// sheet is up, and its dismissal, which ends one transition duration later (at once when not
// animated). Made on first use of sharedInstance. Main thread only.
class HTNotificationCenterController : public FNObject {
public:
    using Completion = std::function<void()>;

    static std::shared_ptr<HTNotificationCenterController> sharedInstance();
    static std::shared_ptr<HTNotificationCenterController> sharedInstanceIfExists();
    static double transitionAnimationDuration() { return 0.35; }

    void presentAnimated(bool animated);
    bool isVisible() const { return visible_; }
    // The window the sheet is drawn in, with a scene of its own so that others can host it; made on
    // first use.
    const std::shared_ptr<HTWindow>& window();
    // A home press while shown puts it away.
    bool handleMenuButtonTap()
    {
        if (!visible_)
            return false;
        dismissAnimated(true);
        return true;
    }
    void dismissAnimated(bool animated) { dismissAnimatedCompletion(animated, nullptr); }
    // The completion runs when the dismissal ends, at once when the sheet is not up.
    void dismissAnimatedCompletion(bool animated, Completion completion);

private:
    std::shared_ptr<HTWindow> window_;
    bool visible_ = false;
};
