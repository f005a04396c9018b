#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

// Takes the request's alert to deactivate away, then shows the applications (or the home screen).
class HTAlertToAppsWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    explicit HTAlertToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

protected:
    void _willActivateApplications() override;
};
