#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlertManager;
class HTAppStatusBarSettingsAssertion;
class HTLockScreenViewController;
class HTWorkspaceAlert;

// Fades a plug-in or remote alert away to uncover the lock screen, the fake status bar turning
// from the alert's look to the lock screen's with the time cross-faded out. The leaving alert's
// deactivation settings may give the fade's duration and delay.
class HTUIAnimationFadeAlertToLockscreen : public HTUIMainScreenAnimationController {
public:
    // The alert to activate must be the lock screen.
    explicit HTUIAnimationFadeAlertToLockscreen(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationFadeAlertToLockscreen() override;

    // Deactivation setting 15 of the leaving alert, else 0.3 s.
    virtual double animationDuration() const;
    // Deactivation setting 9, else 0.75 s.
    virtual double animationDelay() const;

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<HTLockScreenViewController> lockScreenViewController_;
    std::shared_ptr<HTWorkspaceAlert> deactivatingAlert_;
    std::shared_ptr<HTAlertManager> alertManager_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
};
