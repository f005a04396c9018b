#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

class HTLockScreenViewController;
// Puts the lock screen back over the display: the request's layout below it, the lock screen's
// alert activated on top.
class HTReturnToLockscreenWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    HTReturnToLockscreenWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                             std::shared_ptr<HTLockScreenViewController> lockScreenController);

protected:
    void _willActivateApplications() override;

private:
    std::shared_ptr<HTLockScreenViewController> lockScreenController_;
};
