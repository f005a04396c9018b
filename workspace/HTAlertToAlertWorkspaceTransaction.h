#pragma once

#include "workspace/HTAppsToAlertWorkspaceTransaction.h"

// Replaces the active alert with the request's alert.
class HTAlertToAlertWorkspaceTransaction : public HTAppsToAlertWorkspaceTransaction {
public:
    using HTAppsToAlertWorkspaceTransaction::HTAppsToAlertWorkspaceTransaction;

protected:
    void _begin() override;
};
