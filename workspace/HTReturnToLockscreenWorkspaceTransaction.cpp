#include "workspace/HTReturnToLockscreenWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlerts.h"

HTReturnToLockscreenWorkspaceTransaction::HTReturnToLockscreenWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<HTLockScreenViewController> lockScreenController)
    : HTToAppsWorkspaceTransaction(std::move(request)), lockScreenController_(std::move(lockScreenController))
{
}

void HTReturnToLockscreenWorkspaceTransaction::_willActivateApplications()
{
    auto manager = HTWorkspaceAlertManager();
    if (manager && lockScreenController_ != manager->activeAlert())
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(manager, lockScreenController_));
}
