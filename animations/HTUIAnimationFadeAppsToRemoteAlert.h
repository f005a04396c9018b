#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>
#include <vector>

class HTAppStatusBarSettingsAssertion;
class HTMainAlertManager;
class HTRemoteAlertAdapter;
class HTSecureWindow;
class HTWindowSelfHostWrapper;

// Both host views of a fade between applications and a remote alert are asked under it.
inline constexpr const char* HTFadeAppToRemoteAlertRequester = "FadeAppToRemoteAlert";

// Cross-fades the applications (or the home screen) into a remote alert coming up over them: both
// are shown through host views in a window of its own above the lock screen; the accessories
// hosted for a translucent alert fade out with the applications.
class HTUIAnimationFadeAppsToRemoteAlert : public HTUIMainScreenAnimationController {
public:
    // The alert manager must be the main one and the alert to activate a remote alert.
    explicit HTUIAnimationFadeAppsToRemoteAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationFadeAppsToRemoteAlert() override;

    // No time when the alert comes up without a fade.
    double animationDuration() const;
    const std::shared_ptr<PWView>& alertContextHostView() const { return alertContextHostView_; }
    std::shared_ptr<PWView> appContextHostView() const;

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _setHidden(bool hidden) override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _animationFinished();

    std::shared_ptr<HTMainAlertManager> alertManager_;
    std::shared_ptr<HTRemoteAlertAdapter> alert_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::shared_ptr<HTWindowSelfHostWrapper> appContextHostWrapper_;
    std::shared_ptr<PWView> alertContextHostView_;
    std::vector<std::shared_ptr<PWView>> accessoryHostViews_;
};
