#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class FNNotificationObservation;
class HTAlert;
class HTAlertManager;

// A plug-in's full-screen alert fades in over the home screen. The plug-in may animate the alert
// itself meanwhile; the transition ends once both the fade and that animation have.
class HTUIAnimationFadeHomeToPluginAlert : public HTUIMainScreenAnimationController {
public:
    // The alert to activate must be a plug-in's full-screen alert.
    explicit HTUIAnimationFadeHomeToPluginAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationFadeHomeToPluginAlert() override;

    double animationDuration() const { return 0.3; }
    const std::shared_ptr<HTAlert>& alert() const { return alert_; }

protected:
    void _prepareAnimation() override {}
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _fadeAnimationFinished();
    void _alertViewFinishedAnimatingItself();
    void _evaluateTotalAnimationCompletion();
    void _animationFinished();

    std::shared_ptr<HTAlertManager> alertManager_;
    std::shared_ptr<HTAlert> alert_;
    bool alertIsTransparent_ = false;
    bool alertViewIsAnimatingItself_ = false;
    bool finishedPrimaryFadeAnimation_ = false;
    std::shared_ptr<FNNotificationObservation> animationInEndedObservation_;
};
