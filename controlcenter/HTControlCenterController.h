#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <functional>
#include <memory>

class HTWindow;

// Posted (no object) when a dismissal of the sheet has ended.
inline constexpr const char* HTControlCenterControllerDidDismissNotification = "HTControlCenterControllerDidDismissNotification";

// The control centre's controller, as far as transitions need it: whether the panel is up, and
// its dismissal over 0.4 s (at once when not animated), with animations of the caller's run
// alongside; its observers hear each presentation and dismissal as a transition. Made on first use
// of sharedInstance. Main thread only.
class HTControlCenterController : public FNObject {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void()>;

    static std::shared_ptr<HTControlCenterController> sharedInstance();
    static std::shared_ptr<HTControlCenterController> sharedInstanceIfExists();
    static double transitionAnimationDuration() { return 0.4; }

    void presentAnimated(bool animated);
    bool isVisible() const { return visible_; }
    // From the moment a presentation is announced until its dismissal has ended.
    bool isPresented() const { return presented_; }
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
    void dismissAnimated(bool animated) { dismissAnimatedWithAdditionalAnimationsCompletion(animated, nullptr, nullptr); }
    void dismissAnimatedWithAdditionalAnimationsCompletion(bool animated, const Animations& additionalAnimations,
                                                           Completion completion);

    void addObserver(const std::shared_ptr<HTControlCenterObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTControlCenterObserver* observer) { observers_.remove(observer); }

private:
    std::shared_ptr<HTWindow> window_;
    void notifyObservers(void (HTControlCenterObserver::*operation)());

    bool visible_ = false;
    bool presented_ = false;
    FNWeakCollection<HTControlCenterObserver> observers_;
};
