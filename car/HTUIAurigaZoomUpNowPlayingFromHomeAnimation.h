#pragma once

#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"

#include <memory>

// From the car launcher into now playing: the live now-playing scene grows out of the icon as an
// application's car scene would, once the now-playing view is live (10 s at most) rather than
// once the application is active. The impersonator is not used.
class HTUIAurigaZoomUpNowPlayingFromHomeAnimation : public HTUIAurigaZoomUpAppFromHomeAnimation {
public:
    static constexpr double kNowPlayingTimeout = 10.0;

    HTUIAurigaZoomUpNowPlayingFromHomeAnimation(std::shared_ptr<HTWorkspaceApplication> activatingApp,
                                                std::shared_ptr<HTAlert> alertImpersonator,
                                                std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    ~HTUIAurigaZoomUpNowPlayingFromHomeAnimation() override;

protected:
    // HTUIAnimationController
    bool _waitsForApplicationActivationIfNecessary() override { return false; }
    void _setupStartDependencies() override;
    void _startAnimation() override;
    // HTUIAurigaZoomUpAppFromHomeAnimation
    std::shared_ptr<PWView> _viewToAnimate() override;
    void _disableHosting() override;
};
