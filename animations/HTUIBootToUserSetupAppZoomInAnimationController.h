#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTSceneLayoutAnimationWrapperView;
class PWView;

// The first showing of the setup application after the device starts: its live view comes in from
// five times its size over white while a picture of the boot screen, which stands in for the
// boot picture taken away at once, fades.
class HTUIBootToUserSetupAppZoomInAnimationController : public HTUIMainScreenAnimationController {
public:
    explicit HTUIBootToUserSetupAppZoomInAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<HTSceneLayoutAnimationWrapperView>& layoutAnimationWrapperView() const { return layoutAnimationWrapperView_; }
    const std::shared_ptr<PWView>& snapshotView() const { return snapshotView_; }

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _setHidden(bool hidden) override;
    bool _waitsForApplicationActivationIfNecessary() override { return true; }
    Apps _animationProgressDependencies() override { return activatingApps(); }
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _finishedZooming();

    std::shared_ptr<HTSceneLayoutAnimationWrapperView> layoutAnimationWrapperView_;
    std::shared_ptr<PWView> snapshotView_;
};
