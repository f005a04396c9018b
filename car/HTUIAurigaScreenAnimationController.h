#pragma once

#include "animations/HTUIAnimationController.h"

#include <memory>

class HTAurigaScreenController;
class SHSceneContextHostManager;
class HTZoomView;

// Base of every animation of a car screen: animates in the car screen's animation window, waits
// for an application's car scene as well as its activation, and keeps car banners away (under
// its identifier) while it runs, cancelling the one on screen.
class HTUIAurigaScreenAnimationController : public HTUIAnimationController {
public:
    static constexpr double kCarSceneContextsTimeout = 3.0;

    HTUIAurigaScreenAnimationController(std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider,
                                        std::shared_ptr<HTAurigaScreenController> aurigaScreenController);

    const std::shared_ptr<HTAurigaScreenController>& aurigaScreenController() const { return aurigaScreenController_; }
    // The host manager of the car scene this animation asked to host; the hosting is given back to
    // that one, whatever the application's car scene is by then (unplugging the car takes it away).
    void noteSceneHostingAskedOf(const std::shared_ptr<SHSceneContextHostManager>& manager) { sceneHostingAskedOf_ = manager; }

protected:
    // HTUIAnimationController
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    bool __wantsInitialProgressStateChange() override { return false; }
    void __startAnimation() override;
    void _cleanupAnimation() override;
    // The application's car scene (and its first contexts) and its activation, both.
    std::shared_ptr<GWTransaction> __waitForAppActivationTransactionForApplication(const std::shared_ptr<HTApplication>& application) override;

    void _setBannersSuspended(bool suspended, bool cancellingCurrent);
    void _disableSceneHostingAskedFor();

private:
    std::shared_ptr<HTAurigaScreenController> aurigaScreenController_;
    std::weak_ptr<SHSceneContextHostManager> sceneHostingAskedOf_;
};

// Keeps a still picture of an application on the car screen while the main display relaunches
// it, with the application's live car scene hosted hidden behind it so that it is drawn nowhere
// else; it never starts by itself and ends when its group or transaction ends it.
class HTUIAurigaStaticAnimationController : public HTUIAurigaScreenAnimationController {
public:
    static constexpr const char* kNeverStartsMilestone = "This animation should never actually start.";

    HTUIAurigaStaticAnimationController(std::shared_ptr<HTWorkspaceApplication> app,
                                        std::shared_ptr<HTAurigaScreenController> aurigaScreenController);

    const std::shared_ptr<HTWorkspaceApplication>& app() const { return app_; }
    const std::shared_ptr<HTZoomView>& staticAppView() const { return staticAppView_; }
    const std::shared_ptr<PWView>& hostView() const { return hostView_; }

protected:
    // HTUIAnimationController
    Apps _animationProgressDependencies() override { return activatingApps(); }
    bool _willAnimate() override { return false; }
    bool _shouldDismissBanner() override { return false; }
    void _setupStartDependencies() override;
    void _willBeginWaitingForStartDependencies() override;
    void _applicationDependencyStateChanged() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _hideAppHostView();

    std::shared_ptr<HTWorkspaceApplication> app_;
    std::shared_ptr<HTZoomView> staticAppView_;
    std::shared_ptr<PWView> hostView_;
};
