#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

class HTLockScreenViewController;

// Takes the request's alert to deactivate away, then shows the applications (or the home screen).
class HTAlertToAppsWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    explicit HTAlertToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

protected:
    void _willActivateApplications() override;
};

// Brings applications up in front of the lock screen, which stays where it is.
class HTActivateAppUnderLockScreenWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    HTActivateAppUnderLockScreenWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                     std::shared_ptr<HTLockScreenViewController> lockScreenController);
    const std::shared_ptr<HTLockScreenViewController>& lockScreenController() const { return lockScreenController_; }

private:
    std::shared_ptr<HTLockScreenViewController> lockScreenController_;
};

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

// Brings the request's alert up over the applications, which stay below it.
class HTAppsToAlertWorkspaceTransaction : public HTMainWorkspaceTransaction {
public:
    using HTMainWorkspaceTransaction::HTMainWorkspaceTransaction;

protected:
    void _begin() override;
};

// Replaces the active alert with the request's alert.
class HTAlertToAlertWorkspaceTransaction : public HTAppsToAlertWorkspaceTransaction {
public:
    using HTAppsToAlertWorkspaceTransaction::HTAppsToAlertWorkspaceTransaction;

protected:
    void _begin() override;
};
