#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTLockScreenClippedSlideController;
class HTLockScreenViewController;
class HTSceneLayoutAnimationWrapperView;

// Slides the lock screen up and away from the applications behind it, which show through a clip
// growing from the bottom edge (style 0: unlocking into applications launched from the control
// centre or the notification list), or back down over them (style 1: returning to the lock
// screen). A launch from the notification list lets the notification centre's dismissal drive
// the slide. Style 0 ends once the slide is over and one activating application has launched.
class HTUILockscreenSlideAnimationController : public HTUIMainScreenAnimationController {
public:
    // Exactly one of the alerts to activate and to deactivate must be the lock screen.
    explicit HTUILockscreenSlideAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUILockscreenSlideAnimationController() override;

    int transitionStyle() const { return transitionStyle_; }
    bool fromCC() const { return fromCC_; }
    bool fromNC() const { return fromNC_; }
    double animationDuration() const { return animationDuration_; }
    bool finishedSliding() const { return finishedSliding_; }
    bool waitForAppActivationForContextHostView() const { return waitForAppActivationForContextHostView_; }
    const std::vector<std::string>& appsNeedingContextHosting() const { return appsNeedingContextHosting_; }
    const std::shared_ptr<HTLockScreenClippedSlideController>& lockscreenClippedSlideController() const
    {
        return lockscreenClippedSlideController_;
    }
    const std::shared_ptr<HTSceneLayoutAnimationWrapperView>& animationWrapperView() const { return animationWrapperView_; }

protected:
    // The style, the controllers it drives and the timing.
    std::optional<std::string> _ownDescription() const override;
    void _willSetupStartDependencies() override;
    bool _waitsForApplicationActivationIfNecessary() override;
    Apps _animationProgressDependencies() override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;
    void _applicationDependencyStateChanged() override;

private:
    void _setup(std::shared_ptr<HTLockScreenViewController> lockScreen, int style);
    bool _areApplicationLaunchesFinished() const;
    void _finishedSliding();
    void _maybeReportAnimationFinished();
    // Gives back the slide and what the slide from the notification list hid; runs once.
    void _cleanupSlide();

    int transitionStyle_ = 0;
    std::shared_ptr<HTLockScreenViewController> lockscreenViewController_;
    std::shared_ptr<HTLockScreenClippedSlideController> lockscreenClippedSlideController_;
    std::shared_ptr<HTSceneLayoutAnimationWrapperView> animationWrapperView_;
    std::vector<std::string> appsNeedingContextHosting_;
    double animationDuration_ = 0.4;
    bool fromCC_ = false;
    bool fromNC_ = false;
    bool finishedSliding_ = false;
    bool waitForAppActivationForContextHostView_ = false;
    bool hidGrabbers_ = false;
    bool reportedFinish_ = false;
};
