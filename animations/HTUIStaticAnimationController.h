#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

// The milestone that keeps a static controller waiting until its owner ends it.
inline constexpr const char* HTUIStaticAnimationControllerNeverStartMilestone = "This animation should never actually start.";

// A controller that never animates: it shows a still picture of the activating application,
// hosts the application's live view (hidden, behind the picture's place on top) whenever the
// application reports an activating state, and holds the screen that way until its owner
// interrupts it. Used for an application relaunched in place.
class HTUIStaticAnimationController : public HTUIMainScreenAnimationController {
public:
    // The request must have an activating application.
    explicit HTUIStaticAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    std::shared_ptr<HTWorkspaceApplication> app() const { return activatingApp(); }
    const std::shared_ptr<PWView>& staticAppView() const { return staticAppView_; }
    const std::shared_ptr<PWView>& hostView() const { return hostView_; }

protected:
    Apps _animationProgressDependencies() override { return activatingApps(); }
    void _applicationDependencyStateChanged() override;
    bool _willAnimate() override { return false; }
    void _setupStartDependencies() override;
    void _willBeginWaitingForStartDependencies() override;
    bool _shouldDismissBanner() override { return false; }
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _hideAppHostView();

    std::shared_ptr<PWView> staticAppView_;
    std::shared_ptr<PWView> hostView_;
};
