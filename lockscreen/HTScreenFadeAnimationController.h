#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class FNTimer;

// Fades the screen out before a lock (the end of a call, a plug-in's lock) and back in, on the
// main run loop's clock. A fade-out ends with the backlight off.
class HTScreenFadeAnimationController : public FNObject {
public:
    static std::shared_ptr<HTScreenFadeAnimationController> sharedInstance();
    static constexpr double kFadeDuration = 0.5;

    void fadeOutWithCompletion(std::function<void()> completion);
    void fadeInWithCompletion(std::function<void()> completion);
    bool isFadeOutAnimationInProgress() const { return fadeOutTimer_ != nullptr; }
    bool isFadeInAnimationInProgress() const { return fadeInTimer_ != nullptr; }

private:
    void _fade(std::shared_ptr<FNTimer>& slot, bool out, std::function<void()> completion);

    std::shared_ptr<FNTimer> fadeOutTimer_;
    std::shared_ptr<FNTimer> fadeInTimer_;
};
