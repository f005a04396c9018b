#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class KLSDisplayRenderOverlay;

// The first showing of the home screen after the device starts: the boot picture the display
// server keeps over the screen fades while the icons fly in. Alerts that come in its wake wait a
// moment longer, until the home screen has settled in its orientation.
class HTUIBootToHomescreenAnimationController : public HTUIMainScreenAnimationController {
public:
    explicit HTUIBootToHomescreenAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    // The boot picture shown when the controller was made, nullptr when there was none.
    const std::shared_ptr<KLSDisplayRenderOverlay>& persistentSnapshotOverlay() const { return persistentSnapshotOverlay_; }

protected:
    bool _shouldDismissBanner() override { return false; }
    void _prepareAnimation() override {}
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<KLSDisplayRenderOverlay> persistentSnapshotOverlay_;
};
