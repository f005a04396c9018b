#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlertManager;
class HTAppStatusBarSettingsAssertion;
class HTRemoteAlertAdapter;
class HTWindowSelfHostWrapper;

inline constexpr const char* HTFadeRemoteAlertToAppsRequester = "HTFadeRemoteAlertToAppsRequester";

// Cross-fades a remote alert that goes away into the applications behind it, both shown through
// host views in a window of its own above the lock screen; the fake home-screen bar fades away.
class HTUIAnimationFadeRemoteAlertToApps : public HTUIMainScreenAnimationController {
public:
    // The alert to deactivate must be a remote alert.
    explicit HTUIAnimationFadeRemoteAlertToApps(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationFadeRemoteAlertToApps() override;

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
    std::shared_ptr<HTRemoteAlertAdapter> alert_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::shared_ptr<HTAlertManager> alertManager_;
    std::shared_ptr<HTWindowSelfHostWrapper> appContextHostWrapper_;
    std::shared_ptr<PWView> alertContextHostView_;
};
