#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlert;
class HTLockToAppStatusBarAnimator;

// Fades an alert (normally the lock screen after a manual unlock) away to the home screen and
// brings the icons back; a lock screen also turns the status bar to the home screen's look, and
// one whose current page is transparent leaves at once.
class HTUIAnimationFadeAlertToHearth : public HTUIMainScreenAnimationController {
public:
    explicit HTUIAnimationFadeAlertToHearth(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<HTAlert>& fromAlert() const { return fromAlert_; }
    const std::shared_ptr<HTLockToAppStatusBarAnimator>& statusBarAnimator() const { return statusBarAnimator_; }

protected:
    void _startAnimation() override;
    // The lock screen comes back with the same view: it must not come back faded out.
    void _cleanupAnimation() override;

private:
    void _restoreHomeScreen();

    std::shared_ptr<HTAlert> fromAlert_;
    std::shared_ptr<HTLockToAppStatusBarAnimator> statusBarAnimator_;
};
