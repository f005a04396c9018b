#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlert;
class HTAppStatusBarSettingsAssertion;
class HTMainAlertManager;
class HTRemoteAlertAdapter;

// Fades a remote alert in over another alert (or as the one on top goes away). While it runs the
// remote alert's rights over the status bar are changed: it may not show or hide the bar when the
// shell's bar is showing, else it takes the bar over as it comes up; the clean-up gives them back.
class HTUIAnimationFadeAlertToRemoteAlert : public HTUIMainScreenAnimationController {
public:
    // The alert manager must be the main one and the alert to activate a remote alert.
    explicit HTUIAnimationFadeAlertToRemoteAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationFadeAlertToRemoteAlert() override;

    // No time when the alert comes up without a fade, the screen is off or the alert's activation
    // asked not to animate what it covers.
    double animationDuration() const;
    bool initialFakeStatusBarNeeded() const { return initialFakeStatusBarNeeded_; }

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _animationFinished();

    std::shared_ptr<HTAlert> fromAlert_;
    std::shared_ptr<HTRemoteAlertAdapter> remoteAlert_;
    std::shared_ptr<HTMainAlertManager> alertManager_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    bool initialFakeStatusBarNeeded_ = false;
    double animationDuration_ = 0;
};
