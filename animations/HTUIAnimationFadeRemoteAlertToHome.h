#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <cstdint>
#include <memory>

class HTAlertManager;
class HTAppStatusBarSettingsAssertion;
class HTRemoteAlertAdapter;
class HTWindowSelfHostWrapper;

inline constexpr const char* HTFadeRemoteAlertToHomeHostRequester = "HTFadeRemoteAlertToHomeHostRequester";

// Fades a remote alert that goes away out over the home screen, the fake status bar turning to
// the home screen's style. It holds a transparent host of the main display's scenes, placed
// nowhere, until the clean-up.
class HTUIAnimationFadeRemoteAlertToHome : public HTUIMainScreenAnimationController {
public:
    // The alert to deactivate must be a remote alert.
    explicit HTUIAnimationFadeRemoteAlertToHome(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationFadeRemoteAlertToHome() override;

    double animationDuration() const;
    std::int64_t targetStatusBarStyle() const { return targetStatusBarStyle_; }

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<HTAlertManager> alertManager_;
    std::shared_ptr<HTRemoteAlertAdapter> alert_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::shared_ptr<HTWindowSelfHostWrapper> appHostWrapper_;
    std::int64_t targetStatusBarStyle_ = 0;
};
