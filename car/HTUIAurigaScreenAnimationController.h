#pragma once

#include "animations/HTUIAnimationController.h"

#include <memory>

class HTAurigaScreenController;

// Base of every animation of a car screen: animates in the car screen's animation window and
// keeps car banners away (under its identifier) while it runs, cancelling the one on screen.
class HTUIAurigaScreenAnimationController : public HTUIAnimationController {
public:
    HTUIAurigaScreenAnimationController(std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider,
                                        std::shared_ptr<HTAurigaScreenController> aurigaScreenController);

    const std::shared_ptr<HTAurigaScreenController>& aurigaScreenController() const { return aurigaScreenController_; }

protected:
    // HTUIAnimationController
    bool __wantsInitialProgressStateChange() override { return false; }
    void __startAnimation() override;
    void _cleanupAnimation() override;

    void _setBannersSuspended(bool suspended, bool cancellingCurrent);

private:
    std::shared_ptr<HTAurigaScreenController> aurigaScreenController_;
};

// Keeps a still picture of an application on the car screen while the main display relaunches
// it; it never starts by itself and ends when its group or transaction ends it.
class HTUIAurigaStaticAnimationController : public HTUIAurigaScreenAnimationController {
public:
    static constexpr const char* kNeverStartsMilestone = "This animation should never actually start.";

    HTUIAurigaStaticAnimationController(std::shared_ptr<HTWorkspaceApplication> app,
                                        std::shared_ptr<HTAurigaScreenController> aurigaScreenController);

    const std::shared_ptr<HTWorkspaceApplication>& app() const { return app_; }

protected:
    // HTUIAnimationController
    Apps _animationProgressDependencies() override { return activatingApps(); }
    bool _willAnimate() override { return false; }
    bool _shouldDismissBanner() override { return false; }
    void _setupStartDependencies() override;
    void _startAnimation() override;

private:
    std::shared_ptr<HTWorkspaceApplication> app_;
};
