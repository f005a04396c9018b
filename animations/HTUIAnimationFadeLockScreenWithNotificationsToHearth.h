#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTLockScreenViewController;
class HTUILockScreenNotificationAnimationHandler;

// Takes a lock screen that lists notifications away to the home screen after an automatic unlock:
// the notification list animates the lock screen away itself while the home screen's content
// comes back alongside.
class HTUIAnimationFadeLockScreenWithNotificationsToHearth : public HTUIMainScreenAnimationController {
public:
    explicit HTUIAnimationFadeLockScreenWithNotificationsToHearth(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<HTUILockScreenNotificationAnimationHandler>& notificationAnimationHandler() const
    {
        return notificationAnimationHandler_;
    }

protected:
    void _startAnimation() override;
    // The lock screen comes back with the same view: it must not come back faded out.
    void _cleanupAnimation() override;

private:
    std::shared_ptr<HTLockScreenViewController> lockScreenViewController_;
    std::shared_ptr<HTUILockScreenNotificationAnimationHandler> notificationAnimationHandler_;
};
