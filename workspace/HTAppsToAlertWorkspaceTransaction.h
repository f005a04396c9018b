#pragma once

#include "workspace/HTMainWorkspaceTransaction.h"

class HTAlert;

// Brings the request's alert up over the applications, which stay below it; the main display's
// alert manager does the change in a child transaction.
class HTAppsToAlertWorkspaceTransaction : public HTMainWorkspaceTransaction {
public:
    using HTMainWorkspaceTransaction::HTMainWorkspaceTransaction;

protected:
    void _begin() override;
    // The alert the request brings up, nullptr when none or when it is on top already.
    std::shared_ptr<HTAlert> alertToActivate() const;
    // The alert the request takes down, nullptr when it is not with the alert manager.
    std::shared_ptr<HTAlert> alertToDeactivate() const;
};
