#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlertManager;
class HTRemoteAlertAdapter;

inline constexpr const char* HTDisableSwitcherRotationForAlertActivation = "HTDisableSwitcherRotationForAlertActivation";

// The main switcher runs its own dismissal into the remote alert's card; the screen does not turn
// meanwhile. The alert gets its wallpaper tunnel and background only if it is still the one on top
// when the switcher has gone.
class HTUIAnimationSwitcherDismissToRemoteAlert : public HTUIMainScreenAnimationController {
public:
    // The alert to activate must be a remote alert.
    explicit HTUIAnimationSwitcherDismissToRemoteAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    double animationDuration() const;
    const std::shared_ptr<HTRemoteAlertAdapter>& alert() const { return alert_; }

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<HTRemoteAlertAdapter> alert_;
    std::shared_ptr<HTAlertManager> alertManager_;
    bool rotationLocked_ = false;
};
