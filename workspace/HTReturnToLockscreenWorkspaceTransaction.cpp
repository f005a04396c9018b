#include "workspace/HTReturnToLockscreenWorkspaceTransaction.h"

#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTWorkspaceAlerts.h"

HTReturnToLockscreenWorkspaceTransaction::HTReturnToLockscreenWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<HTLockScreenViewController> lockScreenController)
    : HTToAppsWorkspaceTransaction(std::move(request)), lockScreenController_(std::move(lockScreenController))
{
}

void HTReturnToLockscreenWorkspaceTransaction::_willActivateApplications()
{
    HTWorkspaceActivateAlert(lockScreenController_);
}
