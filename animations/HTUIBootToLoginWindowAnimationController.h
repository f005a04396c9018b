#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class FNCancellable;
class HTSecureWindow;
class KLSDisplayRenderOverlay;

// The login window's first showing after a shared device left a user session: the frozen overlay
// the old session left on screen fades away over black, then the black gives way to the window.
class HTUIBootToLoginWindowAnimationController : public HTUIMainScreenAnimationController {
public:
    // A transition without an overlay on the main display is a programming error.
    explicit HTUIBootToLoginWindowAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIBootToLoginWindowAnimationController() override;

    const std::shared_ptr<KLSDisplayRenderOverlay>& persistentSnapshotOverlay() const { return persistentSnapshotOverlay_; }
    // The one window every instance animates in, above the lock screen, taking no touches.
    static std::shared_ptr<HTSecureWindow> sharedTransitionWindow();

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _setHidden(bool hidden) override;
    bool _shouldDismissBanner() override { return false; }
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<KLSDisplayRenderOverlay> persistentSnapshotOverlay_;
    std::shared_ptr<FNCancellable> secondHalf_;
};
