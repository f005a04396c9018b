#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

class HTLockScreenViewController;
// Brings applications up in front of the lock screen, which stays where it is.
class HTActivateAppUnderLockScreenWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    HTActivateAppUnderLockScreenWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                     std::shared_ptr<HTLockScreenViewController> lockScreenController)
        : HTToAppsWorkspaceTransaction(std::move(request)), lockScreenController_(std::move(lockScreenController))
    {
    }
    const std::shared_ptr<HTLockScreenViewController>& lockScreenController() const { return lockScreenController_; }

private:
    std::shared_ptr<HTLockScreenViewController> lockScreenController_;
};
