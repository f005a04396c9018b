#pragma once

#include "car/HTUIAurigaStartupAnimation.h"

#include <memory>

class HTIconAnimator;
class PWStatusBar;

// Brings the car's home screen in from the lock-out screen, in the icon window: the lock-out view
// fades, the icons zoom in from behind the screen (fade in when motion is reduced) and a stand-in
// status bar slides in from the driver's side while the real one is hidden, the separator
// following. The icons' arrival ends it.
class HTUIAurigaStartupToHomeAnimation : public HTUIAurigaStartupAnimation {
public:
    static constexpr std::int64_t kFakeStatusBarStyle = 404;
    static constexpr double kFromViewFadeDuration = 0.3;
    static constexpr double kStatusBarFadeDuration = 0.25;
    static constexpr double kStatusBarSlideDelay = 0.25;
    static constexpr double kSeparatorDuration = 0.25;
    static constexpr double kSeparatorDelay = 0.6;
    static constexpr float kIconDistantScale = 0.26f;

    using HTUIAurigaStartupAnimation::HTUIAurigaStartupAnimation;

    const std::shared_ptr<PWStatusBar>& fakeStatusBar() const { return fakeStatusBar_; }
    const std::shared_ptr<HTIconAnimator>& iconAnimator() const { return iconAnimator_; }

protected:
    // HTUIAnimationController
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;
    void _cancelAnimation() override;

private:
    void _startNow();
    void _prepareIconAnimator();
    void _finishedAnimation(bool success);
    void _cleanupEverything();

    std::shared_ptr<PWStatusBar> fakeStatusBar_;
    std::shared_ptr<HTIconAnimator> iconAnimator_;
    bool cleanedUp_ = false;
    bool finished_ = false;
};
