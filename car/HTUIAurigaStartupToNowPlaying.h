#pragma once

#include "car/HTUIAurigaStartupToAppAnimation.h"

#include <memory>

// Brings the car's now-playing screen in from the lock-out screen: as the start-up into an
// application, but it waits (10 s at most) for now playing to be active instead of a scene, is
// ready at once and never fades a lock-out view.
class HTUIAurigaStartupToNowPlaying : public HTUIAurigaStartupToAppAnimation {
public:
    static constexpr double kNowPlayingTimeout = 10.0;

    // The application may be nil; the lock-out view is not kept.
    HTUIAurigaStartupToNowPlaying(std::shared_ptr<HTWorkspaceApplication> activatingApp, std::shared_ptr<PWView> fromLockoutView,
                                  std::shared_ptr<HTAurigaScreenController> aurigaScreenController);

protected:
    // HTUIAnimationController
    void _willSetupStartDependencies() override { _reallyPrepareAnimation(); }
    void _setupStartDependencies() override;
    void _startTransactionDependencyDidComplete(const std::shared_ptr<GWTransaction>&, bool) override {}
    void _startAnimation() override;
    // HTUIAurigaStartupToAppAnimation: the live now-playing scene, where it lies on the car.
    std::shared_ptr<PWView> _createViewToAnimate() override;
    void _disableHosting() override;
};
