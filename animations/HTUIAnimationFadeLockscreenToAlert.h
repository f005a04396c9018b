#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class FNNotificationObservation;
class HTAlert;
class HTAlertManager;
class HTAppStatusBarSettingsAssertion;
class HTLockScreenViewController;

// Fades a lock-screen plug-in's full-screen alert in over the lock screen (an opaque one also
// fades the lock screen out). It ends once both its fade and the alert's own activation
// animation are over.
class HTUIAnimationFadeLockscreenToAlert : public HTUIMainScreenAnimationController {
public:
    // The alert to deactivate must be the lock screen, the one to activate a plug-in alert.
    explicit HTUIAnimationFadeLockscreenToAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationFadeLockscreenToAlert() override;

    virtual double animationDuration() const { return 0.3; }
    bool finishedPrimaryFadeAnimation() const { return finishedPrimaryFadeAnimation_; }
    bool alertViewIsAnimatingItself() const { return alertViewIsAnimatingItself_; }

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _fadeAnimationFinished();
    void _alertViewFinishedAnimatingItself();
    void _evaluateTotalAnimationCompletion();
    void _animationFinished();

    std::shared_ptr<HTLockScreenViewController> lockScreenViewController_;
    std::shared_ptr<HTAlertManager> alertManager_;
    std::shared_ptr<HTAlert> toAlert_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    bool alertViewIsAnimatingItself_ = false;
    bool alertIsTransparent_ = false;
    bool finishedPrimaryFadeAnimation_ = false;
    bool needsLockScreenAlphaRestoredOnCompletion_ = false;
    std::shared_ptr<FNNotificationObservation> animationInEndedObservation_;
};
